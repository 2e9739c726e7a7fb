#pragma once
// Analysis of a position for the review window and the hint: the engine's
// best lines as the search deepens. Updates arrive on the UI thread, through
// the poster the owner gives (see thinker.h).
#include "engine/thinker.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace xq {

struct AnalysisLine {
    int Rank = 1;  // 1 the best line, 2 the second (UCI "multipv")
    int Depth = 0; // of the iteration that gave the line
    // The score from Red's side in centipawns (a pawn is 100); ignored when MateIn is set.
    int ScoreRed = 0;
    // Moves (not plies) to mate: > 0 Red mates, < 0 Black mates, 0 no mate seen.
    int MateIn = 0;
    std::vector<BoardMove> Line; // squares of the game given to Analyse
};

struct AnalysisUpdate {
    std::vector<AnalysisLine> Lines; // by rank, 1 first
    std::uint64_t Nodes = 0;
    int NodesPerSecond = 0;
    int ElapsedMs = 0;
    // The search ended by itself (its time ran out, or the side to move has no
    // move: then Lines is empty); no update follows.
    bool Final = false;
    // A line for the user, such as why another engine analyses; empty when none.
    std::string Note;
};

class Analyser {
  public:
    virtual ~Analyser() = default;
    // Analyses the game's current position for `sideToMove` (Red or Black; the
    // game may have either side at the bottom, its history counts for the
    // repetition rule). Replaces a running analysis: no update of the old one
    // arrives after this call. `lines` 1..3; `timeMs` 0 runs until Stop.
    virtual void Analyse(const Game& game, i16 sideToMove, int lines, int timeMs,
                         std::function<void(const AnalysisUpdate&)> onUpdate) = 0;
    // Ends the running analysis; returns once no worker reads its game, and
    // no update of it arrives afterwards.
    virtual void Stop() = 0;
};

} // namespace xq
