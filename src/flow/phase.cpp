#include "flow/phase.h"

#include "flow/play_state.h"

#include <cassert>

namespace xq {

namespace {

constexpr unsigned Bit(Phase p) {
    return 1u << static_cast<unsigned>(p);
}

// The phases each phase may go on to. Idle is reachable from everywhere:
// "结束", a peer that leaves, a role that cannot be taken.
constexpr unsigned NextPhases(Phase from) {
    switch (from) {
    case Phase::Idle:
        return Bit(Phase::Connecting) | Bit(Phase::PreGame) | Bit(Phase::Study) |
               Bit(Phase::Replay);
    case Phase::Connecting:
        return Bit(Phase::PreGame) | Bit(Phase::Watching);
    case Phase::PreGame:
        return Bit(Phase::Setup) | Bit(Phase::Playing) | Bit(Phase::Connecting) |
               Bit(Phase::Study) | Bit(Phase::Replay);
    case Phase::Setup:
        return Bit(Phase::PreGame) | Bit(Phase::Playing);
    case Phase::Playing:
        return Bit(Phase::PreGame);
    case Phase::Watching:
        return 0;
    case Phase::Study:
    case Phase::Replay:
        return Bit(Phase::Study) | Bit(Phase::Replay) | Bit(Phase::Connecting) |
               Bit(Phase::PreGame);
    }
    return 0;
}

} // namespace

bool PhaseMayFollow(Phase from, Phase to) {
    if (from == to || to == Phase::Idle) return true;
    return (NextPhases(from) & Bit(to)) != 0;
}

std::string_view PhaseName(Phase phase) {
    switch (phase) {
    case Phase::Idle:
        return "Idle";
    case Phase::Connecting:
        return "Connecting";
    case Phase::PreGame:
        return "PreGame";
    case Phase::Setup:
        return "Setup";
    case Phase::Playing:
        return "Playing";
    case Phase::Watching:
        return "Watching";
    case Phase::Study:
        return "Study";
    case Phase::Replay:
        return "Replay";
    }
    return "?";
}

void PlayState::Enter(Phase next) {
    // A move the flows do not know is a fault of ours; tests run with assertions on.
    assert(PhaseMayFollow(Stage, next));
    Stage = next;
}

} // namespace xq
