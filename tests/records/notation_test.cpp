// Moves written and read in the three notations of record files.
#include "game/fen.h"
#include "records/move_notation.h"
#include "records_test_util.h"

#include <gtest/gtest.h>

#include <vector>

namespace xq {
namespace {

using testing::GameAt;

// Checks that a legal move can be written as Chinese text, ICCS squares and WXF, and read back
// from each. One table of positions drives both directions: WriteMove must give the three exact
// strings, and ReadMove must turn those and the extra spellings into the same pair of squares. The
// Iccs field is also the expected answer, because Square parses the two squares out of it, so a
// wrong entry there upsets every check on its row. The last two tests cover telling notations
// apart by form alone and the errors for texts that fit no move.
struct NotationCase {
    std::string_view What;
    std::string_view Fen; // Red at the bottom; the side to move makes the move
    std::string_view Iccs;
    std::string_view Chinese;
    std::string_view Wxf;
    std::vector<std::string_view> AlsoRead; // other spellings of the same move
};

// Built on the first call and shared by both table tests. Each side counts columns from its own
// right: file h is column 2 for Red, so H2-E2 is 炮二平五, but column 8 for Black, so H9-G7 is 马８进７.
// Black's digits are written full-width, while plain ones must also be read.
const std::vector<NotationCase>& Cases() {
    static const std::vector<NotationCase> cases{
        {"cannon",
         StartFen,
         "H2-E2",
         "炮二平五",
         "C2.5",
         {"h2e2", "砲二平五", "炮2平5", "c2.5", "C2=5"}},
        {"horse", StartFen, "B0-C2", "马八进七", "H8+7", {"馬八進七", "傌八进七", "N8+7"}},
        {"elephant", StartFen, "G0-E2", "相三进五", "E3+5", {"象三进五", "B3+5"}},
        {"advisor", StartFen, "F0-E1", "仕四进五", "A4+5", {"士四进五", "a4+5"}},
        {"king", StartFen, "E0-E1", "帅五进一", "K5+1", {"帥五進一", "将五进一", "G5+1"}},
        {"chariot", StartFen, "A0-A1", "车九进一", "R9+1", {"車九進一", "俥九进一", "R9+1+"}},
        {"pawn", StartFen, "C3-C4", "兵七进一", "P7+1", {"兵七進一", "P7+1!?"}},
        {"black horse, full-width digits",
         "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b - - 0 1",
         "H9-G7",
         "马８进７",
         "H8+7",
         {"马8进7", "馬８進７", "h8+7"}},
        {"black cannon",
         "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b - - 0 1",
         "H7-E7",
         "炮８平５",
         "C8.5",
         {"砲8平5", "包８平５"}},
        {"black elephant and advisor back",
         "3k1a3/4a4/4b4/9/9/9/9/9/9/5K3 b - - 0 1",
         "E7-G9",
         "象５退７",
         "E5-7",
         {"相5退7"}},
        {"black pawn",
         "3k5/9/9/9/2p6/9/9/9/9/5K3 b - - 0 1",
         "C5-C4",
         "卒３进１",
         "P3+1",
         {"卒3进1", "卒３進１", "兵3进1"}},
        {"black tandem chariots, front",
         "3k5/9/9/9/9/r8/9/r8/9/5K3 b - - 0 1",
         "A2-A1",
         "前车进１",
         "R++1",
         {"前車進1", "车前进１", "+R+1"}},
        {"black tandem chariots, rear",
         "3k5/9/9/9/9/r8/9/r8/9/5K3 b - - 0 1",
         "A4-B4",
         "后车平２",
         "R-.2",
         {"後車平2", "-R.2"}},
        {"red tandem horses",
         "3k5/9/9/9/2N6/9/2N6/9/9/5K3 w - - 0 1",
         "C5-D7",
         "前马进六",
         "H++6",
         {"前馬進六", "马前进六"}},
        {"three pawns, front",
         "3k5/9/2P6/2P6/2P6/9/9/9/9/5K3 w - - 0 1",
         "C7-C8",
         "前兵进一",
         "P++1",
         {"前兵進一"}},
        {"three pawns, middle",
         "3k5/9/2P6/2P6/2P6/9/9/9/9/5K3 w - - 0 1",
         "C6-D6",
         "中兵平六",
         "P7.6",
         {"中兵平6"}},
        {"three pawns, rear",
         "3k5/9/2P6/2P6/2P6/9/9/9/9/5K3 w - - 0 1",
         "C5-B5",
         "后兵平八",
         "P-.8",
         {"後兵平八"}},
        {"pawns doubled on two files",
         "3k5/9/9/2P3P2/2P3P2/9/9/9/9/5K3 w - - 0 1",
         "C6-C7",
         "前七进一",
         "7++1",
         {"前七進一"}},
        {"pawns doubled on two files, rear",
         "3k5/9/9/2P3P2/2P3P2/9/9/9/9/5K3 w - - 0 1",
         "G5-H5",
         "后三平二",
         "3-.2",
         {}},
        {"four pawns, second",
         "3k5/2P6/2P6/2P6/2P6/9/9/9/9/5K3 w - - 0 1",
         "C7-D7",
         "二兵平六",
         "P+.6",
         {}},
        {"four pawns, foremost",
         "3k5/2P6/2P6/2P6/2P6/9/9/9/9/5K3 w - - 0 1",
         "C8-C9",
         "一兵进一",
         "+++1",
         {}},
        {"four pawns, rearmost",
         "3k5/2P6/2P6/2P6/2P6/9/9/9/9/5K3 w - - 0 1",
         "C5-B5",
         "四兵平八",
         "--.8",
         {}},
        {"black three pawns, middle",
         "3k5/9/9/9/9/2p6/2p6/2p6/9/5K3 b - - 0 1",
         "C3-D3",
         "中卒平４",
         "P3.4",
         {"中卒平4"}},
    };
    return cases;
}

struct Placed {
    std::unique_ptr<Game> Board;
    i16 Side;
};

// Takes only the side from its own parse, as GameAt sets up the board. ASSERT cannot be used in a
// function that returns a value, so a bad FEN is recorded by EXPECT and Red stands in for the
// side.
Placed At(std::string_view fen) {
    auto parsed = ParseFenLayout(fen);
    EXPECT_TRUE(parsed.Ok()) << fen;
    return {GameAt(fen), parsed ? parsed->SideToMove : Red};
}

// With "H2-E2", at 0 gives h2 and at 3 gives e2, stepping over the hyphen. The arithmetic lowers
// capitals only, so the Iccs field must keep its file letters in upper case.
int Square(std::string_view iccs, std::size_t at) {
    std::string name(iccs.substr(at, 2));
    name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return ParseSquareName(name);
}

TEST(MoveNotation, WritesEveryCaseInEachNotation) {
    for (const NotationCase& c : Cases()) {
        Placed s = At(c.Fen);
        const int from = Square(c.Iccs, 0), to = Square(c.Iccs, 3);
        // Guards the table itself: a mistyped FEN or square stops here under the row's name,
        // instead of showing up as a puzzling difference in the text.
        ASSERT_TRUE(s.Board->IsLegalMove(from, to, s.Side)) << c.What;
        EXPECT_EQ(WriteMove(*s.Board, from, to, Notation::Chinese), c.Chinese) << c.What;
        EXPECT_EQ(WriteMove(*s.Board, from, to, Notation::Iccs), c.Iccs) << c.What;
        EXPECT_EQ(WriteMove(*s.Board, from, to, Notation::Wxf), c.Wxf) << c.What;
    }
}

TEST(MoveNotation, ReadsEveryCaseInEachNotationAndSpelling) {
    for (const NotationCase& c : Cases()) {
        std::vector<std::string_view> texts{c.Chinese, c.Iccs, c.Wxf};
        texts.insert(texts.end(), c.AlsoRead.begin(), c.AlsoRead.end());
        for (std::string_view text : texts) {
            // A fresh board for each spelling, so that no reading can depend on the one before it.
            Placed s = At(c.Fen);
            const auto read = ReadMove(*s.Board, text, s.Side);
            ASSERT_TRUE(read.Ok()) << c.What << ": " << text << ": " << read.Error();
            EXPECT_EQ(read->From, Square(c.Iccs, 0)) << c.What << ": " << text;
            EXPECT_EQ(read->To, Square(c.Iccs, 3)) << c.What << ": " << text;
        }
    }
}

// No board is passed, so the shape must decide. "7++1" starts with a digit yet is WXF, for pawns
// doubled on two files; 炮二跳五 has a piece and two numerals but no 进, 退 or 平, so it is no notation.
TEST(MoveNotation, RecognisesTheNotationByForm) {
    EXPECT_EQ(NotationOfMove("h2e2"), Notation::Iccs);
    EXPECT_EQ(NotationOfMove("H2-E2"), Notation::Iccs);
    EXPECT_EQ(NotationOfMove("C2.5"), Notation::Wxf);
    EXPECT_EQ(NotationOfMove("7++1"), Notation::Wxf);
    EXPECT_EQ(NotationOfMove("炮二平五"), Notation::Chinese);
    EXPECT_EQ(NotationOfMove("前七进一"), Notation::Chinese);
    EXPECT_FALSE(NotationOfMove("Event"));
    EXPECT_FALSE(NotationOfMove("炮二跳五"));
}

// Why is a fragment to be found in the message, which must also quote the rejected text. In the
// row with 车九平八, two chariots stand on file a and both can step to file b, so the column number
// alone cannot pick one. H2+9 asks a horse to cross seven files.
TEST(MoveNotation, RefusesWhatNoPieceCanDoAndSaysWhy) {
    struct Bad {
        std::string_view Fen;
        std::string_view Text;
        std::string_view Why;
    } cases[] = {
        {StartFen, "炮二平十", "not a move"},
        {StartFen, "车一进五", "illegal"},       // its own pawn stands in the way
        {StartFen, "前车进一", "no such piece"}, // no two chariots on a file
        {StartFen, "i9i8", "no Red piece"},      // Black's chariot, Red to move
        {StartFen, "e2e3", "no Red piece"},      // an empty square
        {"3k5/9/9/9/9/9/R8/R8/9/5K3 w - - 0 1", "车九平八", "more than one"},
        {StartFen, "H2+9", "illegal"},
    };
    for (const Bad& b : cases) {
        Placed s = At(b.Fen);
        const auto read = ReadMove(*s.Board, b.Text, s.Side);
        ASSERT_FALSE(read.Ok()) << b.Text;
        EXPECT_NE(read.Error().find(b.Why), std::string::npos) << b.Text << ": " << read.Error();
        EXPECT_NE(read.Error().find(b.Text), std::string::npos) << read.Error();
    }
}

} // namespace
} // namespace xq
