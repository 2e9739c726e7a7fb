#include "records/move_code.h"

#include "records_test_util.h"

#include <array>
#include <vector>

namespace xq {
namespace {

using testing::GameAt;
using testing::StartFenText;
using testing::Utf8;

struct DecodeCase {
    std::string_view Fen;
    std::string_view Code;
    std::string_view Text;
    int From;
    int To;
};

struct Decoded {
    bool Ok;
    MoveSquares Squares;
    std::string Text;
};

Decoded Decode(Game& game, std::string_view code) {
    Decoded d{};
    std::string text;
    d.Ok = DecodeMove(game, code, d.Squares, text);
    d.Text = Utf8(text);
    return d;
}

// Record 4 after 车四平五, Black to answer.
constexpr std::string_view Record4AfterFirst = "C1bak4/3RR4/4b1n2/9/4c4/4r4/9/9/2r1A4/4KA3 b";

TEST(DecodeMove, ReadsTheWorkedExamplesAndMovesThePieceNamed) {
    const DecodeCase cases[] = {
        // Record 4's position: Red's chariot in its column 4 (board column 5).
        {"C1bak4/3RaR3/4b1n2/9/4c4/4r4/9/9/2r1A4/4KA3 w", "C405", "车四平五", 14, 13},
        {Record4AfterFirst, "m725", "马7退5", 24, 13},
        {Record4AfterFirst, "p523", "炮5退3", 40, 13},
        {"5k3/9/9/9/9/9/9/9/9/4K4 b", "j611", "将6进1", 5, 14},
        {"4k4/9/9/9/9/3N5/9/3N5/9/4K4 w", "QM18", "前马进八", 48, 37},
        {"4k4/4a4/9/9/9/9/9/9/9/3K5 b", "s516", "士5进6", 13, 23},
        {StartFenText, "P805", "炮八平五", 64, 67},
        // Column numbers: Red's 9 is the left edge, Black's 9 the right edge.
        {StartFenText, "C912", "车九进二", 81, 63},
        {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b", "c912", "车9进2", 8, 26},
        // Elephants read 相 for Red and 象 for Black.
        {StartFenText, "X715", "相七进五", 83, 67},
        {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b", "x715", "象7进5", 6, 22},
        // A king's step always ends in 一 / 1; the row still moves by the digit.
        {"4k4/9/9/9/9/9/9/9/9/4K4 w", "J511", "将五进一", 85, 76},
        {"4k4/9/9/9/9/9/9/9/9/4K4 w", "J512", "将五进一", 85, 67},
        {"4k4/9/9/9/9/9/9/9/9/4K4 b", "j511", "将5进1", 4, 13},
        {"4k4/9/9/9/9/9/9/9/9/4K4 w", "J504", "将五平四", 85, 86},
        // Soldiers and horses.
        {StartFenText, "B511", "兵五进一", 58, 49},
        {"4k4/9/9/9/4P4/9/9/9/9/3K5 w", "B504", "兵五平四", 40, 41}, // across the river
        {StartFenText, "M817", "马八进七", 82, 65},
        {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b", "m213", "马2进3", 1, 20},
        // Front and rear: the marker's case does not matter, the letter's does.
        {"4k4/9/1c7/9/1c7/1C7/9/1C7/9/4K4 b", "qp11", "前炮进1", 37, 46},
        {"4k4/9/1c7/9/1c7/1C7/9/1C7/9/4K4 b", "Qp11", "前炮进1", 37, 46},
        {"4k4/9/1c7/9/1c7/1C7/9/1C7/9/4K4 b", "hp11", "后炮进1", 19, 28},
        {"4k4/9/1c7/9/1c7/1C7/9/1C7/9/4K4 w", "QP21", "前炮退一", 46, 55},
        {"4k4/9/1c7/9/1c7/1C7/9/1C7/9/4K4 w", "HP11", "后炮进一", 64, 55},
        // Soldiers: the first column holding two of the side's soldiers.
        {"4k4/9/9/4P4/4P4/9/9/9/9/3K5 w", "QB11", "前兵进一", 31, 22},
        {"4k4/9/9/4P4/4P4/9/9/9/9/3K5 w", "HB01", "后兵平一", 40, 44},
    };
    for (const DecodeCase& c : cases) {
        auto game = GameAt(c.Fen);
        const Position before = *game;
        const Decoded d = Decode(*game, c.Code);
        EXPECT_TRUE(d.Ok) << c.Code;
        EXPECT_EQ(d.Text, c.Text) << c.Code;
        EXPECT_EQ(d.Squares.From(), c.From) << c.Code;
        EXPECT_EQ(d.Squares.To(), c.To) << c.Code;
        EXPECT_TRUE(static_cast<const Position&>(*game) == before) << c.Code << " moved a piece";
    }
}

TEST(DecodeMove, PlainCodeTakesTheUpperOfTwoPiecesOnlyWhenItCanMove) {
    struct Case {
        std::string_view Fen;
        std::string_view Code;
        int From;
        int To;
    } cases[] = {
        // The upper cannon can go: it is chosen.
        {"4k4/9/9/9/9/1C7/9/1C7/9/3K5 w", "P812", 46, 28},
        // A Red soldier blocks it: the lower one makes the move.
        {"4k4/9/9/9/1P7/1C7/9/1C7/9/3K5 w", "P811", 64, 55},
        // The upper one's target lies off the board: the lower one.
        {"4k4/9/1C7/9/9/9/9/1C7/9/3K5 w", "P813", 64, 37},
        // Two advisors in one column, the lower one's step.
        {"4k4/9/9/9/9/9/9/3A5/9/3AK4 w", "S615", 84, 76},
        {"4k4/9/9/9/9/9/9/3A5/9/3AK4 w", "S625", 66, 76},
    };
    for (const Case& c : cases) {
        auto game = GameAt(c.Fen);
        const Decoded d = Decode(*game, c.Code);
        EXPECT_TRUE(d.Ok) << c.Code;
        EXPECT_EQ(d.Squares.From(), c.From) << c.Code;
        EXPECT_EQ(d.Squares.To(), c.To) << c.Code;
    }
}

TEST(DecodeMove, UndecodableCodesDetermineNothingAndStayInside) {
    struct Case {
        std::string_view Code;
        std::string_view Text;
    } cases[] = {
        {"Z123", ""},
        {"", ""},
        {"C", "车"},
        {"C9", "车九"},
        {"CA15", "车进五"},
        {"C4x5", "车四五"},
        {"C0A5", "车五"},
        {"M503", "马五三"},   // a horse never moves sideways
        {"B525", "兵五五"},   // a soldier never retreats
        {"X515", "相五进五"}, // no elephant step of that width
        {"S413", "士四进三"}, // nor advisor
        {"QX11", "前"},
        {"Q", "前"},
        {"HM1", "后马进"},
        {"C812", "车八进二"}, // would leave the board
        {"C205", "车二平五"}, // no chariot in that column
        {"C810", "车八进"},   // zero steps: onto its own square
        {"C808", "车八平八"}, // sideways onto its own file
        {"QM11", "前马进一"}, // no horse at all on this board
        {"QB11", "前兵进一"}, // no two soldiers in any column
        {std::string_view("C\xff"
                          "15",
                          4),
         "车进五"},
    };
    auto game = GameAt("4k4/9/9/9/9/9/9/9/9/4K4 w");
    game->Put(49, Red, Soldier);
    game->Put(10, Red, Chariot);
    for (const Case& c : cases) {
        MoveSquares squares{7, 7, 7, 7};
        std::string text;
        EXPECT_FALSE(DecodeMove(*game, c.Code, squares, text)) << c.Code;
        EXPECT_EQ(Utf8(text), c.Text) << c.Code;
        EXPECT_EQ(squares.toRow, 7) << c.Code;
        EXPECT_EQ(squares.toColumn, 7) << c.Code;
    }
}

TEST(DecodeMove, OnlyTheFirstFourCharactersCount) {
    auto game = GameAt(StartFenText);
    const Decoded d = Decode(*game, "P805T000m725");
    EXPECT_TRUE(d.Ok);
    EXPECT_EQ(d.Text, "炮八平五");
}

TEST(ChineseNumeral, NamesOneToNineAndNothingElse) {
    const std::array<std::string_view, 9> names{"一", "二", "三", "四", "五",
                                                "六", "七", "八", "九"};
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(Utf8(ChineseNumeral(n)), names[n - 1]);
    for (int n : {-1, 0, 10, 100}) EXPECT_EQ(ChineseNumeral(n), "");
}

TEST(FindBookMove, MatchesAChoiceAndMovesTheCursorPastIt) {
    auto game = GameAt(Record4AfterFirst);
    const std::string_view record = testing::Record4;
    const std::vector<i32> positions{103, 119, 135};

    i32 cursor = 95;
    EXPECT_TRUE(FindBookMove(*game, 40, 13, record, cursor, 3, positions)); // 炮5退3
    EXPECT_EQ(cursor, 123);
    cursor = 95;
    EXPECT_TRUE(FindBookMove(*game, 4, 5, record, cursor, 3, positions)); // 将5平6
    EXPECT_EQ(cursor, 139);
    cursor = 95;
    EXPECT_TRUE(FindBookMove(*game, 24, 13, record, cursor, 3, positions)); // 马7退5
    EXPECT_EQ(cursor, 107);

    // Not a choice, or a choice outside the count: the cursor stays.
    cursor = 95;
    EXPECT_FALSE(FindBookMove(*game, 24, 33, record, cursor, 3, positions));
    EXPECT_FALSE(FindBookMove(*game, 4, 5, record, cursor, 2, positions));
    EXPECT_FALSE(FindBookMove(*game, 24, 13, record, cursor, 0, positions));
    // Places beyond the record, or more candidates than places, read nothing.
    const std::vector<i32> wild{-5, 0, 144, 5000};
    EXPECT_FALSE(FindBookMove(*game, 24, 13, record, cursor, 10, wild));
    EXPECT_EQ(cursor, 95);
}

} // namespace
} // namespace xq
