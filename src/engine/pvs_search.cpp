#include "engine/pvs_search.h"

#include "engine/zobrist.h"
#include "game/asian_rules.h"
#include "game/move_tables.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <thread>
#include <utility>

namespace xq {

namespace {

constexpr int Infinity = MateScore + 1;
constexpr int NoEval = SearchTable::NoEval;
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

// Slot data: move + 1 (16 bits), score (16), evaluation (16), depth (8),
// bound (2) and age (6).
std::uint64_t PackSlot(int move, int score, int eval, int depth, int bound, int age) {
    return std::uint64_t(std::uint16_t(move + 1)) | std::uint64_t(std::uint16_t(score)) << 16 |
           std::uint64_t(std::uint16_t(eval)) << 32 | std::uint64_t(std::uint8_t(depth)) << 48 |
           std::uint64_t(bound & 3) << 56 | std::uint64_t(age & 63) << 58;
}
int SlotMove(std::uint64_t d) {
    return int(std::uint16_t(d)) - 1;
}
int SlotScore(std::uint64_t d) {
    return std::int16_t(std::uint16_t(d >> 16));
}
int SlotEval(std::uint64_t d) {
    return std::int16_t(std::uint16_t(d >> 32));
}
int SlotDepth(std::uint64_t d) {
    return std::uint8_t(d >> 48);
}
int SlotBound(std::uint64_t d) {
    return int(d >> 56) & 3;
}
int SlotAge(std::uint64_t d) {
    return int(d >> 58) & 63;
}

} // namespace

int MateMoves(int score) {
    if (std::abs(score) <= MateBound) return 0;
    const int plies = MateScore - std::abs(score);
    return score > 0 ? std::max(1, (plies + 1) / 2) : std::min(-1, -(plies / 2));
}

int TableBitsForMegabytes(int megabytes) {
    const std::uint64_t slots = std::uint64_t(std::max(megabytes, 1)) * (1 << 20) / 16;
    return static_cast<int>(std::bit_width(slots)) - 1;
}

SearchTable::SearchTable(int bits) {
    bits = std::clamp(bits, 10, 30);
    Count = std::size_t{1} << bits;
    Buckets = std::make_unique<Bucket[]>(Count / BucketSlots);
    BucketMask = Count / BucketSlots - 1;
}

void SearchTable::Clear() {
    for (std::size_t b = 0; b <= BucketMask; ++b)
        for (Slot& slot : Buckets[b].Slots) {
            slot.Check.store(0, std::memory_order_relaxed);
            slot.Data.store(0, std::memory_order_relaxed);
        }
}

bool SearchTable::Probe(std::uint64_t key, Hit& hit) const {
    for (const Slot& slot : Buckets[key & BucketMask].Slots) {
        const std::uint64_t data = slot.Data.load(std::memory_order_relaxed);
        const std::uint64_t check = slot.Check.load(std::memory_order_relaxed);
        if ((check ^ data) != key || SlotBound(data) == NoBound) continue;
        hit = {SlotMove(data), SlotScore(data), SlotEval(data), SlotDepth(data), SlotBound(data)};
        return true;
    }
    return false;
}

void SearchTable::Store(std::uint64_t key, int move, int score, int eval, int depth, int bound) {
    // The slot of this position, else the one worth least: shallow, or from an older think.
    Slot* target = nullptr;
    std::uint64_t old = 0;
    int worth = 1 << 30;
    for (Slot& slot : Buckets[key & BucketMask].Slots) {
        const std::uint64_t data = slot.Data.load(std::memory_order_relaxed);
        const std::uint64_t check = slot.Check.load(std::memory_order_relaxed);
        if ((check ^ data) == key) {
            target = &slot;
            old = data;
            worth = -1;
            break;
        }
        const int w = SlotDepth(data) - 8 * ((Age - SlotAge(data)) & 63);
        if (w < worth) {
            worth = w;
            target = &slot;
        }
    }
    if (worth == -1) {
        // The same position: a much shallower bound of this think does not
        // replace a deeper result.
        if (SlotAge(old) == Age && bound != ExactBound && SlotDepth(old) > depth + 3) return;
        if (move < 0) move = SlotMove(old);
    }
    const std::uint64_t data = PackSlot(move, score, eval, std::clamp(depth, 0, 255), bound, Age);
    target->Data.store(data, std::memory_order_relaxed);
    target->Check.store(key ^ data, std::memory_order_relaxed);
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
        // Without a clock a mate found ends the search. Given a fixed time a
        // move, the whole time is used: a deeper iteration may find a shorter
        // mate, or for the side being mated a longer defence or a way out
        // that the pruning of this one hid.
        if (Limits.BudgetMs <= 0 && std::abs(score) > MateBound &&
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
