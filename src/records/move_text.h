#pragma once
// The Chinese reading of a move given by its squares, as the board shows it.
#include "game/position.h"

#include <string>

namespace xq {

// The move text (GBK) of from -> to on the board before the move, with each
// side counting columns from its own right whichever side is at the bottom.
// The caller finds the kings first (BottomSide reads them). The empty text
// when from holds no piece or either square is off the board.
std::string DescribeMove(const Position& board, int from, int to);

} // namespace xq
