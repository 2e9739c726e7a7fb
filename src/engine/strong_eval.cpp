#include "engine/strong_eval.h"

#include "game/move_tables.h"

#include <cstdlib>

namespace xq {

namespace {

using Table = std::array<int, SquareCount>;

// Placement shapes for side code 0 (top half, moving down); rows count from
// the piece's own back rank.
constexpr int Centre(int column) {
    return 4 - std::abs(column - 4);
}

constexpr Table MakeSoldierTable() {
    Table t{};
    for (int s = 0; s < SquareCount; ++s) {
        const int row = RowOf(s), column = ColumnOf(s);
        if (row < 5) continue; // not across the river
        if (row == 9)
            t[s] = 2 + Centre(column); // on the last rank it can only walk sideways
        else
            t[s] = 4 + 2 * (row - 5) + 2 * Centre(column) - (row == 8 ? 2 : 0);
    }
    return t;
}

constexpr Table MakeHorseTable() {
    Table t{};
    for (int s = 0; s < SquareCount; ++s) {
        const int row = RowOf(s), column = ColumnOf(s);
        int v = 2 * Centre(column) + (row >= 3 && row <= 7 ? 2 * (row - 2) : row > 7 ? 4 : 0);
        if (column == 0 || column == 8) v -= 6;
        if (row == 0) v -= 2;
        t[s] = v;
    }
    return t;
}

constexpr Table MakeCannonTable() {
    Table t{};
    for (int s = 0; s < SquareCount; ++s) {
        const int row = RowOf(s), column = ColumnOf(s);
        int v = column == 4 ? 6 : column == 3 || column == 5 ? 2 : 0;
        if (row == 2) v += 2; // its home rank, ready to swing
        if (row >= 7) v += 3; // behind the enemy's lines
        if (row == 9 && column == 4) v -= 4;
        t[s] = v;
    }
    return t;
}

constexpr Table MakeChariotTable() {
    Table t{};
    for (int s = 0; s < SquareCount; ++s) {
        const int row = RowOf(s), column = ColumnOf(s);
        int v = column == 3 || column == 5   ? 4
                : column == 1 || column == 7 ? 3
                : column == 4                ? 2
                                             : 0;
        if (row >= 3 && row <= 7) v += 4;
        if (row == 0) v -= 3;
        t[s] = v;
    }
    return t;
}

constexpr Table SoldierTable = MakeSoldierTable();
constexpr Table HorseTable = MakeHorseTable();
constexpr Table CannonTable = MakeCannonTable();
constexpr Table ChariotTable = MakeChariotTable();

// Side code 0's view of a square of `side`.
constexpr int OwnView(int side, int square) {
    return side == 0 ? square : SquareAt(9 - RowOf(square), ColumnOf(square));
}

constexpr bool Across(int side, int square) {
    return side == 0 ? RowOf(square) >= 5 : RowOf(square) <= 4;
}

struct SideCounts {
    std::array<int, 7> Kinds{};
};

} // namespace

int ExchangeValue(i16 kind) {
    static constexpr std::array<int, 7> Values{100, 200, 200, 400, 450, 900, 10000};
    return kind >= Soldier && kind <= King ? Values[kind] : 0;
}

EvalFeatures ExtractFeatures(const Position& board) {
    const MoveTables& tables = PrepareTables();
    std::array<EvalFeatures, 2> f{};
    std::array<SideCounts, 2> counts{};
    for (int s = 0; s < SquareCount; ++s) {
        const int kind = board.BoardKind[s];
        const int side = board.BoardColor[s];
        if (kind < Soldier || kind > King || (side != 0 && side != 1)) continue;
        ++counts[side].Kinds[kind];
        EvalFeatures& own = f[side];
        const int view = OwnView(side, s);
        switch (kind) {
        case Soldier:
            ++own[Across(side, s) ? SoldierAcross : SoldierAtHome];
            own[SoldierPlace] += SoldierTable[view];
            // Attacking the enemy's half counts against the enemy king.
            if (Across(side, s)) ++f[1 - side][KingAttackers];
            break;
        case Advisor:
            ++own[AdvisorCount];
            break;
        case Elephant:
            ++own[ElephantCount];
            break;
        case Horse: {
            ++own[HorseCount];
            own[HorsePlace] += HorseTable[view];
            const auto& next = tables.NextSquare[Horse][s];
            for (int d = next[s]; d != -1; d = next[d]) {
                const int leg = tables.BlockSquare[Horse][s][d];
                if (leg >= 0 && board.BoardKind[leg] != Empty) continue;
                if (board.BoardColor[d] != side) ++own[HorseMobility];
            }
            if (Across(side, s)) ++f[1 - side][KingAttackers];
            break;
        }
        case Cannon:
            ++own[CannonCount];
            own[CannonPlace] += CannonTable[view];
            for (const Ray& ray : tables.Rays[s]) {
                int i = 0;
                while (i < ray.Length && board.BoardKind[ray.Squares[i]] == Empty) ++i;
                for (++i; i < ray.Length; ++i) {
                    const int t = ray.Squares[i];
                    if (board.BoardKind[t] == Empty) continue;
                    if (board.BoardColor[t] != side) ++own[CannonTargets];
                    break;
                }
            }
            if (Across(side, s)) ++f[1 - side][KingAttackers];
            break;
        case Chariot:
            ++own[ChariotCount];
            own[ChariotPlace] += ChariotTable[view];
            for (const Ray& ray : tables.Rays[s]) {
                for (int i = 0; i < ray.Length; ++i) {
                    const int t = ray.Squares[i];
                    if (board.BoardKind[t] == Empty) {
                        ++own[ChariotMobility];
                        continue;
                    }
                    if (board.BoardColor[t] != side) ++own[ChariotMobility];
                    break;
                }
            }
            if (Across(side, s)) ++f[1 - side][KingAttackers];
            break;
        case King:
            if (RowOf(view) != 0) ++own[KingOffHome];
            break;
        default:
            break;
        }
    }
    for (int side = 0; side < 2; ++side) {
        const SideCounts& own = counts[side];
        const SideCounts& enemy = counts[1 - side];
        f[side][AdvisorGap] =
            (2 - own.Kinds[Advisor]) * (enemy.Kinds[Chariot] + enemy.Kinds[Horse]);
        f[side][ElephantGap] = (2 - own.Kinds[Elephant]) * enemy.Kinds[Cannon];
    }
    // Cannons lined up on the enemy king's file.
    for (int side = 0; side < 2; ++side) {
        const int king = board.KingSquare[1 - side];
        if (!IsSquare(king) || board.BoardKind[king] != King) continue;
        for (const Ray& ray : tables.Rays[king]) {
            int between = 0;
            for (int i = 0; i < ray.Length && between < 2; ++i) {
                const int t = ray.Squares[i];
                if (board.BoardKind[t] == Empty) continue;
                if (board.BoardKind[t] == Cannon && board.BoardColor[t] == side) {
                    ++f[side][between == 0 ? CannonEmptyHead : CannonScreened];
                    break;
                }
                ++between;
            }
        }
    }
    EvalFeatures out{};
    for (int i = 0; i < EvalFeatureCount; ++i) out[i] = f[0][i] - f[1][i];
    return out;
}

int EvaluateStrong(const Game& game, const EvalWeights& weights) {
    const EvalFeatures f = ExtractFeatures(game);
    int score = 0;
    for (int i = 0; i < EvalFeatureCount; ++i) score += weights[i] * f[i];
    return (game.SideToMove == 1 ? -score : score) + weights[EvalFeatureCount];
}

} // namespace xq
