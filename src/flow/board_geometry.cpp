#include "flow/board_geometry.h"

#include <algorithm>

namespace xq {

int PixelToSquare(int x, int y, BoardCells cells) {
    const int column = std::clamp(x / std::max(1, cells.SquareWidth), 0, 8);
    const int row = std::clamp((y - BoardMarginY / 2) / std::max(1, cells.SquareHeight), 0, 9);
    return row * 9 + column;
}

Point PiecePlace(int square, BoardCells cells) {
    return {(square % 9) * cells.SquareWidth - 1,
            (square / 9) * cells.SquareHeight + BoardMarginY / 2};
}

Point UprightPoint(int x, int y, BoardCells cells) {
    // Cells run [c * w, (c + 1) * w) across and [m + r * h, m + (r + 1) * h)
    // down from m = BoardMarginY / 2: mirroring inside those bands keeps every
    // point in the opposite cell, the clamped margins included.
    return {9 * cells.SquareWidth - 1 - x, BoardMarginY + 10 * cells.SquareHeight - 1 - y};
}

Point CellCentre(int square, BoardCells cells) {
    return {(square % 9) * cells.SquareWidth + cells.SquareWidth / 2,
            BoardMarginY / 2 + (square / 9) * cells.SquareHeight + cells.SquareHeight / 2};
}

BoardGrid GridFor(int width, int height) {
    BoardGrid g{};
    g.ColumnSpacing = (width - 2 * BoardMarginX) / 8;
    g.ColumnRest = (width - 2 * BoardMarginX) % 8;
    g.RowSpacing = (height - 2 * BoardMarginY) / 9;
    g.RowRest = (height - 2 * BoardMarginY) % 9;
    g.ArmX = g.ColumnSpacing / 5;
    g.ArmY = g.RowSpacing / 5;
    g.OffsetX = g.ColumnSpacing / 12;
    g.OffsetY = g.RowSpacing / 12;
    return g;
}

} // namespace xq
