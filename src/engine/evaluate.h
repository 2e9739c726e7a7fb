#pragma once
// Static evaluation: one table lookup per piece, material and placement together.
#include "game/game.h"

namespace xq {

// Value of a piece of side code 0 (the top half) of `kind` on `square`. A piece
// of side code 1 is worth the value of the square mirrored top to bottom.
i16 PieceValue(i16 side, i16 kind, int square);

// The board's score for the game's SideToMove.
i16 Evaluate(const Game& game);

} // namespace xq
