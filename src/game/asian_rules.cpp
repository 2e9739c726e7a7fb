#include "game/asian_rules.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace xq {

namespace {

// Side code s starts in half s: the top half moves down the board.
bool Crossed(int side, int square) {
    return side == 0 ? RowOf(square) >= 5 : RowOf(square) <= 4;
}

// Moves the piece on `from` to the empty square `to`, the king's square with it.
void Shift(Game& g, int from, int to) {
    if (g.BoardKind[from] == King) g.KingSquare[HalfOf(from)] = static_cast<i16>(to);
    g.MovePiece(from, to);
}

// Whether the enemy of the piece on `at` can take it back after it has taken there.
bool Recaptured(Game& g, int at) {
    const i16 enemy = static_cast<i16>(1 - g.BoardColor[at]);
    for (int p = 0; p < SquareCount; ++p)
        if (g.BoardColor[p] == enemy && TakesLegally(g, p, at)) return true;
    return false;
}

// Whether the piece on `victim` is protected against its taker on `taker`.
bool Protected(Game& g, int taker, int victim) {
    const i16 side = g.BoardColor[victim], kind = g.BoardKind[victim];
    g.MovePiece(taker, victim);
    const bool back = Recaptured(g, victim);
    g.MovePiece(victim, taker);
    g.Put(victim, side, kind);
    return back;
}

int Rank(Conduct c) {
    switch (c) {
    case Conduct::Idle:
        return 0;
    case Conduct::Chasing:
    case Conduct::CheckingAndChasing:
        return 1;
    case Conduct::Checking:
        return 2;
    }
    return 0;
}

// Each square's piece and side in one byte, to compare positions.
using BoardKey = std::array<std::int8_t, SquareCount>;
BoardKey KeyOf(const Position& p) {
    BoardKey key{};
    for (int s = 0; s < SquareCount; ++s)
        key[s] = static_cast<std::int8_t>(p.BoardColor[s] * 8 + p.BoardKind[s]);
    return key;
}

} // namespace

bool CanTake(const Position& b, int from, int to) {
    if (!IsSquare(from) || !IsSquare(to) || from == to) return false;
    const i16 side = b.BoardColor[from];
    if ((side != Red && side != Black) || b.IsEmpty(to) || b.BoardColor[to] == side) return false;
    const int r0 = RowOf(from), c0 = ColumnOf(from);
    const int dr = RowOf(to) - r0, dc = ColumnOf(to) - c0;
    const int ar = std::abs(dr), ac = std::abs(dc);
    switch (b.BoardKind[from]) {
    case King:
        return ar + ac == 1 && Contains(PalaceSquares[side], to);
    case Advisor:
        return ar == 1 && ac == 1 && Contains(AdvisorSquares[side], to);
    case Elephant:
        return ar == 2 && ac == 2 && Contains(ElephantSquares[side], to) &&
               b.IsEmpty(SquareAt(r0 + dr / 2, c0 + dc / 2));
    case Horse:
        if (!((ar == 1 && ac == 2) || (ar == 2 && ac == 1))) return false;
        return b.IsEmpty(ar == 2 ? SquareAt(r0 + dr / 2, c0) : SquareAt(r0, c0 + dc / 2));
    case Chariot:
    case Cannon: {
        if (dr != 0 && dc != 0) return false;
        const int step = dr != 0 ? (dr > 0 ? Columns : -Columns) : (dc > 0 ? 1 : -1);
        int between = 0;
        for (int s = from + step; s != to; s += step) between += !b.IsEmpty(s);
        return between == (b.BoardKind[from] == Cannon ? 1 : 0);
    }
    case Soldier: {
        const int forward = side == 0 ? 1 : -1;
        return (dr == forward && dc == 0) || (Crossed(side, from) && dr == 0 && ac == 1);
    }
    default:
        return false;
    }
}

bool TakesLegally(Game& g, int from, int to) {
    if (!CanTake(g, from, to)) return false;
    if (g.BoardKind[to] == King) return true;
    const i16 side = g.BoardColor[from], kind = g.BoardKind[from];
    const i16 victimSide = g.BoardColor[to], victimKind = g.BoardKind[to];
    const auto kings = g.KingSquare;
    if (kind == King) g.KingSquare[HalfOf(from)] = static_cast<i16>(to);
    g.MovePiece(from, to);
    const bool safe = !g.KingAttacked(side);
    g.Put(from, side, kind);
    g.Put(to, victimSide, victimKind);
    g.KingSquare = kings;
    return safe;
}

std::bitset<SquareCount> ChaseTargets(Game& g, int side, bool ownKingAside) {
    std::bitset<SquareCount> targets;
    if (side != Red && side != Black) return targets;
    const int enemy = 1 - side;
    std::array<i16, 16> victims{};
    int victimCount = 0;
    for (int v = 0; v < SquareCount && victimCount < 16; ++v) {
        if (g.BoardColor[v] != enemy) continue;
        const i16 kind = g.BoardKind[v];
        // Attacks on the king are checks; an uncrossed soldier may be attacked freely.
        if (kind == King || (kind == Soldier && !Crossed(enemy, v))) continue;
        victims[victimCount++] = static_cast<i16>(v);
    }
    for (int a = 0; a < SquareCount; ++a) {
        if (g.BoardColor[a] != side) continue;
        const i16 kind = g.BoardKind[a];
        // Kings and soldiers at home only ever threaten in passing.
        if (kind == King || (kind == Soldier && !Crossed(side, a))) continue;
        for (int i = 0; i < victimCount; ++i) {
            const int v = victims[i];
            if (targets[v] || !(ownKingAside ? CanTake(g, a, v) : TakesLegally(g, a, v))) continue;
            const i16 victimKind = g.BoardKind[v];
            // Two pieces of a kind that can take each other offer a trade.
            if (victimKind == kind && TakesLegally(g, v, a)) continue;
            const bool chariotByMinor = victimKind == Chariot && (kind == Horse || kind == Cannon);
            if (chariotByMinor || !Protected(g, a, v)) targets.set(v);
        }
    }
    return targets;
}

CycleConduct JudgeCycle(Game& g, int plies) {
    CycleConduct result;
    const int n = g.PlyCount;
    if (plies <= 0 || plies > n) return result;
    const int start = n - plies;
    for (int k = n - 1; k >= start; --k) {
        const HistoryEntry& e = g.MoveHistory[k];
        if (e.Captured != Empty || !IsSquare(e.From) || !IsSquare(e.To) || !g.IsEmpty(e.From)) {
            // Not a cycle of quiet moves: put back what was undone.
            for (++k; k < n; ++k) Shift(g, g.MoveHistory[k].From, g.MoveHistory[k].To);
            return result;
        }
        Shift(g, e.To, e.From);
    }
    // Pieces are followed by name through the cycle: a chase goes after one piece.
    std::array<i16, SquareCount> idAt{};
    std::array<i16, SquareCount> kindOf{};
    for (int s = 0; s < SquareCount; ++s) {
        idAt[s] = static_cast<i16>(s);
        kindOf[s] = g.BoardKind[s];
    }
    const auto ids = [&](const std::bitset<SquareCount>& squares) {
        std::bitset<SquareCount> out;
        for (int s = 0; s < SquareCount; ++s)
            if (squares[s]) out.set(idAt[s]);
        return out;
    };
    std::array<std::bitset<SquareCount>, 2> chasedThroughout;
    chasedThroughout[0].set();
    chasedThroughout[1].set();
    std::array<int, 2> moves{}, checks{};
    for (int k = start; k < n; ++k) {
        const HistoryEntry& e = g.MoveHistory[k];
        const int mover = g.BoardColor[e.From];
        if (mover != Red && mover != Black) continue;
        // An attack that only a check held back is not new once the check is answered.
        const auto before = ids(ChaseTargets(g, mover, g.KingAttacked(mover)));
        Shift(g, e.From, e.To);
        idAt[e.To] = idAt[e.From];
        ++moves[mover];
        if (g.KingAttacked(1 - mover))
            ++checks[mover];
        else
            chasedThroughout[mover] &= ids(ChaseTargets(g, mover)) & ~before;
    }
    for (int side : {Black, Red}) {
        Conduct& c = result.Of[side];
        if (moves[side] == 0) continue;
        if (checks[side] == moves[side]) {
            c = Conduct::Checking;
        } else if (chasedThroughout[side].any()) {
            c = checks[side] > 0 ? Conduct::CheckingAndChasing : Conduct::Chasing;
            for (int id = 0; id < SquareCount; ++id)
                if (chasedThroughout[side][id]) {
                    result.ChasedKind[side] = kindOf[id];
                    break;
                }
        }
    }
    return result;
}

Ruling RuleCycle(const CycleConduct& cycle) {
    Ruling r;
    const int red = Rank(cycle.Of[Red]), black = Rank(cycle.Of[Black]);
    if (red == black) {
        r.Outcome = Verdict::Draw;
        r.Reason = RulingReason::Repetition;
        return r;
    }
    const i16 loser = red > black ? Red : Black;
    r.Outcome = loser == Red ? Verdict::BlackWins : Verdict::RedWins;
    r.Culprit = loser;
    switch (cycle.Of[loser]) {
    case Conduct::Checking:
        r.Reason = RulingReason::PerpetualCheck;
        break;
    case Conduct::CheckingAndChasing:
        r.Reason = RulingReason::CheckAndChase;
        r.ChasedKind = cycle.ChasedKind[loser];
        break;
    default:
        r.Reason = RulingReason::PerpetualChase;
        r.ChasedKind = cycle.ChasedKind[loser];
        break;
    }
    return r;
}

bool AnyAttacker(const Position& b) {
    for (int s = 0; s < SquareCount; ++s) {
        const i16 kind = b.BoardKind[s];
        if (kind == Chariot || kind == Horse || kind == Cannon || kind == Soldier) return true;
    }
    return false;
}

Ruling JudgeGame(const Game& game, i16 toMove) {
    Ruling none;
    if (toMove != Red && toMove != Black) return none;
    auto copy = std::make_unique<Game>(game);
    Game& g = *copy;
    g.FindKings();
    if (g.BottomSide() == NoSide) return none;
    // Red at the bottom, so that side codes are halves.
    if (g.BottomSide() == Black) {
        g.RotateBoard();
        for (int k = 0; k < g.PlyCount; ++k) {
            HistoryEntry& e = g.MoveHistory[k];
            e.From = static_cast<i16>(89 - e.From);
            e.To = static_cast<i16>(89 - e.To);
        }
        g.FindKings();
    }
    g.CountPieces();
    const int n = g.PlyCount;
    if (n < HistorySize) {
        g.Ply = 0;
        g.SideToMove = toMove;
        g.SideJustMoved = static_cast<i16>(1 - toMove);
        if (!g.GenerateMoves())
            return {toMove == Red ? Verdict::BlackWins : Verdict::RedWins, RulingReason::NoMove,
                    NoSide, Empty};
    }
    if (g.Rules != RuleSet::Asian) return none;

    // The moves since the last capture, with the positions they passed and
    // whether each gave check.
    int floor = n;
    while (floor > 0) {
        const HistoryEntry& e = g.MoveHistory[floor - 1];
        if (e.Captured != Empty || !IsSquare(e.From) || !IsSquare(e.To) || !g.IsEmpty(e.From) ||
            g.IsEmpty(e.To))
            break;
        Shift(g, e.To, e.From);
        --floor;
    }
    std::vector<BoardKey> boards;
    boards.reserve(static_cast<std::size_t>(n - floor + 1));
    boards.push_back(KeyOf(g));
    std::array<int, 2> checks{};
    for (int k = floor; k < n; ++k) {
        const HistoryEntry& e = g.MoveHistory[k];
        const int mover = g.BoardColor[e.From];
        Shift(g, e.From, e.To);
        boards.push_back(KeyOf(g));
        if ((mover == Red || mover == Black) && g.KingAttacked(1 - mover)) ++checks[mover];
    }

    // The third time the position stands: the cycle since its first time.
    int seen = 1;
    for (int p = n - 2; p >= floor; p -= 2) {
        if (boards[static_cast<std::size_t>(p - floor)] != boards.back()) continue;
        if (++seen == 3) return RuleCycle(JudgeCycle(g, n - p));
    }

    int counted = n - floor;
    for (int side : {Black, Red}) counted -= std::max(0, checks[side] - CountedChecks);
    if (counted >= MoveLimitPlies) return {Verdict::Draw, RulingReason::MoveLimit, NoSide, Empty};
    if (!AnyAttacker(g)) return {Verdict::Draw, RulingReason::NoAttackers, NoSide, Empty};
    return none;
}

} // namespace xq
