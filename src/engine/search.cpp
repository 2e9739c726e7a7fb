/*
 * Searches for side code 0's move by trying depth 1, then 2, and so on, until the cap or the clock
 * ends it. Think prepares the game and asks the book first; DeepenSearch then calls AlphaBeta,
 * which hands over to Quiesce at depth 0. All of them share the one game, making and unmaking
 * moves on it, with each ply's moves in its own slice of the move list. When time runs out Cut is
 * set, and each caller unmakes its move and returns a 0 that nobody may use.
 */
#include "engine/search.h"

#include "engine/evaluate.h"

#include <utility>

namespace xq {

namespace {

// More legal moves than any xiangqi position has.
constexpr int MaxMovesPerPly = 128;
// The first level's deepest ply: its moves stay those it has always played.
constexpr int PlyLimit = 50;

// Partitions in place, highest score first, and recurses on both parts; lo must not exceed hi.
// Scores 3, 9, 5 take 9 as pivot and become 9, 3, 5, then the rest is sorted to 9, 5, 3. Moves of
// equal score may change places.
void QuickSort(std::array<GeneratedMove, MoveListSize>& list, int lo, int hi) {
    const i32 pivot = list[(lo + hi) / 2].Score;
    int i = lo;
    int j = hi;
    do {
        while (list[i].Score > pivot) ++i;
        while (list[j].Score < pivot) --j;
        if (i <= j) {
            std::swap(list[i], list[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j) QuickSort(list, lo, j);
    if (i < hi) QuickSort(list, i, hi);
}

} // namespace

void SortPlyMoves(Game& game) {
    const int begin = game.MovesBegin();
    const int end = game.MovesEnd();
    // An empty slice would give QuickSort a hi below lo, and it would read outside this ply's
    // moves.
    if (end - begin > 1) QuickSort(game.MoveList, begin, end - 1);
}

// Only the score changes, so this must run before SortPlyMoves. The result feeds FollowBest: the
// first ply where the remembered move is missing ends the following for the rest of the iteration.
bool BoostPlyBestMove(Game& game, BoardMove best) {
    for (int i = game.MovesBegin(); i < game.MovesEnd(); ++i) {
        GeneratedMove& m = game.MoveList[i];
        if (m.From == best.From && m.To == best.To) {
            m.Score += 1000;
            return true;
        }
    }
    return false;
}

void Engine::Think(Game& game, bool useBook) {
    // The first level keeps the program's own repetition rule under any rules
    // of the game: its play stays what it has always been.
    struct KeepRules {
        Game& G;
        RuleSet Given;
        // Runs on both ways out of Think, the book move's early return included.
        ~KeepRules() { G.Rules = Given; }
    } keep{game, game.Rules};
    game.Rules = RuleSet::Program;
    G = &game;
    game.PlyStart[0] = 0;
    game.Ply = 0;
    BestMove = {};
    Report = {};
    game.SideToMove = 0;
    game.SideJustMoved = 1;
    if (useBook && Book) BestMove = BookBoardMove(game, *Book, Random);
    if (BestMove.IsMove()) {
        Report.FromBook = true;
        G = nullptr;
        return;
    }
    DeepenSearch();
    G = nullptr;
}

bool Engine::OutOfTime() const {
    if (StopRequest && StopRequest->load(std::memory_order_relaxed)) return true;
    // ClockOn gates the ticks only; a StopRequest ends even the first iteration.
    return ClockOn && Ticks && Limits.TickBudget > 0 &&
           Ticks->load(std::memory_order_relaxed) >= Limits.TickBudget;
}

bool Engine::AtLimit() const {
    return G->Ply + 1 >= PlyLimit || G->PlyCount + 1 >= HistorySize ||
           G->PlyStart[G->Ply] + MaxMovesPerPly > MoveListSize;
}

void Engine::DeepenSearch() {
    PlyBestMove[0] = {};
    for (auto& row : G->HistoryScore) row.fill(0);
    BestMove = {};
    // At least one iteration runs, whatever the cap given.
    const int cap = Limits.DepthCap < 1 ? 1 : Limits.DepthCap;
    for (int depth = 1; depth <= cap; ++depth) {
        // An iteration cut short by the clock is not used: its later root moves
        // would be scored on captures never tried.
        const BoardMove completed = BestMove;
        ClockOn = depth > 1;
        Cut = false;
        FollowBest = true;
        const i16 score = AlphaBeta(-ScoreBound, ScoreBound, depth);
        if (Cut) {
            // AlphaBeta overwrites BestMove at the root as it goes, so a cut iteration may leave a
            // half-checked move there.
            BestMove = completed;
            break;
        }
        Report.Score = score;
        Report.Depth = depth;
        // The clock was off during depth 1, so without this a spent budget would go unseen until
        // inside depth 2.
        ClockOn = true;
        if (OutOfTime()) break;
    }
    ClockOn = false;
}

i16 Engine::AlphaBeta(i16 alpha, i16 beta, int depth) {
    if (depth == 0) return Quiesce(alpha, beta);
    ++Report.Nodes;
    if (OutOfTime()) {
        Cut = true;
        return 0;
    }
    Game& g = *G;
    if (AtLimit()) return Evaluate(g);
    // A side without moves has lost: -999 at ply 1 but -997 at ply 3, so the loser prefers to hold
    // out and the winner to finish sooner.
    if (!g.GenerateMoves()) return static_cast<i16>(g.Ply + NoMoveScore);
    if (FollowBest) FollowBest = BoostPlyBestMove(g, PlyBestMove[g.Ply]);
    SortPlyMoves(g);

    i16 best = -ScoreBound;
    for (int i = g.MovesBegin(); i < g.MovesEnd() && best < beta; ++i) {
        if (best > alpha) alpha = best;
        const GeneratedMove m = g.MoveList[i];
        if (!g.MakeMove(m.From, m.To)) continue;
        const i16 v = static_cast<i16>(
            -AlphaBeta(static_cast<i16>(-beta), static_cast<i16>(-alpha), depth - 1));
        g.UnmakeMove();
        // The move is taken back before leaving, so the board is whole again at the root.
        if (Cut) return 0;
        if (v > best) {
            g.HistoryScore[m.From][m.To] = depth;
            // Ply is this node's again after UnmakeMove, so the move lands in its own ply's entry.
            PlyBestMove[g.Ply] = {m.From, m.To};
            best = v;
            if (g.Ply == 0) BestMove = {m.From, m.To};
        }
    }
    return best;
}

i16 Engine::Quiesce(i16 alpha, i16 beta) {
    ++Report.Nodes;
    Game& g = *G;
    const i16 s = Evaluate(g);
    // Tested before any move is generated, so a node already at beta costs one evaluation.
    if (s >= beta) return s;
    if (s > alpha) alpha = s;
    if (OutOfTime()) {
        Cut = true;
        return 0;
    }
    if (AtLimit()) return s;
    if (!g.GenerateCaptures() && !g.KingAttacked(g.SideToMove)) return s;
    if (FollowBest) FollowBest = BoostPlyBestMove(g, PlyBestMove[g.Ply]);
    SortPlyMoves(g);

    i16 best = -ScoreBound;
    for (int i = g.MovesBegin(); i < g.MovesEnd() && best < beta; ++i) {
        if (best > alpha) alpha = best;
        const GeneratedMove m = g.MoveList[i];
        if (!g.MakeMove(m.From, m.To)) continue;
        const i16 v = static_cast<i16>(-Quiesce(static_cast<i16>(-beta), static_cast<i16>(-alpha)));
        g.UnmakeMove();
        if (Cut) return 0;
        if (v > best) {
            best = v;
            PlyBestMove[g.Ply] = {m.From, m.To};
        }
    }
    return best;
}

} // namespace xq
