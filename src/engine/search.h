#pragma once
// The computer's search: iterative deepening of a negamax alpha-beta search
// with a capture search at the leaves, for side code 0 in the engine's frame
// (the computer's pieces in the top half).
#include "engine/opening_book.h"
#include "game/game.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace xq {

// 100 ms ticks while the computer is to move, counted by the caller's timer.
using ThinkTicks = std::atomic<i16>;

inline constexpr int DefaultTickBudget = 30; // 3 seconds
inline constexpr int DefaultDepthCap = 10;
inline constexpr i16 ScoreBound = 20000;
inline constexpr i16 NoMoveScore = -1000; // plus Ply: later losses score better

struct SearchLimits {
    int TickBudget = DefaultTickBudget; // stop deepening at this many ticks; 0: no clock
    int DepthCap = DefaultDepthCap;
};

// What the last think found, for tools and benchmarks.
struct SearchReport {
    i16 Score = 0; // of BestMove, from side code 0's point of view
    int Depth = 0; // the deepest complete iteration; 0 for a book move
    std::uint64_t Nodes = 0;
    bool FromBook = false;
};

// Orders the moves of the game's current ply by order score, highest first.
void SortPlyMoves(Game& game);
// Adds 1000 to the order score of `best` among the moves of the current ply;
// true when it was there.
bool BoostPlyBestMove(Game& game, BoardMove best);

class Engine {
  public:
    Engine() = default;
    explicit Engine(SearchLimits limits) : Limits(limits) {}

    SearchLimits Limits;
    // Read, never written, by the search; null means the clock never runs out.
    const ThinkTicks* Ticks = nullptr;
    // Set by another thread to give up at once; the result is then worthless.
    const std::atomic<bool>* StopRequest = nullptr;
    std::shared_ptr<const OpeningBook> Book;
    BookRandom Random = TimeSeededDraw;

    // Result of a think: the move for side code 0, From -1 when there is none.
    BoardMove BestMove;
    // Best move of each ply; kept across iterations and thinks to order moves.
    std::array<BoardMove, MaxPly> PlyBestMove{};
    SearchReport Report;

    // Chooses side code 0's move in the game's position; the game is left as it was.
    void Think(Game& game, bool useBook);

  private:
    // These work on the game of the running Think.
    void DeepenSearch();
    i16 AlphaBeta(i16 alpha, i16 beta, int depth);
    i16 Quiesce(i16 alpha, i16 beta);
    bool OutOfTime() const;
    // No room for another ply in the move list or the history.
    bool AtLimit() const;

    Game* G = nullptr;
    bool FollowBest = false;
    // Time checks are off while the first iteration runs, so it always completes.
    bool ClockOn = false;
    bool Cut = false;
};

} // namespace xq
