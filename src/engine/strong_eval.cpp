/*
 * Scores a position as a weighted sum of terms, or lists those terms for tuning. WalkTerms visits
 * the board once and reports each term to a sink: ScoreSink multiplies by the weights at once,
 * FeatureSink records the raw amounts, so tuning and play see the same terms. Sums are kept from
 * side code 0's view, and EvaluateStrong turns the result to the side to move. Geometry that
 * depends only on point and side comes from a table built on first use.
 */
#include "engine/strong_eval.h"

#include "game/move_tables.h"
#include "game/square_set.h"

#include <algorithm>
#include <cstdlib>

namespace xq {

namespace {

// Side code 0's view of a square of `side`.
constexpr int OwnView(int side, int square) {
    // Side 1's rows are turned over, row 9 becoming 0, so that both sides count from their own
    // back row; the column stays.
    return side == 0 ? square : SquareAt(9 - RowOf(square), ColumnOf(square));
}

constexpr bool CrossedRiver(int side, int square) {
    return side == 0 ? RowOf(square) >= 5 : RowOf(square) <= 4;
}

// Whether the square is in the palace of the side opposite `side`.
constexpr bool InEnemyPalace(int side, int square) {
    const int row = RowOf(square), column = ColumnOf(square);
    return column >= 3 && column <= 5 && (side == 0 ? row >= 7 : row <= 2);
}

struct SideCounts {
    std::array<int, 7> Kinds{};
};

// What the evaluation asks of a point for each side, worked out once.
struct PointFacts {
    std::array<std::array<std::uint8_t, SquareCount>, 2> Cell{};
    std::array<std::array<bool, SquareCount>, 2> Across{};
    std::array<std::array<bool, SquareCount>, 2> EnemyPalace{};
    PointFacts() {
        for (int side = 0; side < 2; ++side)
            for (int s = 0; s < SquareCount; ++s) {
                const int view = OwnView(side, s);
                const int column = ColumnOf(view);
                // Left and right share a cell, giving 50 cells in ten rows of five. Row 6, column
                // 7 for side 0 is 6 * 5 + 1 = 31, and so is row 3, column 7 for side 1.
                Cell[side][s] =
                    static_cast<std::uint8_t>(RowOf(view) * 5 + std::min(column, 8 - column));
                Across[side][s] = CrossedRiver(side, s);
                EnemyPalace[side][s] = InEnemyPalace(side, s);
            }
    }
};

const PointFacts& Facts() {
    // A local static is built once even when several threads arrive together, as search helpers
    // may.
    static const PointFacts facts;
    return facts;
}

} // namespace

int ExchangeValue(i16 kind) {
    static constexpr std::array<int, 7> Values{100, 200, 200, 400, 450, 900, 10000};
    // A kind outside Soldier..King is worth 0 instead of indexing past the array.
    return kind >= Soldier && kind <= King ? Values[kind] : 0;
}

int PlaceCell(int side, int square) {
    return Facts().Cell[side][square];
}

namespace {

// Walks every term of the evaluation once; `sink` collects them, either as
// feature counts and cells for the tuning tool or as the weighted score.
template <class Sink> void WalkTerms(const Position& board, Sink& sink) {
    const MoveTables& tables = PrepareTables();
    const PointFacts& facts = Facts();
    std::array<SideCounts, 2> counts{};
    SquaresWhere(board.BoardKind, Empty).Complement().ForEach([&](int s) {
        const int kind = board.BoardKind[s];
        const int side = board.BoardColor[s];
        // Both values index the count arrays below, so anything unexpected is skipped.
        if (kind < Soldier || kind > King || (side != 0 && side != 1)) return;
        ++counts[side].Kinds[kind];
        const auto& across = facts.Across[side];
        const auto& enemyPalace = facts.EnemyPalace[side];
        sink.Place(side, kind, facts.Cell[side][s]);
        switch (kind) {
        case Soldier:
            sink.Add(side, across[s] ? SoldierAcross : SoldierAtHome, 1);
            // Attacking the enemy's half counts against the enemy king.
            if (across[s]) sink.Add(1 - side, KingAttackers, 1);
            break;
        case Advisor:
            sink.Add(side, AdvisorCount, 1);
            break;
        case Elephant:
            sink.Add(side, ElephantCount, 1);
            break;
        case Horse: {
            sink.Add(side, HorseCount, 1);
            const auto& next = tables.NextSquare[Horse][s];
            int steps = 0, palace = 0;
            // The targets form a chain: next[s] is the first, next[d] the one after d, and -1 ends
            // it. A continue therefore still moves on to the next target.
            for (int d = next[s]; d != -1; d = next[d]) {
                // A piece on the leg point blocks the step, whichever side owns it.
                const int leg = tables.BlockSquare[Horse][s][d];
                if (leg >= 0 && board.BoardKind[leg] != Empty) continue;
                if (board.BoardColor[d] == side) continue;
                ++steps;
                if (enemyPalace[d]) ++palace;
            }
            sink.Add(side, HorseMobility, steps);
            sink.Add(side, PalaceReach, palace);
            if (across[s]) sink.Add(1 - side, KingAttackers, 1);
            break;
        }
        case Cannon: {
            sink.Add(side, CannonCount, 1);
            int targets = 0;
            for (const Ray& ray : tables.Rays[s]) {
                int i = 0;
                while (i < ray.Length && board.BoardKind[ray.Squares[i]] == Empty) ++i;
                // Starts one past the screen, and the first piece found there settles the ray.
                // With a screen at index 2 and an enemy at 5, one target is counted; an own piece
                // at 5 would end the ray with none. A ray without a screen leaves i beyond its
                // length, so this loop does not run.
                for (++i; i < ray.Length; ++i) {
                    const int t = ray.Squares[i];
                    if (board.BoardKind[t] == Empty) continue;
                    if (board.BoardColor[t] != side) ++targets;
                    break;
                }
            }
            sink.Add(side, CannonTargets, targets);
            if (across[s]) sink.Add(1 - side, KingAttackers, 1);
            break;
        }
        case Chariot: {
            sink.Add(side, ChariotCount, 1);
            int reach = 0, palace = 0;
            for (const Ray& ray : tables.Rays[s]) {
                for (int i = 0; i < ray.Length; ++i) {
                    const int t = ray.Squares[i];
                    const bool empty = board.BoardKind[t] == Empty;
                    // An own piece stops the ray uncounted, an enemy piece is counted and then
                    // stops it: two empty points and an enemy make a reach of 3, two and an own
                    // piece 2.
                    if (!empty && board.BoardColor[t] == side) break;
                    ++reach;
                    if (enemyPalace[t]) ++palace;
                    if (!empty) break;
                }
            }
            sink.Add(side, ChariotMobility, reach);
            sink.Add(side, PalaceReach, palace);
            if (across[s]) sink.Add(1 - side, KingAttackers, 1);
            break;
        }
        case King:
            if (RowOf(OwnView(side, s)) != 0) sink.Add(side, KingOffHome, 1);
            break;
        default:
            break;
        }
    });
    for (int side = 0; side < 2; ++side) {
        const SideCounts& own = counts[side];
        const SideCounts& enemy = counts[1 - side];
        sink.Add(side, AdvisorGap,
                 (2 - own.Kinds[Advisor]) * (enemy.Kinds[Chariot] + enemy.Kinds[Horse]));
        sink.Add(side, ElephantGap, (2 - own.Kinds[Elephant]) * enemy.Kinds[Cannon]);
    }
    // Horses and cannons are worth less as the heavy pieces come off, cannons most.
    int heavy = 0;
    // Two chariots, two horses and two cannons count 8 for a side, so 16 for both at full
    // strength.
    for (const SideCounts& c : counts)
        heavy += 2 * c.Kinds[Chariot] + c.Kinds[Horse] + c.Kinds[Cannon];
    // Never below 0, and LateScale itself once no chariot, horse or cannon is left.
    const int lateness = std::max(0, LateScale - heavy);
    sink.Lateness(lateness);
    for (int side = 0; side < 2; ++side) {
        sink.Add(side, HorseLate, counts[side].Kinds[Horse] * lateness);
        sink.Add(side, CannonLate, counts[side].Kinds[Cannon] * lateness);
    }
    // Cannons lined up on the enemy king's file.
    for (int side = 0; side < 2; ++side) {
        const int king = board.KingSquare[1 - side];
        // A board without this king, as a set-up position may be, has no rays to follow.
        if (!IsSquare(king) || board.BoardKind[king] != King) continue;
        for (const Ray& ray : tables.Rays[king]) {
            int between = 0;
            // Looks along each of the king's rays past at most one piece. A cannon met first
            // counts as CannonEmptyHead, one behind a single piece as CannonScreened, and two
            // other pieces in between end the look. The break means a second cannon behind the
            // first adds nothing on that ray.
            for (int i = 0; i < ray.Length && between < 2; ++i) {
                const int t = ray.Squares[i];
                if (board.BoardKind[t] == Empty) continue;
                if (board.BoardKind[t] == Cannon && board.BoardColor[t] == side) {
                    sink.Add(side, between == 0 ? CannonEmptyHead : CannonScreened, 1);
                    break;
                }
                ++between;
            }
        }
    }
}

struct FeatureSink {
    EvalFeatures Features{};
    std::vector<PlaceTerm>* Places = nullptr;
    int Late = 0;
    void Add(int side, int feature, int amount) {
        // Holds side 0's amount less side 1's: two horses against one leave 1, and equal material
        // leaves 0.
        Features[feature] += side == 0 ? amount : -amount;
    }
    void Place(int side, int kind, int cell) {
        if (!Places) return;
        const auto sign = static_cast<std::int8_t>(side == 0 ? 1 : -1);
        Places->push_back({static_cast<i16>(kind * PlaceCells + cell), sign});
        // Each piece gives a second entry for its late weight, offset by LatePlaceBase. That entry
        // counts only in proportion to the lateness, which ExtractPlaces returns for this purpose.
        Places->push_back({static_cast<i16>(LatePlaceBase + kind * PlaceCells + cell), sign});
    }
    void Lateness(int lateness) { Late = lateness; }
};

struct ScoreSink {
    const EvalWeights& Weights;
    int Score = 0; // for side code 0
    void Add(int side, int feature, int amount) {
        const int v = Weights.Terms[feature] * amount;
        Score += side == 0 ? v : -v;
    }
    // Late place values are summed unscaled, since the lateness is not yet known while the pieces
    // are walked.
    int LateSum = 0;
    void Place(int side, int kind, int cell) {
        const int v = Weights.Place[kind][cell];
        const int late = Weights.LatePlace[kind][cell];
        Score += side == 0 ? v : -v;
        LateSum += side == 0 ? late : -late;
    }
    // Comes after every Place.
    void Lateness(int lateness) { Score += LateSum * lateness / LateScale; }
};

} // namespace

EvalFeatures ExtractFeatures(const Position& board) {
    FeatureSink sink;
    WalkTerms(board, sink);
    return sink.Features;
}

// Appends to `out` without emptying it, so the caller clears it between positions when it wants
// them apart.
int ExtractPlaces(const Position& board, std::vector<PlaceTerm>& out) {
    FeatureSink sink;
    sink.Places = &out;
    WalkTerms(board, sink);
    return sink.Late;
}

int EvaluateStrong(const Game& game, const EvalWeights& weights) {
    ScoreSink sink{weights};
    WalkTerms(game, sink);
    // Mover is added after the sign is turned, so it goes to whichever side is to move: a score of
    // 40 with side 1 to move gives -40 + Mover.
    return (game.SideToMove == 1 ? -sink.Score : sink.Score) + weights.Mover;
}

} // namespace xq
