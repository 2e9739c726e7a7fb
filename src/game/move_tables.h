#pragma once
// Destination tables of every piece type from every square, built once and
// shared read-only by every game in the process.
#include "game/types.h"

#include <array>

namespace xq {

// Piece types index the tables: the kind, except that a soldier of side code 1
// (moving up the board) is type 7.
inline constexpr int PieceTypes = 8;
inline constexpr int UpSoldier = 7;
constexpr int PieceType(i16 side, i16 kind) {
    return kind == Soldier && side == 1 ? UpSoldier : kind;
}

using SquareTable = std::array<std::array<std::array<i16, SquareCount>, SquareCount>, PieceTypes>;

// Lines from a square towards the four edges in the order left, right, up, down.
inline constexpr int Left = 0, Right = 1, Up = 2, Down = 3;
struct Ray {
    std::array<i16, 9> Squares;
    i16 Length;
};

// A square from which a horse attacks a given square, with the leg square
// (next to the attacked square) that must be empty.
struct HorseAttack {
    i16 From;
    i16 Leg;
};

// How a square lies from a king square, as a bit: bit d when it is on the
// king's Ray d, bit OnDiagonal when it is a diagonal neighbour (where the legs
// of the horses that could attack the king stand), no bit otherwise.
inline constexpr int OnDiagonal = 4;
inline constexpr unsigned LineBits = (1u << OnDiagonal) - 1;

struct MoveTables {
    SquareTable NextSquare;
    SquareTable NextRay;
    SquareTable BlockSquare;
    std::array<std::array<Ray, 4>, SquareCount> Rays;
    std::array<std::array<HorseAttack, 8>, SquareCount> HorseAttacks;
    std::array<i16, SquareCount> HorseAttackCount;
    // [king][square]: the bit of how square lies from king.
    std::array<std::array<std::uint8_t, SquareCount>, SquareCount> Relation;
};

// The tables, built on first use in a thread-safe way.
const MoveTables& PrepareTables();

} // namespace xq
