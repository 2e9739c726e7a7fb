#pragma once
// The stronger computer level: a principal-variation search with iterative
// deepening, aspiration windows, a transposition table, null-move pruning,
// late-move reductions, killer and history ordering, check extensions and a
// capture search with a static exchange test. It plays side code 0 in the
// engine's frame, like the first level, on the same board and rules.
#include "engine/opening_book.h"
#include "engine/search.h"
#include "engine/strong_eval.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace xq {

inline constexpr int MateScore = 30000;
// Scores beyond this are mates, counted in plies from the root.
inline constexpr int MateBound = MateScore - 100;

struct PvsLimits {
    int BudgetMs = 1000;       // time a move, 0: none
    int DepthCap = 64;         // deepest iteration
    std::uint64_t NodeCap = 0; // 0: none
};

struct PvsReport {
    int Score = 0; // for side code 0
    int Depth = 0; // deepest complete iteration
    std::uint64_t Nodes = 0;
    int ElapsedMs = 0;
    bool FromBook = false;
    std::vector<EngineMove> Line; // principal variation of the last complete iteration
};

class PvsSearch {
  public:
    explicit PvsSearch(int tableBits = 20); // 2^bits entries of 16 bytes
    PvsSearch(const PvsSearch&) = delete;
    PvsSearch& operator=(const PvsSearch&) = delete;

    PvsLimits Limits;
    EvalWeights Weights = TunedWeights;
    // Set by another thread to stop at once; the move of the last complete
    // iteration is then kept.
    const std::atomic<bool>* StopRequest = nullptr;
    std::shared_ptr<const OpeningBook> Book;
    BookRandom Random = TimeSeededDraw;
    // Called after each complete iteration (for a UCI "info" line).
    std::function<void(const PvsReport&)> OnIteration;

    EngineMove BestMove;
    PvsReport Report;

    // Chooses side code 0's move in the game's position; the game is left as it was.
    void Think(Game& game, bool useBook);
    // Forgets the transposition table (a new game).
    void ClearTable();

  private:
    struct Entry {
        std::uint64_t Key = 0;
        i16 Move = -1; // from * 90 + to
        i16 Score = 0;
        std::int8_t Depth = -1;
        std::uint8_t Bound = 0;
        std::uint16_t Age = 0;
    };

    void Deepen();
    int Search(int alpha, int beta, int depth, bool allowNull);
    int Quiesce(int alpha, int beta);
    bool Make(int from, int to);
    void Unmake();
    void MakeNull();
    void UnmakeNull();
    // Plies back to the earlier standing of this position; 0 when it has none.
    int RepeatedCycle() const;
    bool IsRepeated() const { return RepeatedCycle() > 0; }
    // The score of a repeated position for the side to move, as the game's rules rule it.
    int RepetitionScore(int cycle);
    bool NullIsSafe() const;
    bool TimeUp();
    bool AtLimit() const;
    void OrderMoves(int ttMove);
    void PickNext(int index);
    int See(int from, int to);
    int LeastAttacker(int square, int side) const;
    void CollectLine(std::vector<EngineMove>& line);
    Entry* Probe(std::uint64_t key);
    void Store(std::uint64_t key, int move, int score, int depth, int bound);
    int Evaluate();
    bool InCheck();

    struct EvalEntry {
        std::uint64_t Key = 0;
        int Score = 0;
    };
    std::vector<EvalEntry> EvalCache;
    EvalWeights CachedWeights = TunedWeights;
    // Per ply: 1 in check, 0 not, -1 not yet known.
    std::array<std::int8_t, MaxPly + 2> CheckKnown{};

    std::vector<Entry> Table;
    std::uint64_t TableMask = 0;
    std::uint16_t Age = 0;

    Game* G = nullptr;
    // Keys by game ply (PlyCount), and whether the move into that position was reversible.
    std::array<std::uint64_t, HistorySize + 1> Keys{};
    std::array<bool, HistorySize + 1> Reversible{};
    int RootPlyCount = 0;
    // The first game ply whose position may repeat later (after the last capture).
    int RepetitionFloor = 0;

    std::array<std::array<EngineMove, 2>, MaxPly + 1> Killers{};
    std::array<std::array<int, SquareCount>, SquareCount> History{};
    struct NullSave {
        std::uint64_t Key;
        int Floor;
    };
    std::array<NullSave, MaxPly + 1> NullSaves{};

    std::chrono::steady_clock::time_point Start;
    bool Stopped = false;
    std::uint64_t Nodes = 0;
    EngineMove IterationBest;
    int IterationScore = 0;
};

} // namespace xq
