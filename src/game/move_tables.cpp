#include "game/move_tables.h"

#include "game/position.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace xq {

namespace {

struct Step {
    int Row;
    int Column;
};

// Horse steps and, for each, the leg next to the horse's square.
constexpr std::array<Step, 8> HorseSteps{
    {{-1, 2}, {-1, -2}, {-2, 1}, {-2, -1}, {1, -2}, {1, 2}, {2, -1}, {2, 1}}};
constexpr std::array<Step, 8> HorseLegs{
    {{0, 1}, {0, -1}, {-1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, 0}, {1, 0}}};
// Seen from an attacked king, the leg of a horse in each of the same eight places.
constexpr std::array<Step, 8> AttackLegs{
    {{-1, 1}, {-1, -1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 1}, {1, -1}, {1, 1}}};
constexpr std::array<Step, 4> LineSteps{{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};
constexpr std::array<Step, 4> DiagonalSteps{{{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}};
constexpr std::array<Step, 4> ElephantSteps{{{-2, -2}, {-2, 2}, {2, -2}, {2, 2}}};

// One direction of a piece: its destinations nearest first, and for elephants
// and horses the block square of each.
struct Direction {
    std::vector<int> Squares;
    std::vector<int> Blocks;
};

int Offset(int from, Step s) {
    const int r = RowOf(from) + s.Row;
    const int c = ColumnOf(from) + s.Column;
    return OnBoard(r, c) ? SquareAt(r, c) : -1;
}

std::vector<Direction> Directions(int type, int from) {
    std::vector<Direction> dirs;
    const int half = HalfOf(from);
    auto oneStep = [&](const auto& steps, auto allowed) {
        for (Step s : steps) {
            Direction d;
            const int to = Offset(from, s);
            if (to >= 0 && allowed(to)) d.Squares.push_back(to);
            dirs.push_back(d);
        }
    };
    switch (type) {
    case Chariot:
    case Cannon:
        for (Step s : LineSteps) {
            Direction d;
            for (int to = Offset(from, s); to >= 0; to = Offset(to, s)) d.Squares.push_back(to);
            dirs.push_back(d);
        }
        break;
    case King:
        if (Contains(PalaceSquares[half], from))
            oneStep(LineSteps, [&](int to) { return Contains(PalaceSquares[half], to); });
        break;
    case Advisor:
        if (Contains(AdvisorSquares[half], from))
            oneStep(DiagonalSteps, [&](int to) { return Contains(AdvisorSquares[half], to); });
        break;
    case Elephant:
        if (Contains(ElephantSquares[half], from)) {
            for (Step s : ElephantSteps) {
                Direction d;
                const int to = Offset(from, s);
                if (to >= 0 && Contains(ElephantSquares[half], to)) {
                    d.Squares.push_back(to);
                    d.Blocks.push_back(Offset(from, {s.Row / 2, s.Column / 2}));
                }
                dirs.push_back(d);
            }
        }
        break;
    case Horse:
        for (std::size_t i = 0; i < HorseSteps.size(); ++i) {
            Direction d;
            const int to = Offset(from, HorseSteps[i]);
            if (to >= 0) {
                d.Squares.push_back(to);
                d.Blocks.push_back(Offset(from, HorseLegs[i]));
            }
            dirs.push_back(d);
        }
        break;
    case Soldier: // side code 0, moving down
    case UpSoldier: {
        const bool down = type == Soldier;
        const Step forward = down ? Step{1, 0} : Step{-1, 0};
        const bool crossed = down ? RowOf(from) >= 5 : RowOf(from) <= 4;
        if (crossed) {
            oneStep(std::array<Step, 3>{{{0, -1}, {0, 1}, forward}}, [](int) { return true; });
        } else if (Contains(SoldierSquares[down ? 0 : 1], from)) {
            oneStep(std::array<Step, 1>{forward}, [](int) { return true; });
        }
        break;
    }
    default:
        break;
    }
    return dirs;
}

void Build(MoveTables& t) {
    for (auto* table : {&t.NextSquare, &t.NextRay, &t.BlockSquare})
        for (auto& byFrom : *table)
            for (auto& row : byFrom) row.fill(-1);

    for (int type = 0; type < PieceTypes; ++type) {
        for (int from = 0; from < SquareCount; ++from) {
            std::vector<Direction> dirs = Directions(type, from);
            dirs.erase(std::remove_if(dirs.begin(), dirs.end(),
                                      [](const Direction& d) { return d.Squares.empty(); }),
                       dirs.end());
            auto& next = t.NextSquare[type][from];
            auto& ray = t.NextRay[type][from];
            auto& block = t.BlockSquare[type][from];
            int previous = from;
            for (std::size_t k = 0; k < dirs.size(); ++k) {
                const int nextDirFirst = k + 1 < dirs.size() ? dirs[k + 1].Squares.front() : -1;
                for (std::size_t i = 0; i < dirs[k].Squares.size(); ++i) {
                    const int to = dirs[k].Squares[i];
                    next[previous] = static_cast<i16>(to);
                    ray[to] = static_cast<i16>(nextDirFirst);
                    if (i < dirs[k].Blocks.size()) block[to] = static_cast<i16>(dirs[k].Blocks[i]);
                    previous = to;
                }
            }
            if (!dirs.empty()) next[previous] = -1;
        }
    }

    for (int s = 0; s < SquareCount; ++s) {
        for (int dir = 0; dir < 4; ++dir) {
            Ray& r = t.Rays[s][dir];
            r.Squares.fill(-1);
            r.Length = 0;
            for (int to = Offset(s, LineSteps[dir]); to >= 0; to = Offset(to, LineSteps[dir]))
                r.Squares[r.Length++] = static_cast<i16>(to);
        }
        i16 count = 0;
        for (std::size_t i = 0; i < HorseSteps.size(); ++i) {
            const int from = Offset(s, HorseSteps[i]);
            if (from < 0) continue;
            t.HorseAttacks[s][count++] = {static_cast<i16>(from),
                                          static_cast<i16>(Offset(s, AttackLegs[i]))};
        }
        t.HorseAttackCount[s] = count;
        t.Relation[s].fill(0);
        for (int dir = 0; dir < 4; ++dir)
            for (int i = 0; i < t.Rays[s][dir].Length; ++i)
                t.Relation[s][t.Rays[s][dir].Squares[i]] = static_cast<std::uint8_t>(1u << dir);
        for (Step d : DiagonalSteps)
            if (const int leg = Offset(s, d); leg >= 0) t.Relation[s][leg] = 1u << OnDiagonal;
    }
}

} // namespace

const MoveTables& PrepareTables() {
    static const std::unique_ptr<const MoveTables> tables = [] {
        auto t = std::make_unique<MoveTables>();
        Build(*t);
        return t;
    }();
    return *tables;
}

} // namespace xq
