#pragma once
// The stronger computer level: a principal-variation search with iterative
// deepening, aspiration windows, a transposition table, null-move pruning,
// late-move reductions, ProbCut, move-count and futility pruning, killer,
// counter-move, history, follow-up history and capture history ordering, check
// extensions on the principal line and a capture search with a static exchange
// test. The static evaluation is corrected by what the search found of its
// errors in positions of the same structure of soldiers, advisors and
// elephants. Helper threads may search beside it on the same table (Lazy SMP).
// It plays side code 0 in the engine's frame, like the first level, on the
// same board and rules.
#include "engine/opening_book.h"
#include "engine/search.h"
#include "engine/search_table.h"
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
inline constexpr int MateBound = MateScore - MaxPly;

struct PvsLimits {
    int BudgetMs = 1000;       // time a move, 0: none
    int DepthCap = MaxPly;     // deepest iteration
    std::uint64_t NodeCap = 0; // 0: none
};

// Whether the move from-to could give check to the king on `enemyKing`, its
// side not in check before the move: false only when it surely does not (no
// horse moves, and neither point is on the king's lines or a horse's leg
// next to it).
bool MayGiveCheck(const Position& board, int from, int to, int enemyKing);

// Moves to mate for a score of side code 0: > 0 it mates, < 0 it is mated, 0 no mate in sight.
int MateMoves(int score);

// One line of the search: its first move and the best play after it.
struct PvsLine {
    int Score = 0; // for side code 0
    std::vector<BoardMove> Moves;
};

struct PvsReport {
    int Score = 0; // for side code 0
    int Depth = 0; // deepest complete iteration
    std::uint64_t Nodes = 0;
    int ElapsedMs = 0;
    bool FromBook = false;
    std::vector<BoardMove> Line; // principal variation of the last complete iteration
    // The best lines of the last iteration whose lines all completed, best
    // first: MultiPv of them, or fewer when there are fewer moves.
    std::vector<PvsLine> Lines;
};

class PvsSearch {
  public:
    explicit PvsSearch(int tableBits = 20); // 2^bits table slots of 16 bytes
    ~PvsSearch();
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
    // Lines searched at the root, 1..MaxLines: after the best move, the best
    // of the moves not yet chosen, and so on. With one, nothing else is searched.
    int MultiPv = 1;
    static constexpr int MaxLines = 8;

    BoardMove BestMove;
    PvsReport Report;

    // Chooses side code 0's move in the game's position; the game is left as it was.
    void Think(Game& game, bool useBook);
    // Forgets the transposition table and the move statistics (a new game).
    void ClearTable();
    // A table of about this many megabytes (at least 1); forgets the old one.
    void SetHashMegabytes(int megabytes);
    // Threads that search together on the one table (1..MaxThreads). With one,
    // the search is deterministic under a depth or node limit.
    void SetThreads(int threads);
    int Threads() const { return 1 + static_cast<int>(Helpers.size()); }
    static constexpr int MaxThreads = 64;

  private:
    // Above every score, mates included.
    static constexpr int Infinity = MateScore + 1;
    // A helper thread's search: shares the table of its main search.
    PvsSearch(std::shared_ptr<SearchTable> table, int index);

    void Deepen();
    // The root searched at `depth` in a window around `previous`, widened
    // until the score falls inside it (or the search is stopped).
    int AspirationSearch(int depth, int previous);
    // Lines 2..MultiPv of an iteration whose best line is `first`; false when
    // the search was stopped before they were all searched.
    bool SearchOtherLines(int depth, const PvsLine& first);
    void CollectLineFrom(BoardMove first, std::vector<BoardMove>& line);
    bool IsExcluded(BoardMove m) const {
        for (int i = 0; i < ExcludedCount; ++i)
            if (Excluded[i] == m) return true;
        return false;
    }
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
    void CollectLine(std::vector<BoardMove>& line);
    void Store(std::uint64_t key, int move, int score, int eval, int depth, int bound);
    int Evaluate();
    bool InCheck();
    // Move statistics: a quiet move's piece and target, and what it scores.
    int PieceTo(int from, int to) const;
    int QuietScore(int from, int to) const;
    void RewardQuiet(int from, int to, int bonus);
    // Runs the helpers beside this search's Deepen and stops them after it.
    void DeepenWithHelpers();

    struct EvalEntry {
        std::uint64_t Key = 0;
        int Score = 0;
    };
    std::vector<EvalEntry> EvalCache;
    EvalWeights CachedWeights = TunedWeights;
    // Per ply: 1 in check, 0 not, -1 not yet known.
    std::array<std::int8_t, MaxPly + 2> CheckKnown{};

    std::shared_ptr<SearchTable> Table;
    int Index = 0; // 0 the main search, 1.. the helpers
    std::vector<std::unique_ptr<PvsSearch>> Helpers;

    Game* G = nullptr;
    std::unique_ptr<Game> OwnGame; // a helper's copy of the position
    // Keys by game ply (PlyCount), and whether the move into that position was reversible.
    std::array<std::uint64_t, HistorySize + 1> Keys{};
    std::array<bool, HistorySize + 1> Reversible{};
    int RootPlyCount = 0;
    // The first game ply whose position may repeat later (after the last capture).
    int RepetitionFloor = 0;

    // Per search ply: the piece and target of the move into it (-1 after a
    // pass) and the static evaluation there (NoEval in check).
    std::array<int, MaxPly + 2> MovedInto{};
    std::array<int, MaxPly + 2> StaticEvals{};
    std::array<std::array<BoardMove, 2>, MaxPly + 1> Killers{};
    std::array<std::array<int, SquareCount>, SquareCount> History{};
    // The reply that refuted a move last time, by that move's piece and target.
    std::vector<BoardMove> CounterMoves;
    // How quiet moves fared after the move one and two plies before:
    // [earlier piece and target][piece and target].
    std::vector<std::int16_t> FollowUp;
    // How captures fared: [piece and target][the kind taken].
    std::vector<std::int16_t> CaptureHistory;
    std::int16_t& CaptureStat(int from, int to);
    // A capture good enough to lift the score well over beta at a shallower
    // depth ends the node; returns the score found, or NoEval. `tt` is the
    // node's table entry, null when it has none.
    int ProbCut(int beta, int depth, int staticEval, int rawEval, const SearchTable::Hit* tt);
    // How far the static evaluation was off, as the search found it, by side
    // to move and by the structure key (so that the errors the evaluation
    // makes in one structure are mended in the positions of that structure).
    static constexpr std::size_t CorrectionSize = 1 << 14;
    std::vector<std::int16_t> Correction;
    std::array<std::uint64_t, MaxPly + 2> StructureKeys{}; // by search ply
    std::int16_t& CorrectionEntry();
    // The static evaluation with its correction.
    int Corrected(int raw);
    void UpdateCorrection(int error, int depth);
    struct NullSave {
        std::uint64_t Key;
        int Floor;
    };
    std::array<NullSave, MaxPly + 1> NullSaves{};

    // Root moves left out of this root search: the first moves of the lines
    // already chosen in this iteration.
    std::array<BoardMove, MaxLines> Excluded{};
    int ExcludedCount = 0;
    // Each line's score in the last iteration, for its aspiration window.
    std::array<int, MaxLines> LineScores{};

    std::chrono::steady_clock::time_point Start;
    bool Stopped = false;
    std::uint64_t Nodes = 0;
    BoardMove IterationBest;
    int IterationBestScore = 0;
    // The last complete iteration of this thread: its depth, score and move.
    int CompletedDepth = 0;
    int CompletedScore = 0;
    BoardMove CompletedMove;
    std::atomic<bool> HelperStop{false};
};

} // namespace xq
