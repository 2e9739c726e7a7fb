/*
 * Pins the evaluation to exact numbers: single piece values by side, kind and square, then whole
 * positions, whose score must change sign with SideToMove alone, so retuning a table value means
 * updating these expectations.
 */
#include "engine/evaluate.h"

#include "test_util.h"

namespace xq {
namespace {

TEST(Evaluate, StartPositionIsBalancedForEitherSide) {
    auto game = testing::GameFromFen(StartFen);
    game->SideToMove = 0;
    EXPECT_EQ(Evaluate(*game), 0);
    game->SideToMove = 1;
    EXPECT_EQ(Evaluate(*game), 0);
}

TEST(Evaluate, TableValuesAndMirroring) {
    struct Case {
        i16 side, kind;
        int square;
        i16 value;
    };
    // The side 1 squares are side 0 squares with the row flipped and the column kept: 37 (row 4,
    // column 1) pairs with 46 (row 5, column 1), both 94. Zeros mark squares where that piece
    // cannot stand.
    const Case cases[] = {
        {0, Soldier, 29, 12},  {0, Soldier, 31, 15},  {0, Soldier, 85, 14}, {0, Soldier, 0, 0},
        {1, Soldier, 56, 12},  {1, Soldier, 4, 14},   {0, Advisor, 13, 22}, {1, Advisor, 76, 22},
        {0, Elephant, 22, 28}, {1, Elephant, 67, 28}, {0, King, 4, 35},     {1, King, 85, 35},
        {0, Horse, 13, 20},    {1, Horse, 76, 20},    {0, Cannon, 22, 55},  {0, Chariot, 0, 89},
        {0, Chariot, 37, 94},  {1, Chariot, 46, 94},  {0, Advisor, 4, 0},   {0, Elephant, 47, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PieceValue(c.side, c.kind, c.square), c.value)
            << "side " << c.side << " kind " << c.kind << " square " << c.square;
}

TEST(Evaluate, MaterialFromTheSideToMove) {
    // Black (top, code 0) is a chariot up: 90 on row 4 column 4.
    auto game = testing::GameFromFen("4k4/9/9/9/4r4/9/9/9/9/4K4 b");
    // The kings, 35 each on squares 4 and 85, cancel out, leaving the chariot's 90.
    EXPECT_EQ(Evaluate(*game), 90);
    game->SideToMove = 1;
    EXPECT_EQ(Evaluate(*game), -90);
}

} // namespace
} // namespace xq
