#include "engine/pvs_search.h"

#include "engine/zobrist.h"
#include "game/asian_rules.h"
#include "game/move_tables.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace xq {

namespace {

constexpr int Infinity = MateScore + 1;
// A repeated position is a draw; the searching side (code 0) takes it as a
// little worse than even, so that it does not repeat a better game away.
constexpr int DrawContempt = 30;
// A repetition the Asian rules rule lost: beyond any evaluation, below mates.
constexpr int RuleLossScore = MateBound - 1000;
// More legal moves than any xiangqi position has.
constexpr int MaxMovesPerPly = 128;

enum Bound : std::uint8_t { NoBound = 0, UpperBound = 1, LowerBound = 2, ExactBound = 3 };

constexpr int TtMoveOrder = 1 << 30;
constexpr int GoodCaptureOrder = 1 << 28;
constexpr int FirstKillerOrder = 1 << 27;
constexpr int SecondKillerOrder = FirstKillerOrder - 1;
constexpr int HistoryCeiling = 1 << 26;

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

int CaptureOrder(i16 victim, i16 attacker) {
    return ExchangeValue(victim) * 16 - ExchangeValue(attacker) / 16;
}

} // namespace

PvsSearch::PvsSearch(int tableBits) {
    tableBits = std::clamp(tableBits, 10, 26);
    Table.resize(std::size_t{1} << tableBits);
    TableMask = Table.size() - 1;
    EvalCache.resize(std::size_t{1} << 16);
}

void PvsSearch::ClearTable() {
    std::fill(Table.begin(), Table.end(), Entry{});
    std::fill(EvalCache.begin(), EvalCache.end(), EvalEntry{});
    for (auto& row : History) row.fill(0);
}

PvsSearch::Entry* PvsSearch::Probe(std::uint64_t key) {
    Entry& e = Table[key & TableMask];
    return e.Key == key && e.Bound != NoBound ? &e : nullptr;
}

void PvsSearch::Store(std::uint64_t key, int move, int score, int depth, int bound) {
    Entry& e = Table[key & TableMask];
    // Keep a deeper result of this same think unless this one is for the same position.
    if (e.Key != key && e.Age == Age && e.Depth > depth) return;
    if (e.Key == key && move < 0) move = e.Move;
    e.Key = key;
    e.Move = static_cast<i16>(move);
    e.Score = static_cast<i16>(ToTable(score, G->Ply));
    e.Depth = static_cast<std::int8_t>(std::min(depth, 127));
    e.Bound = static_cast<std::uint8_t>(bound);
    e.Age = Age;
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
    if (!g.MakeMove(from, to)) return false;
    Keys[g.PlyCount] = Keys[g.PlyCount - 1] ^ change;
    Reversible[g.PlyCount] = !capture;
    CheckKnown[g.Ply] = -1;
    return true;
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

int PvsSearch::LeastAttacker(int t, int side) const {
    const Game& g = *G;
    const MoveTables& tables = PrepareTables();
    const int row = RowOf(t), column = ColumnOf(t);
    auto is = [&](int r, int c, i16 kind) {
        if (!OnBoard(r, c)) return false;
        const int s = SquareAt(r, c);
        return g.BoardKind[s] == kind && g.BoardColor[s] == side;
    };
    // Soldiers: side 0 moves down the board, side 1 up; across the river also sideways.
    const int back = side == 0 ? -1 : 1;
    if (is(row + back, column, Soldier)) return SquareAt(row + back, column);
    const bool across = side == 0 ? row >= 5 : row <= 4;
    if (across) {
        if (is(row, column - 1, Soldier)) return t - 1;
        if (is(row, column + 1, Soldier)) return t + 1;
    }
    if (Contains(AdvisorSquares[side], t))
        for (int dr : {-1, 1})
            for (int dc : {-1, 1})
                if (is(row + dr, column + dc, Advisor)) return SquareAt(row + dr, column + dc);
    if (Contains(ElephantSquares[side], t))
        for (int dr : {-2, 2})
            for (int dc : {-2, 2})
                if (is(row + dr, column + dc, Elephant) &&
                    g.BoardKind[SquareAt(row + dr / 2, column + dc / 2)] == Empty)
                    return SquareAt(row + dr, column + dc);
    for (int i = 0; i < tables.HorseAttackCount[t]; ++i) {
        const HorseAttack& h = tables.HorseAttacks[t][i];
        if (g.BoardKind[h.From] == Horse && g.BoardColor[h.From] == side &&
            g.BoardKind[h.Leg] == Empty)
            return h.From;
    }
    int chariot = -1;
    for (const Ray& ray : tables.Rays[t]) {
        int i = 0;
        while (i < ray.Length && g.BoardKind[ray.Squares[i]] == Empty) ++i;
        if (i < ray.Length && g.BoardKind[ray.Squares[i]] == Chariot &&
            g.BoardColor[ray.Squares[i]] == side)
            chariot = ray.Squares[i];
        for (++i; i < ray.Length; ++i) {
            const int s = ray.Squares[i];
            if (g.BoardKind[s] == Empty) continue;
            if (g.BoardKind[s] == Cannon && g.BoardColor[s] == side) return s;
            break;
        }
    }
    if (chariot >= 0) return chariot;
    if (Contains(PalaceSquares[side], t))
        for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            if (is(row + dr, column + dc, King)) return SquareAt(row + dr, column + dc);
    return -1;
}

// Static exchange: what the capture on `to` gains once both sides have
// recaptured with their least valuable pieces for as long as it pays.
int PvsSearch::See(int from, int to) {
    Game& g = *G;
    struct Change {
        int Square;
        i16 Side, Kind;
    };
    std::array<Change, 40> changes{};
    int changeCount = 0;
    auto move = [&](int a, int b) {
        changes[changeCount++] = {b, g.BoardColor[b], g.BoardKind[b]};
        changes[changeCount++] = {a, g.BoardColor[a], g.BoardKind[a]};
        g.Put(b, g.BoardColor[a], g.BoardKind[a]);
        g.Clear(a);
    };
    std::array<int, 20> gain{};
    int d = 0;
    gain[0] = ExchangeValue(g.BoardKind[to]);
    i16 onSquare = g.BoardKind[from];
    int side = 1 - g.BoardColor[from];
    move(from, to);
    while (d + 1 < static_cast<int>(gain.size()) &&
           changeCount + 2 <= static_cast<int>(changes.size())) {
        const int attacker = LeastAttacker(to, side);
        if (attacker < 0) break;
        ++d;
        gain[d] = ExchangeValue(onSquare) - gain[d - 1];
        if (std::max(-gain[d - 1], gain[d]) < 0) break;
        onSquare = g.BoardKind[attacker];
        move(attacker, to);
        side = 1 - side;
    }
    while (--d > 0) gain[d - 1] = -std::max(-gain[d - 1], gain[d]);
    for (int i = changeCount - 1; i >= 0; --i)
        g.Put(changes[i].Square, changes[i].Side, changes[i].Kind);
    return gain[0];
}

void PvsSearch::OrderMoves(int ttMove) {
    Game& g = *G;
    const int ply = g.Ply;
    for (int i = g.MovesBegin(); i < g.MovesEnd(); ++i) {
        GeneratedMove& m = g.MoveList[i];
        const i16 victim = g.BoardKind[m.To];
        if (PackMove(m.From, m.To) == ttMove)
            m.Score = TtMoveOrder;
        else if (victim != Empty)
            m.Score = CaptureOrder(victim, g.BoardKind[m.From]) +
                      (See(m.From, m.To) >= 0 ? GoodCaptureOrder : 0);
        else if (Killers[ply][0] == EngineMove{m.From, m.To})
            m.Score = FirstKillerOrder;
        else if (Killers[ply][1] == EngineMove{m.From, m.To})
            m.Score = SecondKillerOrder;
        else
            m.Score = History[m.From][m.To];
    }
}

void PvsSearch::PickNext(int index) {
    Game& g = *G;
    int best = index;
    for (int i = index + 1; i < g.MovesEnd(); ++i)
        if (g.MoveList[i].Score > g.MoveList[best].Score) best = i;
    if (best != index) std::swap(g.MoveList[index], g.MoveList[best]);
}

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
    if (useBook && Book) {
        const MoveNumber m = BookMove(game, *Book, Random);
        if (m > 0) {
            BestMove = {static_cast<i16>(m / 100), static_cast<i16>(m % 100)};
            Report.FromBook = true;
            G = nullptr;
            return;
        }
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

    ++Age;
    for (auto& k : Killers) k = {};
    for (auto& row : History)
        for (int& h : row) h /= 8;
    Deepen();
    Report.Nodes = Nodes;
    Report.ElapsedMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - Start)
                                            .count());
    game.Ply = 0;
    G = nullptr;
}

void PvsSearch::CollectLine(std::vector<EngineMove>& line) {
    line.clear();
    Game& g = *G;
    int made = 0;
    while (made < 20) {
        const Entry* e = Probe(Keys[g.PlyCount]);
        if (!e || e->Move < 0) break;
        const int from = e->Move / SquareCount, to = e->Move % SquareCount;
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

    int previous = 0;
    const int cap = std::clamp(Limits.DepthCap, 1, MaxPly - 2);
    for (int depth = 1; depth <= cap; ++depth) {
        IterationBest = {};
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
        if (Stopped) {
            // A root move that beat the window before the stop was fully searched.
            if (IterationBest.From >= 0) BestMove = IterationBest;
            break;
        }
        if (IterationBest.From < 0) break; // no move: mated or stalemated
        BestMove = IterationBest;
        previous = score;
        Report.Score = score;
        Report.Depth = depth;
        Report.Nodes = Nodes;
        Report.ElapsedMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now() - Start)
                                                .count());
        CollectLine(Report.Line);
        if (Report.Line.empty() || Report.Line.front() != BestMove)
            Report.Line.insert(Report.Line.begin(), BestMove);
        if (OnIteration) OnIteration(Report);
        if (std::abs(score) > MateBound && depth > MateScore - std::abs(score) + 1) break;
        // An iteration takes a few times longer than the one before it.
        if (Limits.BudgetMs > 0 && Report.ElapsedMs * 2 > Limits.BudgetMs) break;
        if (TimeUp()) break;
    }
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
    if (inCheck && !root) ++depth;
    if (depth <= 0) return Quiesce(alpha, beta);
    if ((++Nodes & 1023) == 0 && TimeUp()) Stopped = true;
    if (Stopped) return 0;

    const std::uint64_t key = Keys[g.PlyCount];
    int ttMove = -1;
    if (const Entry* e = Probe(key)) {
        ttMove = e->Move;
        if (!pvNode && e->Depth >= depth) {
            const int s = FromTable(e->Score, ply);
            if (e->Bound == ExactBound || (e->Bound == LowerBound && s >= beta) ||
                (e->Bound == UpperBound && s <= alpha))
                return s;
        }
    }

    const bool quietNode = !pvNode && !inCheck && std::abs(beta) < MateBound;
    const int staticEval = inCheck || pvNode ? -Infinity : Evaluate();

    // A position far above beta even after a margin for what the opponent may
    // still win is not searched further.
    if (quietNode && depth <= 6 && staticEval - 90 * depth >= beta) return staticEval;

    if (quietNode && allowNull && depth >= 3 && staticEval >= beta && NullIsSafe()) {
        const int reduction = 3 + depth / 6;
        MakeNull();
        const int v = -Search(-beta, -beta + 1, depth - 1 - reduction, false);
        UnmakeNull();
        if (Stopped) return 0;
        if (v >= beta) return v > MateBound ? beta : v;
    }

    // Without a remembered move a deep search is first narrowed down by a
    // shallower one.
    if (ttMove < 0 && depth >= 5) --depth;

    // No legal move loses, whether in check or not.
    if (!g.GenerateMoves()) return -MateScore + ply;
    OrderMoves(ttMove);

    const int startAlpha = alpha;
    int best = -Infinity;
    int bestMove = -1;
    int searched = 0;
    bool pruned = false;
    std::array<EngineMove, 64> quietsTried{};
    int quietCount = 0;
    const bool mayPrune = !pvNode && !inCheck && std::abs(alpha) < MateBound;
    for (int i = g.MovesBegin(); i < g.MovesEnd(); ++i) {
        PickNext(i);
        const GeneratedMove m = g.MoveList[i];
        const bool capture = g.BoardKind[m.To] != Empty;
        const bool killer = !capture && m.Score >= SecondKillerOrder && m.Score < TtMoveOrder;
        if (!Make(m.From, m.To)) continue;
        const bool givesCheck = InCheck();
        if (mayPrune && searched > 0 && !capture && !givesCheck && !killer) {
            // Quiet moves late in the list, or that cannot lift a hopeless
            // score to alpha, are left out near the leaves.
            if ((depth <= 4 && searched >= 3 + depth * depth) ||
                (depth <= 3 && staticEval + 100 + 110 * depth <= alpha)) {
                Unmake();
                pruned = true;
                continue;
            }
        }
        int v = 0;
        if (searched == 0) {
            v = -Search(-beta, -alpha, depth - 1, true);
        } else {
            int reduction = 0;
            if (depth >= 3 && searched >= 2 && !capture && !inCheck && !givesCheck) {
                reduction = LateMoveReduction(depth, searched);
                if (pvNode) --reduction;
                if (killer) --reduction;
                if (m.Score > HistoryCeiling / 4) --reduction;
                reduction = std::clamp(reduction, 0, depth - 2);
            }
            v = -Search(-alpha - 1, -alpha, depth - 1 - reduction, true);
            if (!Stopped && v > alpha && reduction > 0)
                v = -Search(-alpha - 1, -alpha, depth - 1, true);
            if (!Stopped && v > alpha && v < beta) v = -Search(-beta, -alpha, depth - 1, true);
        }
        Unmake();
        if (Stopped) return 0;
        ++searched;
        if (v > best) {
            best = v;
            bestMove = PackMove(m.From, m.To);
            if (v > alpha) {
                alpha = v;
                if (root) IterationBest = {m.From, m.To};
                if (v >= beta) {
                    if (!capture) {
                        const EngineMove move{m.From, m.To};
                        if (Killers[ply][0] != move) {
                            Killers[ply][1] = Killers[ply][0];
                            Killers[ply][0] = move;
                        }
                        int& h = History[m.From][m.To];
                        h = std::min(h + depth * depth, HistoryCeiling);
                        // The quiet moves tried before it did not refute this position.
                        for (int q = 0; q < quietCount; ++q) {
                            int& o = History[quietsTried[q].From][quietsTried[q].To];
                            o = std::max(o - depth * depth, 0);
                        }
                    }
                    break;
                }
            }
        }
        if (!capture && quietCount < static_cast<int>(quietsTried.size()))
            quietsTried[quietCount++] = {m.From, m.To};
    }
    if (searched == 0) return pruned ? alpha : Evaluate(); // everything pruned, or no room
    Store(key, bestMove, best, depth,
          best >= beta        ? LowerBound
          : best > startAlpha ? ExactBound
                              : UpperBound);
    return best;
}

int PvsSearch::Quiesce(int alpha, int beta) {
    Game& g = *G;
    const int ply = g.Ply;
    if ((++Nodes & 1023) == 0 && TimeUp()) Stopped = true;
    if (Stopped) return 0;
    if (AtLimit()) return Evaluate();
    const bool inCheck = InCheck();
    int best = -MateScore + ply;
    if (inCheck) {
        // Every reply to a check is tried; none means the side is mated.
        if (!g.GenerateMoves()) return best;
    } else {
        best = Evaluate();
        if (best >= beta) return best;
        alpha = std::max(alpha, best);
        if (!g.GenerateCaptures()) return best;
    }
    for (int i = g.MovesBegin(); i < g.MovesEnd(); ++i) {
        GeneratedMove& m = g.MoveList[i];
        const i16 victim = g.BoardKind[m.To];
        m.Score = victim != Empty ? CaptureOrder(victim, g.BoardKind[m.From]) + GoodCaptureOrder
                                  : History[m.From][m.To];
    }
    for (int i = g.MovesBegin(); i < g.MovesEnd(); ++i) {
        PickNext(i);
        const GeneratedMove m = g.MoveList[i];
        if (!inCheck && See(m.From, m.To) < 0) continue;
        if (!Make(m.From, m.To)) continue;
        const int v = -Quiesce(-beta, -alpha);
        Unmake();
        if (Stopped) return 0;
        if (v > best) {
            best = v;
            if (v > alpha) {
                alpha = v;
                if (v >= beta) break;
            }
        }
    }
    return best;
}

} // namespace xq
