#pragma once
// The search always plays side code 0 in the top half. This puts any game, for
// either side to move, into that frame, and brings the chosen move back.
#include "engine/search.h"

#include <memory>

namespace xq {

struct ComputerFrame {
    std::unique_ptr<Game> View; // the mover's pieces in the top half with side code 0
    bool Turned = false;        // squares of View are 89 - s of the shown game

    int ToShown(int square) const { return Turned && IsSquare(square) ? 89 - square : square; }
};

// `shown` may have either side at the bottom; its history is turned with the
// board so that the book and the repetition rule still see the game's moves.
ComputerFrame MakeComputerFrame(const Game& shown, i16 side);

} // namespace xq
