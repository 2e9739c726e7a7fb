/*
 * Checks how book records are examined, stored, read into a tree and compiled from readable
 * source. A record is a 90-character board followed by four-character tokens: moves, branch
 * markers "Tnnn", variations "Vnnn" and "END.". ExamineCursor looks at one place, ReadBookTree
 * follows all lines from the start, and CompileBookSource goes the other way, from moves in
 * notation to tokens. Cursor positions count from one, so the first token stands at 91, and
 * Record4 serves as the shared example for reading and compiling.
 */
#include "records/book_notice.h"
#include "records/book_record.h"
#include "records/book_source.h"
#include "records/book_store.h"

#include "records_test_util.h"

namespace xq {
namespace {

using testing::GameAt;
using testing::Record4;
using testing::StartFenText;
using testing::Utf8;

const std::string Board(StartBoardText);

TEST(ExamineCursor, Record4HasAThreeWayBranchAfterTheFirstMove) {
    BranchChoices choices;
    // A plain move counts as one choice, and its position is the cursor itself.
    Examination e = ExamineCursor(Record4, 91, false, choices);
    EXPECT_EQ(e.What, CursorAt::Move);
    EXPECT_EQ(e.Choices, 1);
    EXPECT_EQ(choices.BranchPositions[0], 91);

    // The markers at 95 and 99 put the main move at 103. That line ends at 111, so V000 stands at
    // 115 with its move at 119, and V001 at 131 with its move at 135.
    e = ExamineCursor(Record4, 95, false, choices);
    EXPECT_EQ(e.What, CursorAt::BranchPoint);
    EXPECT_EQ(e.Choices, 3);
    EXPECT_EQ(choices.BranchCount, 3);
    EXPECT_EQ(choices.BranchPositions[0], 103);
    EXPECT_EQ(choices.BranchPositions[1], 119);
    EXPECT_EQ(choices.BranchPositions[2], 135);

    // While the choice is on show, looking again changes nothing.
    BranchChoices untouched;
    untouched.BranchPositions[0] = 77;
    e = ExamineCursor(Record4, 95, true, untouched);
    EXPECT_EQ(e.What, CursorAt::ChoiceAwaited);
    EXPECT_EQ(e.Choices, 0);
    EXPECT_EQ(untouched.BranchPositions[0], 77);
    EXPECT_EQ(untouched.BranchCount, 0);

    for (i32 end : {111, 127, 143})
        EXPECT_EQ(ExamineCursor(Record4, end, false, choices).What, CursorAt::End);
}

TEST(ExamineCursor, OffersChoicesInTheOrderOfTheMarkers) {
    // V001 stands before V000 in the text.
    const std::string record = Board + "P205T000T001m817M213END.V001p805END.V000c919END.";
    // The main move is at 103. V001 comes first in the text with its move at 119, V000 second with
    // its move at 131, yet the choices must read 103, 131, 119.
    BranchChoices choices;
    const Examination e = ExamineCursor(record, 95, false, choices);
    ASSERT_EQ(e.Choices, 3);
    EXPECT_EQ(choices.BranchPositions[0], 103);
    // Subtracting one turns a position counted from one into a string index.
    EXPECT_EQ(record.substr(choices.BranchPositions[1] - 1, 4), "c919");
    EXPECT_EQ(record.substr(choices.BranchPositions[2] - 1, 4), "p805");
}

TEST(ExamineCursor, FaultyPlacesGiveNothingAndNeverReadPastTheRecord) {
    std::string nineteen, twenty;
    std::string variations;
    for (int i = 0; i < 20; ++i) {
        char marker[16];
        std::snprintf(marker, sizeof marker, "T%03d", i);
        (i < 19 ? nineteen : twenty) += marker;
        std::snprintf(marker, sizeof marker, "V%03d", i);
        variations += std::string(marker) + "p805END.";
    }
    // Until here twenty holds only the last marker, T019; now it becomes the full run T000 to
    // T019. The variations cover all twenty numbers, so the length of the run is the only fault in
    // that case.
    twenty = nineteen + twenty;
    struct Case {
        std::string Tokens;
        const char* Why;
    } cases[] = {
        {"V000m817END.", "a line runs into a variation"},
        {"T000m817END.", "the variation is missing"},
        {"T000T001m817END.V000p805END.", "one of two variations is missing"},
        {twenty + "m817END." + variations, "twenty markers in a run"},
        {"T000END.V000p805END.", "markers not followed by a move"},
        {"T000m817END.V000END.", "a variation without a move"},
        {"T000m817END.V000T001p805END.V001c919END.", "a variation opening with a marker"},
        {"T000m817END.V000p8", "a variation cut short"},
        {"T000", "markers at the end of the record"},
        {"m81", "a cut move"},
        {"", "nothing after the position"},
    };
    for (const Case& c : cases) {
        const std::string record = Board + c.Tokens;
        BranchChoices choices;
        // A filler no real position can equal, showing that a fault leaves the caller's choices
        // unwritten.
        choices.BranchPositions.fill(-7);
        const Examination e = ExamineCursor(record, 91, false, choices);
        EXPECT_EQ(e.What, CursorAt::Fault) << c.Why;
        EXPECT_EQ(e.Choices, 0) << c.Why;
        EXPECT_EQ(choices.BranchPositions[0], -7) << c.Why;
    }
    // Below the first character on one side, far past the end of the 146-character record on the
    // other.
    for (i32 cursor : {-3, 0, 1000}) {
        BranchChoices choices;
        EXPECT_EQ(ExamineCursor(Record4, cursor, false, choices).What, CursorAt::Fault);
    }

    // Nineteen markers are the most a run may hold: twenty choices.
    const std::string full = Board + nineteen + "m817END." + variations;
    BranchChoices choices;
    const Examination e = ExamineCursor(full, 91, false, choices);
    EXPECT_EQ(e.What, CursorAt::BranchPoint);
    EXPECT_EQ(e.Choices, 20);
    // The main move follows nineteen four-character markers, at 91+76=167, and is the first of the
    // twenty choices.
    EXPECT_EQ(choices.BranchPositions[0], 91 + 19 * 4);
}

TEST(BookStore, HoldsRecord4WithItsTitle) {
    EXPECT_EQ(LoadBookRecord(4), Record4);
    // A title is fetched through the same call as its record, under the record's id plus 10000.
    EXPECT_EQ(Utf8(LoadBookRecord(10004)), "双车胁士(一)");
    EXPECT_EQ(LoadBookRecord(98), "");
    EXPECT_EQ(LoadBookRecord(0), "");
    EXPECT_EQ(LoadBookRecord(-1), "");
    EXPECT_EQ(LoadBookRecord(20004), "");
}

TEST(BookStore, NineBooksOf1187Records) {
    const auto& table = BookTable();
    EXPECT_EQ(Utf8(table[0].Caption), "中国象棋基本杀法");
    EXPECT_EQ(Utf8(table[8].Caption), "现代布局精要");
    int total = 0;
    // Both ends of a book's range belong to it, hence the added one.
    for (const Book& book : table) total += book.LastId - book.FirstId + 1;
    EXPECT_EQ(total, 1187); // the ranges leave out 98..102 and 331..333
}

TEST(BookStore, TheNoticeOfTheClassicalDataCanBeShown) {
    // The about page shows it in GBK or Big5; it names the copyright holder.
    const std::string gbk = FromUtf8(BookDataNotice, CodePage::Gbk);
    // The text comes back equal only if no character was lost on the way through GBK.
    EXPECT_EQ(Utf8(gbk), BookDataNotice);
    EXPECT_NE(BookDataNotice.find("Copyright (c) 2018, Careone Kuiba"), std::string_view::npos);
    EXPECT_NE(BookDataNotice.find("BSD 3-Clause"), std::string_view::npos);
}

// Lists the moves of this one line; the alternatives hanging on its nodes are left out, so they
// need calls of their own.
std::vector<std::string> MovesOf(const BookLine& line) {
    std::vector<std::string> out;
    for (const BookNode& node : line.Nodes) out.push_back(Utf8(node.Move.Text));
    return out;
}

TEST(ReadBookTree, ReadsRecord4AsItsThreeLines) {
    auto tree = ReadBookTree(Record4);
    ASSERT_TRUE(tree.Ok());
    const BookLine& main = tree->Main;
    EXPECT_TRUE(main.Ended);
    using V = std::vector<std::string>;
    EXPECT_EQ(MovesOf(main), (V{"车四平五", "马7退5", "车六进一"}));
    // Alternatives hang on the move they replace, not on the one before it: both of these stand in
    // for 马7退5.
    ASSERT_EQ(main.Nodes[1].Alternatives.size(), 2u);
    EXPECT_EQ(MovesOf(main.Nodes[1].Alternatives[0]), (V{"炮5退3", "车六进一"}));
    EXPECT_EQ(MovesOf(main.Nodes[1].Alternatives[1]), (V{"将5平6", "车六进一"}));
    // Square 12 is row 1, column 3, and one step forward for Red is one row up, 12-9=3.
    EXPECT_EQ(main.Nodes[1].Alternatives[1].Nodes[1].Move.From, 12);
    EXPECT_EQ(main.Nodes[1].Alternatives[1].Nodes[1].Move.To, 3);
}

TEST(ReadBookTree, ReportsLoopsAndFaultsInsteadOfFollowingThem) {
    // V000's line branches back to itself.
    const std::string looping = Board + "P205T000m817END.V000p805T000M213END.";
    // The main line is P205, m817, with V000 as the alternative to m817. Inside V000, the marker
    // before M213 names V000 again, so the reader must stop there instead of descending for ever.
    auto tree = ReadBookTree(looping);
    ASSERT_TRUE(tree.Ok());
    ASSERT_EQ(tree->Main.Nodes.size(), 2u);
    const BookLine& v = tree->Main.Nodes[1].Alternatives.at(0);
    EXPECT_TRUE(v.Ended);
    ASSERT_EQ(v.Nodes.size(), 2u);
    ASSERT_EQ(v.Nodes[1].Alternatives.size(), 1u);
    // The repeated line is kept as an alternative but marked as not ended, while the lines around
    // it still count as ended.
    EXPECT_FALSE(v.Nodes[1].Alternatives[0].Ended);

    // A fault among the tokens does not fail the whole read: the moves before it stay and the line
    // is marked as not ended. Only text too short for a board, as below, gives no tree.
    auto faulty = ReadBookTree(Board + "P205V000");
    ASSERT_TRUE(faulty.Ok());
    EXPECT_FALSE(faulty->Main.Ended);
    EXPECT_EQ(faulty->Main.Nodes.size(), 1u);

    EXPECT_FALSE(ReadBookTree("EFG").Ok());
}

// --- the readable book form ---

std::string Compile(std::string_view source) {
    // Errors come back as text, so a failed compile shows its reason in the comparison. On success
    // the 90 board characters are cut off and only the tokens remain.
    auto compiled = CompileBookSource(source, "test");
    if (!compiled) return "error: " + compiled.Error();
    if (compiled->size() != 1) return "error: not one record";
    return compiled->front().Record.substr(90);
}

TEST(CompileBookSource, WritesRecord4Exactly) {
    auto compiled = CompileBookSource(R"(
# the worked example
record 4 双车胁士(一)
board 6NGHINNNN NNN1H1NNN NNNNGNFNN NNNNNNNNN NNNNJNNNN
      NNNNENNNN NNNNNNNNN NNNNNNNNN NNEN4NNNN NNNN54NNN
车四平五 马7退5 (炮5退3 车六进一) (将5平6 车六进一) 车六进一
end
)",
                                      "test");
    ASSERT_TRUE(compiled.Ok()) << compiled.Error();
    ASSERT_EQ(compiled->size(), 1u);
    EXPECT_EQ(compiled->front().Id, 4);
    EXPECT_EQ(compiled->front().Record, Record4);
    EXPECT_EQ(Utf8(compiled->front().Title), "双车胁士(一)");
}

// In the source a bracket follows the move it replaces; in the record the marker precedes that
// move. Variations are written after the whole line that refers to them, not nested inside it.
TEST(CompileBookSource, LaysNestedVariationsOutFlatInMarkerOrder) {
    const std::string head = "record 103 t\nfen " + std::string(StartFenText) + "\n";
    // The main line takes T000 for 炮8平5. The bracket within that variation gets the next number,
    // and its V001 follows the "END." of V000. When one move has two alternatives they take 000
    // and 001 first, so a bracket nested in the first becomes 002 and is written last.
    EXPECT_EQ(
        Compile(head + "1. 炮二平五 马8进7 (炮8平5 2. 马二进三 (兵七进一) 马8进7) 马二进三\nend\n"),
        "P205T000m817M213END.V000p805T001M213m817END.V001B711END.");
    // Two alternatives, the second with its own, and ICCS input.
    EXPECT_EQ(Compile(head + "h2e2 (b2e2 h9g7 (b9c7)) (h0g2) h9g7\nend\n"),
              "T000T001P205m817END.V000P805T002m817END.V001M213END.V002m213END.");
    // Black may move first; a bracket may hold a line of several moves.
    EXPECT_EQ(Compile("record 5 b\nfen " + std::string(StartFenText.substr(0, 60)) +
                      " b\n马8进7 (马2进3 炮二平五 炮8平5) 炮二平五\nend\n"),
              "T000m817P205END.V000m213P205p805END.");
}

TEST(CompileBookSource, RefusesRecordsItCannotWriteFaithfully) {
    const std::string head = "record 103 t\nfen " + std::string(StartFenText) + "\n";
    // Why must occur in the error message, so a source refused for another reason fails the test.
    // The sources are therefore wrong in one respect only: the board with a 'Z' has the full 90
    // characters, as a shorter one would be refused for its length.
    struct Case {
        std::string Source;
        std::string_view Why;
    } cases[] = {
        {head + "车一平二\nend\n", "illegal move"},
        {head + "马8进7\nend\n", "not that side's turn"},
        {head + "炮二平五 炮二平五\nend\n", "not that side's turn"},
        {head + "(炮二平五) 炮二平五\nend\n", "must follow the move"},
        {head + "炮二平五 )\nend\n", "unmatched"},
        {head + "炮二平五 (炮八平五\nend\n", "missing"},
        {head + "炮二平五 ()\nend\n", "empty alternative"},
        {head + "炮二平五 (炮二平五)\nend\n", "repeats"},
        {head + "炮二平五 (炮八平五) (炮八平五)\nend\n", "same move"},
        {head + "炮二平五 (马8进7)\nend\n", "not that side's turn"},
        {head + "前炮平五\nend\n", "no two such pieces"},
        {head + "炮二平五 e9e7\nend\n", "illegal move"},
        {head + "炮二平五 e5e4\nend\n", "no piece"},
        {head + "炮二飞五\nend\n", "not a move"},
        {"record 98 t\nfen " + std::string(StartFenText) + "\nend\n", "in no book"},
        {"record 103 " + std::string(41, 'x') + "\nfen " + std::string(StartFenText) + "\nend\n",
         "1 to 40"},
        {"record 103 t\nboard " + std::string(89, 'N') + "Z\nend\n", "bad board character"},
        {"record 103 t\nboard " + std::string(89, 'N') + "\nend\n", "90 characters"},
        {"record 103 t\nboard NNNN5NNNN" + std::string(72, 'N') + "NNNNINNNN\nend\n",
         "Red's at the bottom"},
        {head + "炮二平五\n", "without \"end\""},
        {head + "end\n" + head + "end\n", "twice"},
        {"moves\n", "expected \"record\""},
    };
    for (const Case& c : cases) {
        auto compiled = CompileBookSource(c.Source, "test");
        ASSERT_FALSE(compiled.Ok()) << c.Why;
        EXPECT_NE(compiled.Error().find(c.Why), std::string::npos) << compiled.Error();
    }

    // Twenty alternatives to one move are more than a record can hold.
    std::string many = head + "兵三进一";
    const char* others[] = {"兵一进一", "兵五进一", "兵七进一", "兵九进一", "炮二平一",
                            "炮二平三", "炮二平四", "炮二平五", "炮二平六", "炮二进一",
                            "炮二进二", "炮二进三", "炮二进四", "炮二退一", "车九进一",
                            "马二进三", "马二进一", "马八进七", "马八进九", "炮八平九"};
    for (const char* other : others) many += std::string(" (") + other + ")";
    auto compiled = CompileBookSource(many + "\nend\n", "test");
    ASSERT_FALSE(compiled.Ok());
    EXPECT_NE(compiled.Error().find("more than 19"), std::string::npos) << compiled.Error();
}

TEST(EncodeMove, EveryLegalMoveHasACodeThatDecodesBackToIt) {
    // A code normally names a piece by its column, which is ambiguous when two of a kind share
    // one. The later positions force that, up to three black soldiers on a single column in the
    // last.
    const std::string_view fens[] = {
        StartFenText,
        "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b",
        // Doubled chariots, cannons, horses and soldiers, advisors and elephants sharing columns.
        "2bak4/4a4/4b4/4R4/2P1P4/2P1C4/4C4/3ANB3/4R4/3AK1B2 w",
        "4k4/4a4/3ab4/2p6/2p6/9/1N7/9/1N7/3K5 w",
        "3k5/4p4/4p4/4p4/9/2n6/9/2n6/4r4/3K5 b",
    };
    for (std::string_view fen : fens) {
        auto parsed = ParseFenLayout(fen);
        ASSERT_TRUE(parsed.Ok()) << fen;
        auto game = GameAt(fen);
        // The move generator works from these fields: the side to move, its opponent as the side
        // that moved last, and search depth zero.
        game->SideToMove = parsed->SideToMove;
        game->SideJustMoved = static_cast<i16>(1 - parsed->SideToMove);
        game->Ply = 0;
        game->GenerateMoves();
        std::vector<std::pair<int, int>> moves;
        for (int i = game->MovesBegin(); i < game->MovesEnd(); ++i)
            moves.emplace_back(game->MoveList[i].From, game->MoveList[i].To);
        // Without this, a position yielding no moves would pass without testing anything.
        ASSERT_FALSE(moves.empty()) << fen;
        for (auto [from, to] : moves) {
            auto code = EncodeMove(*game, from, to);
            ASSERT_TRUE(code.has_value()) << fen << " " << from << "-" << to;
            MoveSquares squares;
            std::string text;
            // Decoding on the same position must lead back to the same squares, so a code that
            // fits another piece is caught as well.
            ASSERT_TRUE(DecodeMove(*game, *code, squares, text)) << *code;
            EXPECT_EQ(squares.From(), from) << fen << " " << *code;
            EXPECT_EQ(squares.To(), to) << fen << " " << *code;
        }
    }
}

// The code is piece, column, direction, target, with 0 for 平, 1 for 进 and 2 for 退: 车四平五 gives C405
// and 马7退5 gives m725. Chinese numerals mean Red and capitals, Arabic ones Black and small
// letters. With 前 or 后 the place letter comes first and the column drops out, as in QM18.
TEST(ChineseToCode, WritesTheCodeOfEachForm) {
    struct Case {
        std::string_view Text;
        std::string_view Code;
    } cases[] = {
        {"车四平五", "C405"}, {"马7退5", "m725"},   {"将6进1", "j611"},   {"前马进八", "QM18"},
        {"士5进6", "s516"},   {"炮八平五", "P805"}, {"后炮进1", "hp11"},  {"象7进5", "x715"},
        {"相七进五", "X715"}, {"帅五平四", "J504"}, {"卒３进１", "b311"},
    };
    for (const Case& c : cases) EXPECT_EQ(ChineseToCode(c.Text).value_or("none"), c.Code) << c.Text;
    // Among the refused texts are mixed numeral styles, an unknown direction and 前 before an
    // advisor.
    for (std::string_view bad : {"车四平", "车四平五六", "车4平五", "前士进五", "车四跳五", "ABCD"})
        EXPECT_FALSE(ChineseToCode(bad).has_value()) << bad;
}

} // namespace
} // namespace xq
