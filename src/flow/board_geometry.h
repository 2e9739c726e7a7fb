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

// The board turned for the viewer (Black's half at the bottom of the picture
// when Red's is at the bottom of the position): every square shows in its
// opposite's place.
inline constexpr int BoardSquares = 90;
constexpr int ShownSquare(int square, bool turned) {
    return turned ? BoardSquares - 1 - square : square;
}
// A point of the turned picture as the point of the upright picture that lies
// in the same square, so that the form's hit test finds the square shown there.
Point UprightPoint(int x, int y, BoardCells cells);
// The centre of a square's cell on the upright picture.
Point CellCentre(int square, BoardCells cells);

} // namespace xq
