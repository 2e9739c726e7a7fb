#pragma once
// Basic vocabulary of the board: squares, side codes, piece kinds.
#include <cstdint>

namespace xq {

using i16 = std::int16_t;
using i32 = std::int32_t;

inline constexpr int SquareCount = 90;
inline constexpr int Columns = 9;
inline constexpr int Rows = 10;

// Side codes. Red moves first; 8 marks an empty square.
inline constexpr i16 Black = 0;
inline constexpr i16 Red = 1;
inline constexpr i16 NoSide = 8;

// Piece kinds.
inline constexpr i16 Soldier = 0;
inline constexpr i16 Advisor = 1;
inline constexpr i16 Elephant = 2;
inline constexpr i16 Horse = 3;
inline constexpr i16 Cannon = 4;
inline constexpr i16 Chariot = 5;
inline constexpr i16 King = 6;
inline constexpr i16 Empty = 8;

constexpr int RowOf(int square) {
    return square / Columns;
}
constexpr int ColumnOf(int square) {
    return square % Columns;
}
constexpr int SquareAt(int row, int column) {
    return row * Columns + column;
}
constexpr bool OnBoard(int row, int column) {
    return row >= 0 && row < Rows && column >= 0 && column < Columns;
}
constexpr bool IsSquare(int square) {
    return square >= 0 && square < SquareCount;
}

// One move on the board: the square it leaves and the square it reaches. The
// generator, the searches, the thinkers, the records, the network messages and
// the window all pass moves as this (or as a type built on it); -1 marks "no
// move".
struct BoardMove {
    i16 From = -1;
    i16 To = -1;
    constexpr bool IsMove() const { return From >= 0 && To >= 0; }
    friend bool operator==(const BoardMove&, const BoardMove&) = default;
};

// The move between two squares given as ints (both 0..89).
constexpr BoardMove MoveBetween(int from, int to) {
    return BoardMove{static_cast<i16>(from), static_cast<i16>(to)};
}

} // namespace xq
