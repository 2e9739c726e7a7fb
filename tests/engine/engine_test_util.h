#pragma once
// Positions for engine tests, put into the computer's frame.
#include "engine/computer_frame.h"
#include "test_util.h"

#include <algorithm>

namespace xq::testing {

// The game of `fen` as the computer sees it, the side to move on top with code 0.
inline ComputerFrame FrameFromFen(std::string_view fen) {
    auto shown = GameFromFen(fen);
    return MakeComputerFrame(*shown, shown->SideToMove);
}

inline Engine FixedDepth(int depth) {
    return Engine(SearchLimits{.TickBudget = 0, .DepthCap = depth});
}

// The move in the shown game's numbering.
inline std::pair<int, int> Shown(const ComputerFrame& frame, BoardMove m) {
    return {frame.ToShown(m.From), frame.ToShown(m.To)};
}

} // namespace xq::testing
