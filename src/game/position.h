#pragma once
// The position on the board: who stands where, the two king squares and the
// piece counters, with the text form used by records, books and the network.
#include "game/types.h"

#include <array>
#include <string>
#include <string_view>

namespace xq {

// Set-up palette codes name a piece that is not on the board yet:
// -1 - kind for Black, -101 - kind for Red.
constexpr int PaletteCode(i16 side, i16 kind) {
    return side == Red ? -101 - kind : -1 - kind;
}

// Square tables of the two halves; index 0 is the top half (side code 0 in the
// engine's frame), index 1 the bottom half.
inline constexpr std::array<std::array<i16, 9>, 2> PalaceSquares{
    {{3, 4, 5, 12, 13, 14, 21, 22, 23}, {66, 67, 68, 75, 76, 77, 84, 85, 86}}};
inline constexpr std::array<std::array<i16, 5>, 2> AdvisorSquares{
    {{3, 5, 13, 21, 23}, {66, 68, 76, 84, 86}}};
inline constexpr std::array<std::array<i16, 7>, 2> ElephantSquares{
    {{2, 6, 18, 22, 26, 38, 42}, {47, 51, 63, 67, 71, 83, 87}}};
inline constexpr std::array<std::array<i16, 10>, 2> SoldierSquares{
    {{27, 29, 31, 33, 35, 36, 38, 40, 42, 44}, {45, 47, 49, 51, 53, 54, 56, 58, 60, 62}}};

template <std::size_t N> constexpr bool Contains(const std::array<i16, N>& squares, int square) {
    for (i16 s : squares)
        if (s == square) return true;
    return false;
}

// The start position with Red at the bottom.
inline constexpr std::string_view StartBoardText =
    "EFGHIHGFENNNNNNNNNNJNNNNNJNKNKNKNKNKNNNNNNNNNNNNNNNNNN7N7N7N7N7N6NNNNN6NNNNNNNNNN123454321";

// The character of a (side, kind) in BoardText; 'N' for an empty square.
char PieceChar(i16 side, i16 kind);
// The (side, kind) of a BoardText character; false for a character that is none of the fifteen.
bool CharPiece(char c, i16& side, i16& kind);

struct Position {
    std::array<i16, SquareCount> BoardColor;
    std::array<i16, SquareCount> BoardKind;
    std::array<i16, 2> KingSquare{4, 85};
    std::array<i16, 14> PieceCounts{};

    Position() { ClearBoard(); }

    void ClearBoard();
    void ClearTopHalf();
    void SetTopHalf(bool redOnTop);
    void SetBottomHalf(i16 side);
    void RotateBoard();
    void SwapColors();
    void FindKings();
    i16 BottomSide() const;
    void CountPieces();
    bool CanStandOn(int piece, int destination) const;
    std::string BoardToText() const;
    // Writes the first 90 characters into the board. A text shorter than 90
    // characters changes nothing and gives false.
    bool TextToBoard(std::string_view text);

    bool IsEmpty(int square) const { return BoardKind[square] == Empty; }
    void Put(int square, i16 side, i16 kind) {
        BoardColor[square] = side;
        BoardKind[square] = kind;
    }
    void Clear(int square) { Put(square, NoSide, Empty); }
    // Moves whatever stands on from to to, replacing what was there.
    void MovePiece(int from, int to) {
        Put(to, BoardColor[from], BoardKind[from]);
        Clear(from);
    }

    friend bool operator==(const Position&, const Position&) = default;
};

// The side code of a half: 0 for squares 0..44, 1 for 45..89.
constexpr int HalfOf(int square) {
    return square >= 45 ? 1 : 0;
}

} // namespace xq
