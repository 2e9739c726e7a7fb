#pragma once
// Where things are on the board picture: cells for pieces and the mouse, and
// the grid of lines, both from the picture's size.
namespace xq {

inline constexpr int BoardImageWidth = 487;
inline constexpr int BoardImageHeight = 589;
inline constexpr int BoardMarginX = 20;
inline constexpr int BoardMarginY = 50;
inline constexpr int PieceSize = 54;

struct BoardCells {
    int SquareWidth;
    int SquareHeight;
};

constexpr BoardCells CellsFor(int width, int height) {
    return {width / 9, (height - BoardMarginY) / 10};
}

// Every point maps to some square: the row and column are clamped.
int PixelToSquare(int x, int y, BoardCells cells);

// Top-left corner of the piece picture of a square.
struct Point {
    int X;
    int Y;
};
Point PiecePlace(int square, BoardCells cells);

// The grid of lines.
struct BoardGrid {
    int ColumnSpacing, ColumnRest, RowSpacing, RowRest;
    int ArmX, ArmY, OffsetX, OffsetY;
    Point At(int file, int rank) const {
        return {BoardMarginX + file * ColumnSpacing, BoardMarginY + rank * RowSpacing};
    }
};
BoardGrid GridFor(int width, int height);

} // namespace xq
