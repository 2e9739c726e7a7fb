#pragma once
// Positions no game can reach although every piece stands where its kind may:
// the check made on a position laid by hand (the set-up editor, a FEN).
#include "game/position.h"

#include <string_view>

namespace xq {

enum class PositionFault {
    None,
    KingsFacing,        // the two kings on one file with nothing between them
    WaitingSideInCheck, // the side that has just moved is in check
};

// Whether a game can stand in this position with sideToMove to move. Either
// side may be at the bottom; a position without both kings has no fault here
// (the callers refuse it for that).
PositionFault PositionFaultOf(const Position& board, i16 sideToMove);

// The fault in a few English words, for the tools.
std::string_view PositionFaultReason(PositionFault fault);

} // namespace xq
