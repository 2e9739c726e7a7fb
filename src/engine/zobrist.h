#pragma once
// Zobrist keys of positions for the transposition table and for spotting
// repeated positions: one random 64-bit number per side, kind and square, and
// one for the side to move, xored together.
#include "game/position.h"

#include <array>
#include <cstdint>

namespace xq {

struct ZobristKeys {
    // [side][kind][square] for side codes 0 and 1 and kinds Soldier..King.
    std::array<std::array<std::array<std::uint64_t, SquareCount>, 7>, 2> Piece;
    std::uint64_t SideToMove; // xored in when side code 1 is to move
};

// The keys, fixed at compile time, shared read-only.
const ZobristKeys& Zobrist();

// The key of a position computed from scratch.
std::uint64_t PositionKey(const Position& board, i16 sideToMove);

// The change of key made by moving the piece on from to to in `board` (before
// the move is made), including the change of side to move.
std::uint64_t MoveKeyChange(const Position& board, int from, int to);

// The key of the soldiers, advisors and elephants of both sides (the
// structure that chooses the stronger search's correction of its evaluation),
// and its change by the move from-to, before the move is made.
std::uint64_t StructureKey(const Position& board);
std::uint64_t StructureKeyChange(const Position& board, int from, int to);

} // namespace xq
