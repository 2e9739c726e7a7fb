// The stronger search's think: iterative deepening at the root, with its
// aspiration windows, its further lines, and the helper threads.
#include "engine/pvs_search.h"

#include "engine/zobrist.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace xq {

void PvsSearch::Think(Game& game, bool useBook) {
    G = &game;
    Start = std::chrono::steady_clock::now();
    Stopped = false;
    Nodes = 0;
    BestMove = {};
    Report = {};
    game.PlyStart[0] = 0;
    game.Ply = 0;
    game.SideToMove = 0;
    game.SideJustMoved = 1;
    CheckKnown[0] = -1;
    if (Weights != CachedWeights) {
        std::fill(EvalCache.begin(), EvalCache.end(), EvalEntry{});
        CachedWeights = Weights;
    }
    if (useBook && Book) BestMove = BookBoardMove(game, *Book, Random);
    if (BestMove.IsMove()) {
        Report.FromBook = true;
        G = nullptr;
        return;
    }

    // Keys of the game's earlier positions back to its last capture, so that
    // the search knows which positions would repeat.
    const int n = game.PlyCount;
    RootPlyCount = n;
    Keys[n] = PositionKey(game, game.SideToMove);
    Reversible[n] = true;
    RepetitionFloor = n;
    {
        auto past = std::make_unique<Game>(game);
        for (int p = n; p > 0 && n - p < 100; --p) {
            const HistoryEntry& e = past->MoveHistory[p - 1];
            if (!IsSquare(e.From) || !IsSquare(e.To) || past->BoardKind[e.To] == Empty) break;
            Reversible[p] = e.Captured == Empty;
            if (!Reversible[p]) break;
            past->UnmakeMove();
            Keys[p - 1] = PositionKey(*past, past->SideToMove);
            Reversible[p - 1] = true;
            RepetitionFloor = p - 1;
        }
    }
    Reversible[n] = n == 0 || RepetitionFloor < n;

    // The opponent's last move, for the statistics of replies to it.
    MovedInto[0] = -1;
    if (n > 0) {
        const HistoryEntry& e = game.MoveHistory[n - 1];
        if (IsSquare(e.To) && game.BoardKind[e.To] != Empty) MovedInto[0] = PieceTo(e.To, e.To);
    }
    StructureKeys[0] = StructureKey(game);
    Table->NextAge();
    for (auto& k : Killers) k = {};
    for (auto& row : History)
        for (int& h : row) h /= 2;
    DeepenWithHelpers();
    Report.Nodes = Nodes;
    Report.ElapsedMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - Start)
                                            .count());
    game.Ply = 0;
    G = nullptr;
}

void PvsSearch::DeepenWithHelpers() {
    if (Helpers.empty()) {
        Deepen();
        return;
    }
    // Each helper searches its own copy of the position with the same history
    // of keys; they share only the table, whose results order and cut this
    // search's moves. The main search alone chooses the move.
    HelperStop.store(false);
    std::vector<std::thread> running;
    running.reserve(Helpers.size());
    for (auto& h : Helpers) {
        PvsSearch& helper = *h;
        if (!helper.OwnGame) helper.OwnGame = std::make_unique<Game>();
        *helper.OwnGame = *G;
        helper.G = helper.OwnGame.get();
        helper.Keys = Keys;
        helper.Reversible = Reversible;
        helper.RootPlyCount = RootPlyCount;
        helper.RepetitionFloor = RepetitionFloor;
        helper.MovedInto[0] = MovedInto[0];
        helper.StructureKeys[0] = StructureKeys[0];
        helper.CheckKnown[0] = -1;
        helper.Weights = Weights;
        if (helper.Weights != helper.CachedWeights) {
            std::fill(helper.EvalCache.begin(), helper.EvalCache.end(), EvalEntry{});
            helper.CachedWeights = helper.Weights;
        }
        helper.Limits = Limits;
        helper.Limits.NodeCap = 0;
        helper.StopRequest = &HelperStop;
        helper.Start = Start;
        helper.Stopped = false;
        helper.Nodes = 0;
        for (auto& k : helper.Killers) k = {};
        for (auto& row : helper.History)
            for (int& v : row) v /= 2;
        running.emplace_back([&helper] { helper.Deepen(); });
    }
    Deepen();
    HelperStop.store(true);
    for (auto& t : running) t.join();
    // A helper that completed a deeper iteration than this search names the move.
    const PvsSearch* deepest = nullptr;
    for (auto& h : Helpers) {
        Nodes += h->Nodes;
        h->G = nullptr;
        if (h->CompletedMove.From >= 0 &&
            h->CompletedDepth > (deepest ? deepest->CompletedDepth : CompletedDepth))
            deepest = h.get();
    }
    if (deepest) {
        BestMove = deepest->CompletedMove;
        Report.Depth = deepest->CompletedDepth;
        Report.Score = deepest->CompletedScore;
        CollectLine(Report.Line);
        if (Report.Line.empty() || Report.Line.front() != BestMove) Report.Line.assign(1, BestMove);
    }
}

void PvsSearch::CollectLine(std::vector<BoardMove>& line) {
    line.clear();
    Game& g = *G;
    int made = 0;
    while (made < 20) {
        SearchTable::Hit hit;
        if (!Table->Probe(Keys[g.PlyCount], hit) || hit.Move < 0) break;
        const int from = hit.Move / SquareCount, to = hit.Move % SquareCount;
        g.GenerateMoves();
        bool legal = false;
        for (int i = g.MovesBegin(); i < g.MovesEnd(); ++i)
            legal = legal || (g.MoveList[i].From == from && g.MoveList[i].To == to);
        if (!legal || !Make(from, to)) break;
        line.push_back({static_cast<i16>(from), static_cast<i16>(to)});
        ++made;
        if (IsRepeated()) break;
    }
    while (made-- > 0) Unmake();
}

void PvsSearch::Deepen() {
    Game& g = *G;
    // A move to play even if the clock runs out before the first iteration ends.
    if (!g.GenerateMoves()) return;
    OrderMoves(-1);
    PickNext(g.MovesBegin());
    BestMove = {g.MoveList[g.MovesBegin()].From, g.MoveList[g.MovesBegin()].To};

    CompletedDepth = 0;
    CompletedMove = {};
    int previous = 0;
    const int cap = std::clamp(Limits.DepthCap, 1, MaxPly - 2);
    for (int depth = 1; depth <= cap; ++depth) {
        // Helpers leave out some depths, each its own, so that the threads
        // spread over more than one iteration.
        if (Index > 0 && depth > 1 && ((depth + Index) / (1 + (Index + 1) / 4)) % 2 == 0) continue;
        IterationBest = {};
        const int score = AspirationSearch(depth, previous);
        if (Stopped) {
            // A root move that beat the window before the stop was fully
            // searched; but a mate found stands against a move scored lower.
            const bool keepMate = CompletedDepth > 0 && CompletedScore > MateBound &&
                                  IterationBestScore < CompletedScore;
            if (IterationBest.From >= 0 && !keepMate) BestMove = IterationBest;
            break;
        }
        if (IterationBest.From < 0) break; // no move: mated or stalemated
        BestMove = IterationBest;
        previous = score;
        CompletedDepth = depth;
        CompletedScore = score;
        CompletedMove = BestMove;
        if (Index == 0) {
            Report.Score = score;
            Report.Depth = depth;
            Report.Nodes = Nodes;
            Report.ElapsedMs =
                static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - Start)
                                     .count());
            CollectLine(Report.Line);
            if (Report.Line.empty() || Report.Line.front() != BestMove)
                Report.Line.insert(Report.Line.begin(), BestMove);
            const PvsLine first{score, Report.Line};
            if (MultiPv > 1) {
                // Stopped among the other lines: the iteration's best move
                // stands, the lines reported stay those of the one before.
                if (!SearchOtherLines(depth, first)) break;
            } else {
                Report.Lines.assign(1, first);
            }
            if (OnIteration) OnIteration(Report);
        }
        // A search held to a depth or a number of nodes ends at a mate found.
        // Given a fixed time a move, or no limit at all (an analysis that runs
        // until it is stopped), it deepens on: a deeper iteration may find a
        // shorter mate, or for the side being mated a longer defence or a way
        // out that the pruning of this one hid.
        const bool heldByWork = Limits.NodeCap > 0 || Limits.DepthCap < MaxPly;
        if (Limits.BudgetMs <= 0 && heldByWork && std::abs(score) > MateBound &&
            depth > MateScore - std::abs(score) + 1)
            break;
        // The budget is a fixed time a move: the next iteration runs until the
        // clock stops it, and a root move it has searched in full may still
        // replace this one.
        if (TimeUp()) break;
    }
}

int PvsSearch::AspirationSearch(int depth, int previous) {
    int delta = 30;
    int alpha = -Infinity, beta = Infinity;
    if (depth >= 4 && std::abs(previous) < MateBound) {
        alpha = previous - delta;
        beta = previous + delta;
    }
    int score = 0;
    for (;;) {
        score = Search(alpha, beta, depth, false);
        if (Stopped) break;
        if (score <= alpha) {
            beta = (alpha + beta) / 2;
            alpha = std::max(-Infinity, score - delta);
        } else if (score >= beta) {
            beta = std::min(Infinity, score + delta);
        } else {
            break;
        }
        delta *= 2;
        if (delta > 800) alpha = -Infinity, beta = Infinity;
    }
    return score;
}

bool PvsSearch::SearchOtherLines(int depth, const PvsLine& first) {
    std::vector<PvsLine> lines{first};
    const int count = std::clamp(MultiPv, 1, MaxLines);
    LineScores[0] = first.Score;
    ExcludedCount = 0;
    while (static_cast<int>(lines.size()) < count) {
        Excluded[ExcludedCount++] = lines.back().Moves.front();
        IterationBest = {};
        const int k = static_cast<int>(lines.size());
        // A line new at this depth has no score of its own yet: the window
        // opens below the line before it.
        const int previous = depth > 1 && k < static_cast<int>(Report.Lines.size())
                                 ? LineScores[k]
                                 : lines.back().Score;
        const int score = AspirationSearch(depth, previous);
        if (Stopped) break;
        if (IterationBest.From < 0) break; // no other move
        PvsLine& line = lines.emplace_back();
        line.Score = score;
        LineScores[k] = score;
        CollectLineFrom(IterationBest, line.Moves);
    }
    ExcludedCount = 0;
    if (Stopped) return false;
    // A later line, searched with a full window, may score above an earlier
    // one that was only shown not to beat it: the lines go best first, and the
    // best of them is the move.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const PvsLine& a, const PvsLine& b) { return a.Score > b.Score; });
    BestMove = lines.front().Moves.front();
    Report.Score = lines.front().Score;
    Report.Line = lines.front().Moves;
    Report.Lines = std::move(lines);
    return true;
}

void PvsSearch::CollectLineFrom(BoardMove first, std::vector<BoardMove>& line) {
    line.assign(1, first);
    if (!Make(first.From, first.To)) return;
    std::vector<BoardMove> rest;
    CollectLine(rest);
    Unmake();
    line.insert(line.end(), rest.begin(), rest.end());
}

} // namespace xq
