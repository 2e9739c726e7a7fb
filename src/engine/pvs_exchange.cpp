// Static exchange evaluation for the stronger search.
#include "engine/pvs_search.h"

#include "game/move_tables.h"

#include <algorithm>
#include <array>
#include <utility>

namespace xq {

// Plays out captures on one square of the live board and weighs them. LeastAttacker tries the
// kinds in a fixed order (soldier, advisor, elephant, horse, cannon, chariot, king) and returns
// the square of the first that can take on `t`, or -1. It reads the board as it stands, so once
// See has moved one attacker away, a chariot behind it on the same line is found by the next call.
// See restores the squares it changed before returning, since the search goes on with the same
// Game.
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
    // A chariot is only noted here, because a cannon on a ray still to be scanned goes first.
    int chariot = -1;
    for (const Ray& ray : tables.Rays[t]) {
        int i = 0;
        while (i < ray.Length && g.BoardKind[ray.Squares[i]] == Empty) ++i;
        if (i < ray.Length && g.BoardKind[ray.Squares[i]] == Chariot &&
            g.BoardColor[ray.Squares[i]] == side)
            chariot = ray.Squares[i];
        // The first piece met, of either side, is the screen; only the next piece beyond it can be
        // a cannon that reaches `t`.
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
    // Read before the move below, which clears `from`.
    i16 onSquare = g.BoardKind[from];
    int side = 1 - g.BoardColor[from];
    move(from, to);
    // Each capture saves two squares, so both arrays fill together: at d = 19 there are 20 gains
    // and 40 changes.
    while (d + 1 < static_cast<int>(gain.size()) &&
           changeCount + 2 <= static_cast<int>(changes.size())) {
        const int attacker = LeastAttacker(to, side);
        if (attacker < 0) break;
        ++d;
        // The taker wins the piece now on `to`, less the balance so far: a victim worth 4 taken by
        // a piece worth 9 gives 9 - 4 = 5.
        gain[d] = ExchangeValue(onSquare) - gain[d - 1];
        if (std::max(-gain[d - 1], gain[d]) < 0) break;
        onSquare = g.BoardKind[attacker];
        move(attacker, to);
        side = 1 - side;
    }
    while (--d > 0) gain[d - 1] = -std::max(-gain[d - 1], gain[d]);
    // Newest first, because `to` is saved at every capture and only its oldest entry holds the
    // original piece.
    for (int i = changeCount - 1; i >= 0; --i)
        g.Put(changes[i].Square, changes[i].Side, changes[i].Kind);
    return gain[0];
}

} // namespace xq
