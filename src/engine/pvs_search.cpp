#include "engine/pvs_search.h"

#include "engine/zobrist.h"
#include "game/asian_rules.h"
#include "game/move_tables.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace xq {

namespace {

constexpr int NoEval = SearchTable::NoEval;
// A repeated position is a draw; the searching side (code 0) takes it as a
// little worse than even, so that it does not repeat a better game away.
constexpr int DrawContempt = 30;
// A repetition the Asian rules rule lost: beyond any evaluation, below mates.
constexpr int RuleLossScore = MateBound - 1000;
// More legal moves than any xiangqi position has.
constexpr int MaxMovesPerPly = 128;

constexpr int TtMoveOrder = 1 << 30;
constexpr int GoodCaptureOrder = 1 << 28;
constexpr int FirstKillerOrder = 1 << 27;
constexpr int SecondKillerOrder = FirstKillerOrder - 1;
constexpr int CounterMoveOrder = FirstKillerOrder - 2;
// Captures that lose material come after every quiet move.
constexpr int BadCaptureOrder = -(1 << 26);
// Move statistics saturate at this value, and fade towards 0 as they near it.
constexpr int StatLimit = 16384;
// Pieces by side and kind on their target: the index of move statistics.
constexpr int PieceToCount = 2 * 7 * SquareCount;

// Mate scores are kept in the table relative to the node, not the root.
int ToTable(int score, int ply) {
    if (score > MateBound) return score + ply;
    if (score < -MateBound) return score - ply;
    return score;
}
int FromTable(int score, int ply) {
    if (score > MateBound) return score - ply;
    if (score < -MateBound) return score + ply;
    return score;
}

int PackMove(int from, int to) {
    return from * SquareCount + to;
}

// Reductions of late quiet moves grow with the depth left and the number of
// moves tried before.
int LateMoveReduction(int depth, int searched) {
    static const auto table = [] {
        std::array<std::array<std::int8_t, 64>, 64> t{};
        for (int d = 1; d < 64; ++d)
            for (int n = 1; n < 64; ++n)
                t[d][n] = static_cast<std::int8_t>(0.75 + std::log(d) * std::log(n) / 2.25);
        return t;
    }();
    return table[std::min(depth, 63)][std::min(searched, 63)];
}

// Corrections are kept in 1/CorrectionGrain of a point.
constexpr int CorrectionGrain = 256;
constexpr int CorrectionLimit = 96 * CorrectionGrain;

int CaptureOrder(i16 victim, i16 attacker) {
    return ExchangeValue(victim) * 16 - ExchangeValue(attacker) / 16;
}

int StatBonus(int depth) {
    return std::min(24 * depth * depth + 48 * depth, 1800);
}

// Moves a statistic towards +-StatLimit by `bonus`, the less the nearer it is.
template <class T> void Nudge(T& stat, int bonus) {
    const int s = stat + bonus - stat * std::abs(bonus) / StatLimit;
    stat = static_cast<T>(std::clamp(s, -StatLimit, StatLimit));
}

} // namespace

int MateMoves(int score) {
    if (std::abs(score) <= MateBound) return 0;
    const int plies = MateScore - std::abs(score);
    return score > 0 ? std::max(1, (plies + 1) / 2) : std::min(-1, -(plies / 2));
}

PvsSearch::PvsSearch(int tableBits) : PvsSearch(std::make_shared<SearchTable>(tableBits), 0) {}

PvsSearch::PvsSearch(std::shared_ptr<SearchTable> table, int index)
    : Table(std::move(table)), Index(index) {
    EvalCache.resize(std::size_t{1} << 16);
    CounterMoves.resize(PieceToCount);
    FollowUp.resize(std::size_t{PieceToCount} * PieceToCount);
    Correction.resize(2 * CorrectionSize);
    CaptureHistory.resize(std::size_t{PieceToCount} * 7);
}

PvsSearch::~PvsSearch() = default;

void PvsSearch::ClearTable() {
    Table->Clear();
    std::fill(EvalCache.begin(), EvalCache.end(), EvalEntry{});
    for (auto& row : History) row.fill(0);
    std::fill(CounterMoves.begin(), CounterMoves.end(), BoardMove{});
    std::fill(FollowUp.begin(), FollowUp.end(), std::int16_t{0});
    std::fill(Correction.begin(), Correction.end(), std::int16_t{0});
    std::fill(CaptureHistory.begin(), CaptureHistory.end(), std::int16_t{0});
    for (auto& h : Helpers) h->ClearTable();
}

void PvsSearch::SetHashMegabytes(int megabytes) {
    Table = std::make_shared<SearchTable>(TableBitsForMegabytes(megabytes));
    const int threads = Threads();
    Helpers.clear();
    SetThreads(threads);
}

void PvsSearch::SetThreads(int threads) {
    threads = std::clamp(threads, 1, MaxThreads);
    while (Threads() > threads) Helpers.pop_back();
    while (Threads() < threads)
        Helpers.push_back(
            std::unique_ptr<PvsSearch>(new PvsSearch(Table, static_cast<int>(Helpers.size()) + 1)));
}

void PvsSearch::Store(std::uint64_t key, int move, int score, int eval, int depth, int bound) {
    Table->Store(key, move, ToTable(score, G->Ply), eval, depth, bound);
}

int PvsSearch::PieceTo(int from, int to) const {
    const Game& g = *G;
    return (g.BoardColor[from] * 7 + g.BoardKind[from]) * SquareCount + to;
}

int PvsSearch::QuietScore(int from, int to) const {
    const int ply = G->Ply;
    const std::size_t pieceTo = static_cast<std::size_t>(PieceTo(from, to));
    int score = History[from][to];
    if (MovedInto[ply] >= 0)
        score += FollowUp[MovedInto[ply] * std::size_t{PieceToCount} + pieceTo];
    if (ply >= 1 && MovedInto[ply - 1] >= 0)
        score += FollowUp[MovedInto[ply - 1] * std::size_t{PieceToCount} + pieceTo];
    return score;
}

std::int16_t& PvsSearch::CaptureStat(int from, int to) {
    return CaptureHistory[static_cast<std::size_t>(PieceTo(from, to)) * 7 + G->BoardKind[to]];
}

void PvsSearch::RewardQuiet(int from, int to, int bonus) {
    const int ply = G->Ply;
    const std::size_t pieceTo = static_cast<std::size_t>(PieceTo(from, to));
    Nudge(History[from][to], bonus);
    if (MovedInto[ply] >= 0)
        Nudge(FollowUp[MovedInto[ply] * std::size_t{PieceToCount} + pieceTo], bonus);
    if (ply >= 1 && MovedInto[ply - 1] >= 0)
        Nudge(FollowUp[MovedInto[ply - 1] * std::size_t{PieceToCount} + pieceTo], bonus);
}

int PvsSearch::Evaluate() {
    // Transpositions and re-searches meet the same positions again; the
    // evaluation is the most costly step of a node.
    const std::uint64_t key = Keys[G->PlyCount];
    EvalEntry& e = EvalCache[key & (EvalCache.size() - 1)];
    if (e.Key == key) return e.Score;
    const int score = EvaluateStrong(*G, Weights);
    e = {key, score};
    return score;
}

// Whether the side to move is in check; the parent already found out when it
// made the move.
bool PvsSearch::InCheck() {
    const int ply = G->Ply;
    if (CheckKnown[ply] < 0) CheckKnown[ply] = G->KingAttacked(G->SideToMove) ? 1 : 0;
    return CheckKnown[ply] == 1;
}

std::int16_t& PvsSearch::CorrectionEntry() {
    const std::size_t index = (StructureKeys[G->Ply] >> 40) & (CorrectionSize - 1);
    return Correction[static_cast<std::size_t>(G->SideToMove) * CorrectionSize + index];
}

int PvsSearch::Corrected(int raw) {
    return std::clamp(raw + CorrectionEntry() / CorrectionGrain, -MateBound + 1, MateBound - 1);
}

// Each entry follows the errors found, the more so the deeper the search that found them.
void PvsSearch::UpdateCorrection(int error, int depth) {
    const int weight = std::min(depth * depth + 2 * depth + 1, 64);
    const int target = std::clamp(error * CorrectionGrain, -CorrectionLimit, CorrectionLimit);
    std::int16_t& e = CorrectionEntry();
    const int v = (e * (256 - weight) + target * weight) / 256;
    e = static_cast<std::int16_t>(std::clamp(v, -CorrectionLimit, CorrectionLimit));
}

bool PvsSearch::AtLimit() const {
    return G->Ply + 2 >= MaxPly || G->PlyCount + 2 >= HistorySize ||
           G->PlyStart[G->Ply] + MaxMovesPerPly > MoveListSize;
}

bool PvsSearch::TimeUp() {
    if (StopRequest && StopRequest->load(std::memory_order_relaxed)) return true;
    if (Limits.NodeCap > 0 && Nodes >= Limits.NodeCap) return true;
    if (Limits.BudgetMs <= 0) return false;
    return std::chrono::steady_clock::now() - Start >= std::chrono::milliseconds(Limits.BudgetMs);
}

bool PvsSearch::Make(int from, int to) {
    Game& g = *G;
    const std::uint64_t change = MoveKeyChange(g, from, to);
    const bool capture = g.BoardKind[to] != Empty;
    const int pieceTo = PieceTo(from, to);
    const bool mayCheck = MayGiveCheck(g, from, to, g.KingSquare[g.SideJustMoved]);
    const std::uint64_t structure = StructureKeyChange(g, from, to);
    if (!g.MakeMove(from, to)) return false;
    MovedInto[g.Ply] = pieceTo;
    Keys[g.PlyCount] = Keys[g.PlyCount - 1] ^ change;
    StructureKeys[g.Ply] = StructureKeys[g.Ply - 1] ^ structure;
    Reversible[g.PlyCount] = !capture;
    // Where the move cannot check, the check test is left out.
    CheckKnown[g.Ply] = mayCheck ? -1 : 0;
    return true;
}

// Nothing that reaches the king changes elsewhere: a capture on a line leaves
// its point taken, a soldier that checks stands next to the king on a line.
bool MayGiveCheck(const Position& board, int from, int to, int enemyKing) {
    if (!IsSquare(enemyKing) || board.BoardKind[from] == Horse) return true;
    const auto& relation = PrepareTables().Relation[enemyKing];
    return (relation[from] | relation[to]) != 0;
}

void PvsSearch::Unmake() {
    G->UnmakeMove();
}

void PvsSearch::MakeNull() {
    Game& g = *G;
    // The child generates its moves after this ply's start, which is still free.
    g.PlyEnd[g.Ply] = g.PlyStart[g.Ply];
    g.PlyStart[g.Ply + 1] = g.PlyStart[g.Ply];
    NullSaves[g.Ply] = {Keys[g.PlyCount], RepetitionFloor};
    Keys[g.PlyCount] ^= Zobrist().SideToMove;
    RepetitionFloor = g.PlyCount;
    std::swap(g.SideToMove, g.SideJustMoved);
    ++g.Ply;
    CheckKnown[g.Ply] = -1;
    MovedInto[g.Ply] = -1;
    StructureKeys[g.Ply] = StructureKeys[g.Ply - 1];
}

void PvsSearch::UnmakeNull() {
    Game& g = *G;
    --g.Ply;
    std::swap(g.SideToMove, g.SideJustMoved);
    Keys[g.PlyCount] = NullSaves[g.Ply].Key;
    RepetitionFloor = NullSaves[g.Ply].Floor;
}

int PvsSearch::RepeatedCycle() const {
    const int n = G->PlyCount;
    const std::uint64_t key = Keys[n];
    for (int p = n; p - 2 >= RepetitionFloor && Reversible[p] && Reversible[p - 1];) {
        p -= 2;
        if (Keys[p] == key) return n - p;
    }
    return 0;
}

int PvsSearch::RepetitionScore(int cycle) {
    Game& g = *G;
    const int draw = g.SideToMove == 0 ? -DrawContempt : DrawContempt;
    if (g.Rules != RuleSet::Asian) return draw;
    // The search takes a position met again as the cycle going on for ever,
    // and rules it as a referee would at its third standing.
    const Ruling r = RuleCycle(JudgeCycle(g, cycle));
    if (r.Outcome == Verdict::Draw || r.Culprit == NoSide) return draw;
    const int loss = -RuleLossScore + g.Ply;
    return r.Culprit == g.SideToMove ? loss : -loss;
}

// Passing is unsafe where being to move is a burden: with few attackers left
// a side may be in zugzwang.
bool PvsSearch::NullIsSafe() const {
    const Game& g = *G;
    int chariots = 0, others = 0;
    for (int s = 0; s < SquareCount; ++s) {
        if (g.BoardColor[s] != g.SideToMove) continue;
        const i16 kind = g.BoardKind[s];
        if (kind == Chariot) ++chariots;
        if (kind == Horse || kind == Cannon) ++others;
    }
    return chariots >= 1 && chariots + others >= 2;
}

void PvsSearch::OrderMoves(int ttMove) {
    Game& g = *G;
    const int ply = g.Ply;
    const BoardMove counter = MovedInto[ply] >= 0 ? CounterMoves[MovedInto[ply]] : BoardMove{};
    for (int i = g.MovesBegin(); i < g.MovesEnd(); ++i) {
        GeneratedMove& m = g.MoveList[i];
        const i16 victim = g.BoardKind[m.To];
        const BoardMove move{m.From, m.To};
        if (PackMove(m.From, m.To) == ttMove) {
            m.Score = TtMoveOrder;
        } else if (victim != Empty) {
            const i16 attacker = g.BoardKind[m.From];
            // Taking a piece worth at least the taker's never loses material.
            const bool good =
                ExchangeValue(victim) >= ExchangeValue(attacker) || See(m.From, m.To) >= 0;
            m.Score = CaptureOrder(victim, attacker) + CaptureStat(m.From, m.To) / 4 +
                      (good ? GoodCaptureOrder : BadCaptureOrder);
        } else if (Killers[ply][0] == move) {
            m.Score = FirstKillerOrder;
        } else if (Killers[ply][1] == move) {
            m.Score = SecondKillerOrder;
        } else if (counter == move) {
            m.Score = CounterMoveOrder;
        } else {
            m.Score = QuietScore(m.From, m.To);
        }
    }
}

void PvsSearch::PickNext(int index) {
    Game& g = *G;
    int best = index;
    for (int i = index + 1; i < g.MovesEnd(); ++i)
        if (g.MoveList[i].Score > g.MoveList[best].Score) best = i;
    if (best != index) std::swap(g.MoveList[index], g.MoveList[best]);
}

int PvsSearch::Search(int alpha, int beta, int depth, bool allowNull) {
    Game& g = *G;
    const int ply = g.Ply;
    const bool root = ply == 0;
    const bool pvNode = beta - alpha > 1;
    if (!root) {
        if (const int cycle = RepeatedCycle()) return RepetitionScore(cycle);
        alpha = std::max(alpha, -MateScore + ply);
        beta = std::min(beta, MateScore - ply - 1);
        if (alpha >= beta) return alpha;
    }
    if (AtLimit()) return Evaluate();
    const bool inCheck = InCheck();
    // A check on the principal line is searched a ply deeper; elsewhere the
    // extension costs more depth than it finds.
    if (inCheck && !root && pvNode) ++depth;
    if (depth <= 0) return Quiesce(alpha, beta);
    if ((++Nodes & 1023) == 0 && TimeUp()) Stopped = true;
    if (Stopped) return 0;

    const std::uint64_t key = Keys[g.PlyCount];
    SearchTable::Hit hit;
    const bool ttHit = Table->Probe(key, hit);
    const int ttMove = ttHit ? hit.Move : -1;
    const int ttScore = ttHit ? FromTable(hit.Score, ply) : 0;
    if (ttHit && !pvNode && hit.Depth >= depth &&
        (hit.Bound == ExactBound || (hit.Bound == LowerBound && ttScore >= beta) ||
         (hit.Bound == UpperBound && ttScore <= alpha)))
        return ttScore;

    int staticEval = NoEval;
    int eval = NoEval; // the static evaluation, bettered by a bound from the table
    int rawEval = NoEval;
    if (!inCheck) {
        rawEval = ttHit && hit.Eval != NoEval ? hit.Eval : Evaluate();
        staticEval = Corrected(rawEval);
        eval = staticEval;
        if (ttHit && std::abs(ttScore) < MateBound &&
            ((hit.Bound == LowerBound && ttScore > eval) ||
             (hit.Bound == UpperBound && ttScore < eval)))
            eval = ttScore;
    }
    StaticEvals[ply] = staticEval;
    // Better than two plies ago: the side is gaining, prune it less.
    const bool improving =
        !inCheck && ply >= 2 && StaticEvals[ply - 2] != NoEval && staticEval > StaticEvals[ply - 2];

    if (!pvNode && !inCheck && std::abs(beta) < MateBound) {
        // A position far above beta even after a margin for what the opponent
        // may still win is not searched further.
        if (depth <= 7 && eval - 90 * (depth - (improving ? 1 : 0)) >= beta) return eval;
        if (allowNull && depth >= 3 && eval >= beta && NullIsSafe()) {
            const int reduction = 3 + depth / 5 + std::min(2, (eval - beta) / 250);
            MakeNull();
            const int v = -Search(-beta, -beta + 1, depth - 1 - reduction, false);
            UnmakeNull();
            if (Stopped) return 0;
            if (v >= beta) return v > MateBound ? beta : v;
        }
    }

    if (!pvNode && !inCheck && depth >= 5 && std::abs(beta) < MateBound) {
        const int v = ProbCut(beta, depth, staticEval, rawEval, ttHit ? &hit : nullptr);
        if (Stopped) return 0;
        if (v != NoEval) return v;
    }

    // Without a remembered move a deep search is first narrowed down by a
    // shallower one.
    if (ttMove < 0 && depth >= 5) --depth;

    // No legal move loses, whether in check or not.
    if (!g.GenerateMoves()) return -MateScore + ply;
    OrderMoves(ttMove);
    // Where the best move known takes a piece, quiet moves are less likely to refute.
    const bool ttCapture = ttMove >= 0 && g.BoardKind[ttMove % SquareCount] != Empty;

    const int startAlpha = alpha;
    int best = -Infinity;
    int bestMove = -1;
    int searched = 0;
    bool pruned = false;
    std::array<BoardMove, 64> quietsTried{};
    int quietCount = 0;
    std::array<BoardMove, 32> capturesTried{};
    int captureCount = 0;
    for (int i = g.MovesBegin(); i < g.MovesEnd(); ++i) {
        PickNext(i);
        const GeneratedMove m = g.MoveList[i];
        const bool capture = g.BoardKind[m.To] != Empty;
        const bool special = !capture && m.Score >= CounterMoveOrder && m.Score < TtMoveOrder;
        // Not while a mate is in sight: a quiet move that leaves the opponent no
        // move at all wins too.
        const bool mayPrune =
            !root && !inCheck && searched > 0 && best > -MateBound && std::abs(alpha) < MateBound;
        if (root && ExcludedCount > 0 && IsExcluded({m.From, m.To})) continue;
        if (!Make(m.From, m.To)) continue;
        const bool givesCheck = InCheck();
        if (mayPrune && !givesCheck && !capture && !special) {
            // Quiet moves late in the list (the sooner where the side is not
            // gaining), or that cannot lift a hopeless score to alpha, are
            // left out near the leaves.
            if ((depth <= 6 && searched >= (3 + depth * depth) / (improving ? 1 : 2)) ||
                (depth <= 3 && staticEval + 100 + 110 * depth <= alpha)) {
                Unmake();
                pruned = true;
                continue;
            }
        }
        const int newDepth = depth - 1;
        int v = 0;
        if (searched == 0) {
            v = -Search(-beta, -alpha, newDepth, true);
        } else {
            int reduction = 0;
            if (depth >= 3 && searched >= 2 && !capture && !inCheck && !givesCheck) {
                reduction = LateMoveReduction(depth, searched);
                if (pvNode) --reduction;
                if (special) --reduction;
                if (ttCapture) ++reduction;
                // A side that is not gaining is less likely to find a refutation late.
                if (!pvNode && !improving) ++reduction;
                reduction -= std::clamp(m.Score / 6000, -2, 2);
                reduction = std::clamp(reduction, 0, newDepth - 1);
            }
            v = -Search(-alpha - 1, -alpha, newDepth - reduction, true);
            if (!Stopped && v > alpha && reduction > 0)
                v = -Search(-alpha - 1, -alpha, newDepth, true);
            if (!Stopped && v > alpha && v < beta) v = -Search(-beta, -alpha, newDepth, true);
        }
        Unmake();
        if (Stopped) return 0;
        ++searched;
        if (v > best) {
            best = v;
            bestMove = PackMove(m.From, m.To);
            if (v > alpha) {
                alpha = v;
                if (root) IterationBest = {m.From, m.To}, IterationBestScore = v;
                if (v >= beta) {
                    const int bonus = StatBonus(depth);
                    // The captures tried before it did not refute this position.
                    if (capture) Nudge(CaptureStat(m.From, m.To), bonus);
                    for (int q = 0; q < captureCount; ++q)
                        Nudge(CaptureStat(capturesTried[q].From, capturesTried[q].To), -bonus);
                    if (!capture) {
                        const BoardMove move{m.From, m.To};
                        if (Killers[ply][0] != move) {
                            Killers[ply][1] = Killers[ply][0];
                            Killers[ply][0] = move;
                        }
                        if (MovedInto[ply] >= 0) CounterMoves[MovedInto[ply]] = move;
                        RewardQuiet(m.From, m.To, bonus);
                        // The quiet moves tried before it did not refute this position.
                        for (int q = 0; q < quietCount; ++q)
                            RewardQuiet(quietsTried[q].From, quietsTried[q].To, -bonus);
                    }
                    break;
                }
            }
        }
        if (!capture && quietCount < static_cast<int>(quietsTried.size()))
            quietsTried[quietCount++] = {m.From, m.To};
        if (capture && captureCount < static_cast<int>(capturesTried.size()))
            capturesTried[captureCount++] = {m.From, m.To};
    }
    if (searched == 0) return pruned ? alpha : Evaluate(); // everything pruned, or no room
    // A root searched without some of its moves does not speak for the position.
    if (root && ExcludedCount > 0) return best;
    const int bound = best >= beta ? LowerBound : best > startAlpha ? ExactBound : UpperBound;
    Store(key, bestMove, best, rawEval, depth, bound);
    // How far the search found the static evaluation off, where a quiet best
    // move (or none) and the bound say which way.
    if (!inCheck && std::abs(best) < MateBound &&
        (bestMove < 0 || g.BoardKind[bestMove % SquareCount] == Empty) &&
        !(bound == LowerBound && best <= staticEval) &&
        !(bound == UpperBound && best >= staticEval))
        UpdateCorrection(best - staticEval, depth);
    return best;
}

int PvsSearch::ProbCut(int beta, int depth, int staticEval, int rawEval,
                       const SearchTable::Hit* tt) {
    Game& g = *G;
    const int cutBeta = beta + 200;
    // A search at least as deep as the one ProbCut would make already found less.
    if (tt && tt->Depth >= depth - 3 && FromTable(tt->Score, g.Ply) < cutBeta) return NoEval;
    const int ttMove = tt ? tt->Move : -1;
    const std::uint64_t key = Keys[g.PlyCount];
    if (!g.GenerateCaptures()) return NoEval;
    for (int i = g.MovesBegin(); i < g.MovesEnd(); ++i) {
        GeneratedMove& m = g.MoveList[i];
        m.Score = CaptureOrder(g.BoardKind[m.To], g.BoardKind[m.From]);
    }
    for (int i = g.MovesBegin(); i < g.MovesEnd(); ++i) {
        PickNext(i);
        const GeneratedMove m = g.MoveList[i];
        // Only a capture that wins enough by itself: first a cheap bound, then the exchange.
        if (PackMove(m.From, m.To) != ttMove &&
            staticEval + ExchangeValue(g.BoardKind[m.To]) < cutBeta)
            continue;
        if (See(m.From, m.To) < cutBeta - staticEval) continue;
        if (!Make(m.From, m.To)) continue;
        int v = -Quiesce(-cutBeta, -cutBeta + 1);
        if (!Stopped && v >= cutBeta) v = -Search(-cutBeta, -cutBeta + 1, depth - 4, true);
        Unmake();
        if (Stopped) return NoEval;
        if (v >= cutBeta) {
            Store(key, PackMove(m.From, m.To), v, rawEval, depth - 3, LowerBound);
            return v;
        }
    }
    return NoEval;
}

int PvsSearch::Quiesce(int alpha, int beta) {
    Game& g = *G;
    const int ply = g.Ply;
    if ((++Nodes & 1023) == 0 && TimeUp()) Stopped = true;
    if (Stopped) return 0;
    if (AtLimit()) return Evaluate();
    const bool pvNode = beta - alpha > 1;
    const std::uint64_t key = Keys[g.PlyCount];
    SearchTable::Hit hit;
    const bool ttHit = Table->Probe(key, hit);
    if (ttHit && !pvNode) {
        const int s = FromTable(hit.Score, ply);
        if (hit.Bound == ExactBound || (hit.Bound == LowerBound && s >= beta) ||
            (hit.Bound == UpperBound && s <= alpha))
            return s;
    }
    const bool inCheck = InCheck();
    int best = -MateScore + ply;
    int staticEval = NoEval, rawEval = NoEval;
    if (inCheck) {
        // Every reply to a check is tried; none means the side is mated.
        if (!g.GenerateMoves()) return best;
    } else {
        rawEval = ttHit && hit.Eval != NoEval ? hit.Eval : Evaluate();
        staticEval = Corrected(rawEval);
        best = staticEval;
        if (best >= beta) {
            if (!pvNode && !ttHit) Store(key, -1, best, rawEval, 0, LowerBound);
            return best;
        }
        alpha = std::max(alpha, best);
        if (!g.GenerateCaptures()) return best;
    }
    for (int i = g.MovesBegin(); i < g.MovesEnd(); ++i) {
        GeneratedMove& m = g.MoveList[i];
        const i16 victim = g.BoardKind[m.To];
        m.Score = victim != Empty ? CaptureOrder(victim, g.BoardKind[m.From]) + GoodCaptureOrder
                                  : History[m.From][m.To];
    }
    int bestMove = -1;
    for (int i = g.MovesBegin(); i < g.MovesEnd(); ++i) {
        PickNext(i);
        const GeneratedMove m = g.MoveList[i];
        if (!inCheck) {
            // A capture that cannot lift the score to alpha even with a margin is not tried.
            const i16 victim = g.BoardKind[m.To];
            if (victim != King && staticEval + ExchangeValue(victim) + 200 <= alpha) continue;
            if (ExchangeValue(victim) < ExchangeValue(g.BoardKind[m.From]) && See(m.From, m.To) < 0)
                continue;
        }
        if (!Make(m.From, m.To)) continue;
        const int v = -Quiesce(-beta, -alpha);
        Unmake();
        if (Stopped) return 0;
        if (v > best) {
            best = v;
            if (v > alpha) {
                alpha = v;
                bestMove = PackMove(m.From, m.To);
                if (v >= beta) break;
            }
        }
    }
    if (!pvNode) Store(key, bestMove, best, rawEval, 0, best >= beta ? LowerBound : UpperBound);
    return best;
}

} // namespace xq
