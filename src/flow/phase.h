#pragma once
// Where the window is in its life: one phase, and the moves between phases
// that the flows make. Everything the window shows follows from the phase and
// the rest of the play state (see control_rules.h).
#include <string_view>

namespace xq {

enum class Phase {
    Idle,       // no way of play chosen; the research room's list is open
    Connecting, // a network role taken, the connecting dialog waits for the peer
    PreGame,    // a way of play set up, before "开战": the arrangements are open
    Setup,      // the set-up editor is open
    Playing,    // a game runs (with a peer: this side has clicked "开战")
    Watching,   // a watcher admitted to the host's game
    Study,      // a book record studied in the research room
    Replay,     // a saved game replayed in the research room
};

// Whether the flows ever go from one phase to the other; staying is always allowed.
bool PhaseMayFollow(Phase from, Phase to);
std::string_view PhaseName(Phase phase);

} // namespace xq
