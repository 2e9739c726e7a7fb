#include "records/move_text.h"

#include "records_test_util.h"

namespace xq {
namespace {

using testing::GameAt;
using testing::StartFenText;
using testing::Utf8;

struct DescribeCase {
    std::string_view Fen;
    bool Turned; // shown with Black at the bottom
    int From;
    int To;
    std::string_view Text;
};

std::string Describe(std::string_view fen, bool turned, int from, int to) {
    auto game = GameAt(fen);
    if (turned) game->RotateBoard();
    game->FindKings();
    return Utf8(DescribeMove(*game, turned ? 89 - from : from, turned ? 89 - to : to));
}

TEST(DescribeMove, ReadsEitherSideFromItsOwnRightWhicheverSideIsAtTheBottom) {
    // Squares are given as on the board with Red at the bottom; Turned shows
    // the same move on the board turned over, which must read the same.
    const DescribeCase cases[] = {
        {StartFenText, false, 64, 67, "炮八平五"},
        {StartFenText, true, 64, 67, "炮八平五"},
        {StartFenText, false, 1, 20, "马2进3"},
        {StartFenText, true, 1, 20, "马2进3"},
        {StartFenText, false, 19, 28, "炮2进1"},
        {StartFenText, true, 19, 28, "炮2进1"},
        {StartFenText, false, 19, 10, "炮2退1"},
        {StartFenText, true, 19, 10, "炮2退1"},
        {StartFenText, false, 88, 69, "马二进三"},
        {StartFenText, true, 88, 69, "马二进三"},
        {StartFenText, false, 89, 80, "车一进一"},
        {StartFenText, true, 89, 80, "车一进一"},
        {StartFenText, false, 58, 49, "兵五进一"},
        {StartFenText, true, 58, 49, "兵五进一"},
        {StartFenText, false, 31, 40, "兵5进1"},
        {StartFenText, true, 31, 40, "兵5进1"},
        // Both elephants read 相, both advisors 士, both kings 将.
        {StartFenText, false, 2, 22, "相3进5"},
        {StartFenText, false, 83, 67, "相七进五"},
        {StartFenText, false, 3, 13, "士4进5"},
        {StartFenText, false, 84, 76, "士六进五"},
        {StartFenText, true, 84, 76, "士六进五"},
        // A king's step ends in 一 / 1; sideways in the target column.
        {"4k4/9/9/9/9/9/9/9/9/3K5 w", false, 84, 75, "将六进一"},
        {"4k4/9/9/9/9/9/9/9/3K5/9 w", false, 75, 84, "将六退一"},
        {"4k4/9/9/9/9/9/9/9/9/3K5 w", true, 84, 85, "将六平五"},
        {"4k4/9/9/9/9/9/9/9/9/3K5 b", false, 4, 13, "将5进1"},
        {"4k4/9/9/9/9/9/9/9/9/3K5 b", true, 4, 13, "将5进1"},
        {"3k5/9/9/9/9/9/9/9/9/4K4 b", false, 3, 4, "将4平5"},
        // Soldiers across the river move sideways.
        {"4k4/9/9/9/4P4/9/9/9/9/3K5 w", false, 40, 41, "兵五平四"},
        {"4k4/9/9/9/4P4/9/9/9/9/3K5 w", true, 40, 41, "兵五平四"},
    };
    for (const DescribeCase& c : cases)
        EXPECT_EQ(Describe(c.Fen, c.Turned, c.From, c.To), c.Text)
            << c.Fen << (c.Turned ? " turned " : " ") << c.From << "-" << c.To;
}

TEST(DescribeMove, NamesFrontAndRearPiecesButNeverAdvisorsOrElephants) {
    const DescribeCase cases[] = {
        // Two Red chariots in column 0, rows 5 and 9.
        {"4k4/9/9/9/9/R8/9/9/9/R3K4 w", false, 45, 18, "前车进三"},
        {"4k4/9/9/9/9/R8/9/9/9/R3K4 w", false, 81, 63, "后车进二"},
        {"4k4/9/9/9/9/R8/9/9/9/R3K4 w", true, 45, 18, "前车进三"},
        {"4k4/9/9/9/9/R8/9/9/9/R3K4 w", true, 81, 63, "后车进二"},
        // Black's front piece is its lower one.
        {"4k4/9/1c7/9/1c7/9/9/9/9/4K4 b", false, 37, 46, "前炮进1"},
        {"4k4/9/1c7/9/1c7/9/9/9/9/4K4 b", false, 19, 28, "后炮进1"},
        {"4k4/9/1c7/9/1c7/9/9/9/9/4K4 b", true, 37, 46, "前炮进1"},
        {"4k4/9/1n7/9/1n7/9/9/9/9/4K4 b", false, 19, 2, "后马退3"},
        // Three soldiers in a column: the front one and two rear ones.
        {"4k4/9/4P4/4P4/4P4/9/9/9/9/3K5 w", false, 22, 23, "前兵平四"},
        {"4k4/9/4P4/4P4/4P4/9/9/9/9/3K5 w", false, 31, 32, "后兵平四"},
        {"4k4/9/4P4/4P4/4P4/9/9/9/9/3K5 w", false, 40, 41, "后兵平四"},
        {"3k5/9/9/9/9/4p4/4p4/4p4/9/4K4 b", false, 67, 76, "前兵进1"},
        {"3k5/9/9/9/9/4p4/4p4/4p4/9/4K4 b", false, 49, 48, "后兵平4"},
        // Advisors sharing a column keep their column number.
        {"4k4/9/9/9/9/9/9/3A5/9/3AK4 w", false, 84, 76, "士六进五"},
        {"4k4/9/9/9/9/9/9/3A5/9/3AK4 w", false, 66, 76, "士六退五"},
        {"4k4/9/9/9/9/9/9/3A5/9/3AK4 w", true, 66, 76, "士六退五"},
        // Elephants sharing a column likewise.
        {"4k4/9/9/9/9/2B6/9/9/9/2B1K4 w", false, 83, 63, "相七进九"},
        {"4k4/9/9/9/9/2B6/9/9/9/2B1K4 w", false, 47, 63, "相七退九"},
    };
    for (const DescribeCase& c : cases)
        EXPECT_EQ(Describe(c.Fen, c.Turned, c.From, c.To), c.Text)
            << c.Fen << (c.Turned ? " turned " : " ") << c.From << "-" << c.To;
}

TEST(DescribeMove, NothingForAnEmptySquareOrASquareOffTheBoard) {
    auto game = GameAt(StartFenText);
    EXPECT_EQ(DescribeMove(*game, 40, 49), "");
    EXPECT_EQ(DescribeMove(*game, -1, 49), "");
    EXPECT_EQ(DescribeMove(*game, 64, 90), "");
}

} // namespace
} // namespace xq
