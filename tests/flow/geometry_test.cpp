/*
 * Checks the pure arithmetic behind the board and the clocks: pixel to square with clamping, the
 * place of a piece, the grid measures at design size, and seconds to clock text.
 */
#include "flow/board_geometry.h"
#include "flow/clocks.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

TEST(BoardGeometry, PixelToSquareClampsAtTheEdges) {
    const BoardCells cells = CellsFor(BoardImageWidth, BoardImageHeight);
    ASSERT_EQ(cells.SquareWidth, 54);
    ASSERT_EQ(cells.SquareHeight, 53);
    struct Case {
        int x, y, square;
    };
    // Rows begin at y = 25. For (54, 78) the column is 54 / 54 = 1 and the row (78 - 25) / 53 = 1,
    // so the square is 1 * 9 + 1 = 10.
    const Case cases[] = {
        {0, 0, 0},   {-5, -30, 0}, {486, 0, 8},    {0, 588, 81},  {486, 588, 89},
        {53, 77, 0}, {54, 78, 10}, {600, 300, 53}, {27, 560, 81}, {200, 24, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelToSquare(c.x, c.y, cells), c.square) << c.x << "," << c.y;
}

TEST(BoardGeometry, PiecePlacesAndGridAtDesignSize) {
    const BoardCells cells = CellsFor(BoardImageWidth, BoardImageHeight);
    EXPECT_EQ(PiecePlace(0, cells).X, -1);
    EXPECT_EQ(PiecePlace(0, cells).Y, 25);
    // Square 89 is column 8, row 9: 8 * 54 - 1 = 431 and 9 * 53 + 25 = 502.
    EXPECT_EQ(PiecePlace(89, cells).X, 431);
    EXPECT_EQ(PiecePlace(89, cells).Y, 502);
    const BoardGrid g = GridFor(BoardImageWidth, BoardImageHeight);
    EXPECT_EQ(g.ColumnSpacing, 55);
    EXPECT_EQ(g.ColumnRest, 7);
    EXPECT_EQ(g.RowSpacing, 54);
    EXPECT_EQ(g.RowRest, 3);
    EXPECT_EQ(g.ArmX, 11);
    EXPECT_EQ(g.ArmY, 10);
    EXPECT_EQ(g.OffsetX, 4);
    EXPECT_EQ(g.OffsetY, 4);
}

TEST(BoardGeometry, ClockText) {
    EXPECT_EQ(ClockText(0), "0:   00:   00");
    EXPECT_EQ(ClockText(75), "0:   01:   15");
    EXPECT_EQ(ClockText(3725), "1:   02:   05");
    EXPECT_EQ(ClockText(36000), "10:   00:   00");
}

} // namespace
} // namespace xq
