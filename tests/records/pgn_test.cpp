// PGN files: reading, writing, encodings, faults; round trips of the books
// and the .cnc records through every notation.
#include "game/fen.h"
#include "records/book_store.h"
#include "records/game_record.h"
#include "records/notation_text.h"
#include "records/pgn.h"
#include "records/record_text.h"
#include "records_test_util.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace xq {
namespace {

// Holds the PGN writer and reader to each other: ExpectRoundTrip writes a record, reads the text
// back and compares the two, and tests feed it records from the book store, .cnc files and
// hand-written PGN. Other tests pin the reader against literal texts: where tags, comments and
// variations end up, which encoding is detected, and at what line and column a fault is placed.
// ListPgn is then checked against ReadPgn on the same text. The round trips go through the
// notations named in this array, so one left out of it goes untested there.
constexpr Notation AllNotations[] = {Notation::Chinese, Notation::Iccs, Notation::Wxf};

// Opened as binary so that no platform translates line ends or stops at a control byte. A file
// that cannot be opened gives an empty string, not an error, so callers have to check what they
// make of it.
std::string FileBytes(const std::string& name) {
    std::ifstream in(std::string(QARVEL_RECORDS_DATA) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Written in one notation and read back, a record keeps every move,
// alternative, comment and annotation, and its start.
void ExpectRoundTrip(const GameRecord& record, const std::string& what) {
    for (Notation n : AllNotations) {
        const std::string pgn = WritePgn(record, n);
        const PgnGames read = ReadPgn(pgn);
        // A failed ASSERT leaves only this function, not the test that called it, so a caller's
        // loop goes on to its next record.
        ASSERT_FALSE(read.Fault) << what << " " << NotationName(n) << ": " << read.Fault->Message()
                                 << "\n"
                                 << pgn;
        ASSERT_EQ(read.Games.size(), 1u) << what;
        const GameRecord& back = read.Games[0];
        EXPECT_TRUE(SameLines(back.Main, record.Main)) << what << " " << NotationName(n) << "\n"
                                                       << pgn;
        EXPECT_EQ(back.Start.BoardToText(), record.Start.BoardToText()) << what;
        EXPECT_EQ(back.FirstSide, record.FirstSide) << what;
        EXPECT_EQ(back.Result, record.Result) << what;
        EXPECT_EQ(back.Tag("Format"), NotationName(n)) << what;
        for (std::string_view line : {std::string_view(pgn)}) {
            std::size_t start = 0;
            while (start < line.size()) {
                const std::size_t end = line.find('\n', start);
                const std::string_view one = line.substr(start, end - start);
                // Width is in display columns, not bytes: a glyph of several bytes counts as two.
                // "1. 炮二平五" is 3 + 4 * 2 = 11 columns wide, though it takes 15 bytes.
                int width = 0;
                for (std::string_view g : SplitGlyphs(one)) {
                    width += g.size() > 1 ? 2 : 1;
                }
                // Lines that open with '[', as tag pairs do, are not held to the 80 columns.
                // Testing for an empty line first keeps one[0] from reading past an empty view.
                if (one.empty() || one[0] != '[') {
                    EXPECT_LE(width, 80) << what << ": " << one;
                }
                // The last line may lack a line end. The break has to come before the next
                // statement, because npos + 1 wraps to 0 and the scan would start over without
                // end.
                if (end == std::string_view::npos) break;
                start = end + 1;
            }
        }
    }
}

// Counts the moves of a line and, by recursion, those of its alternatives at any depth. The first
// game of TwoGames gives 6 on the main line, 2 in the variation and 2 in the one nested inside it,
// 10 in all.
int CountMoves(const RecordLine& line) {
    int n = 0;
    for (const RecordMove& m : line.Moves) {
        ++n;
        for (const RecordLine& a : m.Alternatives) n += CountMoves(a);
    }
    return n;
}

TEST(PgnRoundTrip, EveryBookRecordInEveryNotation) {
    int records = 0, withAlternatives = 0;
    for (const StoredBookRecord& stored : StoredBookRecords()) {
        const auto record = RecordFromBook(stored.Record);
        ASSERT_TRUE(record.Ok()) << stored.Id << ": " << record.Error();
        ExpectRoundTrip(*record, "record " + std::to_string(stored.Id));
        // And back into a book record the research room studies alike.
        const auto book = BookFromRecord(*record);
        // The book form is turned into a record once more, so that both sides of the comparison
        // are of the same type.
        ASSERT_TRUE(book.Ok()) << stored.Id << ": " << book.Error();
        const auto again = RecordFromBook(*book);
        ASSERT_TRUE(again.Ok()) << stored.Id;
        EXPECT_TRUE(SameLines(again->Main, record->Main)) << stored.Id;
        ++records;
        // The total exceeds the main line's length only if some alternative holds a move, so
        // alternatives made of a comment alone do not count here.
        if (CountMoves(record->Main) > static_cast<int>(record->Main.Moves.size()))
            ++withAlternatives;
    }
    // Without these floors the test would pass on an empty store, as the loop would check nothing,
    // or on one without variations, which would leave the nested writing untried.
    EXPECT_GT(records, 100);
    EXPECT_GT(withAlternatives, 10);
}

TEST(PgnRoundTrip, TheCncTestRecordsInEveryNotation) {
    for (const char* name : {"three.cnc", "turned.cnc"}) {
        const auto record = RecordFromCnc(FileBytes(name));
        ASSERT_TRUE(record.Ok()) << name << ": " << record.Error();
        ASSERT_EQ(record->Main.Moves.size(), 3u) << name;
        ExpectRoundTrip(*record, name);
        // Written back as .cnc, upright, the record replays the same moves.
        const auto cnc = CncFromRecord(*record);
        ASSERT_TRUE(cnc.Ok());
        const auto again = RecordFromCnc(*cnc);
        ASSERT_TRUE(again.Ok());
        // Only the main line's moves are compared on the way through .cnc; comments, tags and
        // alternatives are not looked at here.
        EXPECT_EQ(MainLineMoves(*again), MainLineMoves(*record)) << name;
    }
    // Both files hold the same game, one saved with Black at the bottom.
    EXPECT_EQ(MainLineMoves(*RecordFromCnc(FileBytes("three.cnc"))),
              MainLineMoves(*RecordFromCnc(FileBytes("turned.cnc"))));
    EXPECT_FALSE(RecordFromCnc(FileBytes("bad.cnc")).Ok());
}

// Two games: tags known and unknown, every kind of move number, comments of
// both kinds, nested variations, annotations, a result token each.
constexpr std::string_view TwoGames = R"([Game "Chinese Chess"]
[Event "Club evening"]
[Red "Wang"]
[Black "Li"]
[Result "1-0"]
[Annotator "Zhang \"the elder\""]
[Opening "中炮对屏风马"]

{A quiet start.}
1. 炮二平五 马８进７ $1 {the usual}
2.马二进三 (2. 兵七进一 {sharper} 卒７进１ (2... 车９平８ 3. 马二进三)) 2... 车９平８!?
3. 车一平二 ; a rest-of-line comment
马２进３ 1-0

[Game "Chinese Chess"]
[Event "Second"]
[FEN "3k5/9/9/9/9/9/9/9/R8/5K3 b - - 0 1"]
1... 将４平５ 2. 车九进八?? *
)";

TEST(PgnRead, TagsCommentsVariationsAndAnnotations) {
    const PgnGames read = ReadPgn(TwoGames);
    ASSERT_FALSE(read.Fault) << read.Fault->Message();
    ASSERT_EQ(read.Games.size(), 2u);
    const GameRecord& g = read.Games[0];
    EXPECT_EQ(g.Tag("Event"), "Club evening");
    EXPECT_EQ(g.Tag("Annotator"), "Zhang \"the elder\"");
    EXPECT_EQ(g.Tag("Opening"), "中炮对屏风马");
    EXPECT_EQ(g.Result, "1-0");
    // A comment ahead of the first move belongs to the line itself; later ones belong to the move
    // they follow.
    EXPECT_EQ(g.Main.Comment, "A quiet start.");
    ASSERT_EQ(g.Main.Moves.size(), 6u);
    EXPECT_EQ(g.Main.Moves[1].Nags, std::vector<int>{1});
    EXPECT_EQ(g.Main.Moves[1].Comment, "the usual");
    EXPECT_EQ(g.Main.Moves[3].Nags, std::vector<int>{5});
    EXPECT_EQ(g.Main.Moves[4].Comment, "a rest-of-line comment");
    // The variation replaces 2. 马二进三 and holds one of its own.
    ASSERT_EQ(g.Main.Moves[2].Alternatives.size(), 1u);
    const RecordLine& v = g.Main.Moves[2].Alternatives[0];
    ASSERT_EQ(v.Moves.size(), 2u);
    EXPECT_EQ(v.Moves[0].Comment, "sharper");
    // The start square shows which move was read: 兵七 is Red's seventh column from the right, file
    // c, so the pawn starts on c3.
    EXPECT_EQ(v.Moves[0].From, ParseSquareName("c3"));
    // The inner variation hangs on 卒７进１, the move it replaces, and not on the move before it.
    ASSERT_EQ(v.Moves[1].Alternatives.size(), 1u);
    EXPECT_EQ(v.Moves[1].Alternatives[0].Moves.size(), 2u);
    EXPECT_EQ(v.Moves[1].Alternatives[0].Moves[0].From, ParseSquareName("i9"));

    const GameRecord& second = read.Games[1];
    // The side comes from the "b" in the FEN tag, which agrees with the "1..." before the first
    // move.
    EXPECT_EQ(second.FirstSide, Black);
    EXPECT_EQ(second.Result, "*");
    ASSERT_EQ(second.Main.Moves.size(), 2u);
    EXPECT_EQ(second.Main.Moves[1].Nags, std::vector<int>{4});
    EXPECT_FALSE(second.StartsFromInitial());

    // Written and read again: everything, the unknown tag too.
    for (const GameRecord& game : read.Games) {
        ExpectRoundTrip(game, "fixture");
        const PgnGames again = ReadPgn(WritePgn(game, Notation::Wxf));
        ASSERT_EQ(again.Games.size(), 1u);
        for (const RecordTag& t : game.Tags) {
            // Format names the notation of the text just written, so it may rightly differ from
            // the tag that was read.
            if (t.Name != "Format") {
                EXPECT_EQ(again.Games[0].Tag(t.Name), t.Value) << t.Name;
            }
        }
    }
}

TEST(PgnRead, GbkBig5AndUtf8WithOrWithoutBomReadAlike) {
    const std::string simplified = "[Red \"王\"]\n1. 炮二平五 马８进７ 2. 马二进三 车９平８ *\n";
    // Big5 has no code for simplified forms such as 马 and 车, so its sample needs the traditional
    // ones. They name the same pieces, and the moves must come out equal.
    const std::string traditional = "[Red \"王\"]\n1. 炮二平五 馬８進７ 2. 馬二進三 車９平８ *\n";
    const auto gbk = Convert(simplified, CodePage::Gbk, false);
    const auto big5 = Convert(traditional, CodePage::Big5, false);
    // Both conversions are dereferenced in the table below, so a failure has to stop the test
    // here.
    ASSERT_TRUE(gbk.Ok() && big5.Ok());
    const struct {
        std::string_view What;
        std::string Bytes;
        TextEncoding Encoding;
    } files[] = {
        {"utf-8", simplified, TextEncoding::Utf8},
        {"utf-8 with a mark", "\xEF\xBB\xBF" + simplified, TextEncoding::Utf8},
        {"gbk", *gbk, TextEncoding::Gbk},
        {"big5", *big5, TextEncoding::Big5},
    };
    const PgnGames expected = ReadPgn(simplified);
    ASSERT_EQ(expected.Games.size(), 1u);
    for (const auto& f : files) {
        EXPECT_EQ(DecodeRecordText(f.Bytes).Encoding, f.Encoding) << f.What;
        const PgnGames read = ReadPgn(f.Bytes);
        ASSERT_FALSE(read.Fault) << f.What << ": " << read.Fault->Message();
        ASSERT_EQ(read.Games.size(), 1u) << f.What;
        EXPECT_EQ(MainLineMoves(read.Games[0]), MainLineMoves(expected.Games[0])) << f.What;
        // The literal is UTF-8, so this shows that tag values are converted along with the moves.
        EXPECT_EQ(read.Games[0].Tag("Red"), "王") << f.What;
    }
}

TEST(PgnRead, NotationsWithAndWithoutFormatTag) {
    const std::string_view texts[] = {
        "1. h2e2 h9g7 2. h0g2 i9h9 *",
        "[Format \"ICCS\"]\n1. H2-E2 H9-G7 2. H0-G2 I9-H9 *",
        "[Format \"WXF\"]\n1. C2.5 H8+7 2. H2+3 R9.8 *",
        "1. C2.5 H8+7 2. H2+3 R9.8 *",
        "1. 炮二平五 马8进7 2. 马二进三 车9平8 *",
        "1.炮二平五 马8进7\n2.马二进三 车9平8 *",
    };
    // The first text serves as the yardstick for the rest, which spell the same four moves. Its
    // length is asserted first, as otherwise texts that all came out empty would count as equal.
    const PgnGames first = ReadPgn(texts[0]);
    ASSERT_EQ(first.Games.size(), 1u);
    ASSERT_EQ(first.Games[0].Main.Moves.size(), 4u);
    for (std::string_view t : texts) {
        const PgnGames read = ReadPgn(t);
        ASSERT_FALSE(read.Fault) << t << ": " << read.Fault->Message();
        ASSERT_EQ(read.Games.size(), 1u) << t;
        EXPECT_EQ(MainLineMoves(read.Games[0]), MainLineMoves(first.Games[0])) << t;
    }
}

// Lines and columns start at 1, and columns count characters, not bytes: in the last row 29
// characters stand before 兵七退一, which puts the fault at column 30. An unclosed comment is reported
// at its opening brace, but an unclosed variation at the place where its ")" was wanted, such as
// the "*" in column 15.
TEST(PgnRead, FaultsNameLineColumnAndWhatWasExpected) {
    const struct {
        std::string_view Text;
        int Line, Column;
        std::string_view Expected;
        std::size_t MovesKept; // of the game the fault is in
    } cases[] = {
        {"[Event \"x\"]\n1. 炮二平五 马８进７\n2. 车一进五 *", 3, 4, "expected a move of Red", 2},
        {"1. h2e2 h9g7\n2. h0g2 x9x8 *", 2, 9, "not a move", 3},
        {"[Event \"x\"\n1. h2e2 *", 1, 11, "expected \"]\"", 0},
        {"[Event x]\n1. h2e2 *", 1, 8, "quotes", 0},
        {"1. h2e2 {never closed\n h9g7 *", 1, 9, "\"}\"", 1},
        {"1. h2e2 (h0g2 *", 1, 15, "\")\"", 2},
        {"1. h2e2 h9g7 ) *", 1, 14, "\")\" without", 2},
        {"1. h2e2 (h0g2\n\n[Event \"next\"]\n1. h2e2 *", 3, 1, "before the next game", 2},
        {"( 1. h2e2 ) *", 1, 1, "must follow the move", 0},
        {"[FEN \"4k4/9/9/9/9/9/9/9/9/4K4 w - - 0 1\"]\n1. h2e2 *", 1, 6, "FEN", 0},
        {"1. 兵七进一 卒１进１ 2. 兵七进一 卒１进１ 3. 兵七退一 *", 1, 30, "expected a move of Red",
         4},
    };
    for (const auto& c : cases) {
        const PgnGames read = ReadPgn(c.Text);
        ASSERT_TRUE(read.Fault) << c.Text;
        EXPECT_EQ(read.Fault->Line, c.Line) << c.Text << ": " << read.Fault->Message();
        EXPECT_EQ(read.Fault->Column, c.Column) << c.Text << ": " << read.Fault->Message();
        EXPECT_NE(read.Fault->What.find(c.Expected), std::string::npos)
            << c.Text << ": " << read.Fault->Message();
        // Zero in MovesKept means that the games are not examined, not that none was returned.
        // Elsewhere the faulty game is the last one, since reading stops there, and its count
        // takes in variation moves: "1. h2e2 (h0g2 *" keeps 2.
        if (c.MovesKept > 0) {
            ASSERT_TRUE(read.FaultInGame);
            ASSERT_FALSE(read.Games.empty());
            EXPECT_EQ(CountMoves(read.Games.back().Main), static_cast<int>(c.MovesKept)) << c.Text;
        }
    }
}

TEST(PgnRead, CommentsHoldingAClosingBraceSurviveARoundTrip) {
    // A rest-of-line comment may hold "}", which a written {comment} cannot.
    const PgnGames read = ReadPgn("1. h2e2 ; a } b\n h9g7 {  spaced  } *");
    ASSERT_FALSE(read.Fault);
    ASSERT_EQ(read.Games.size(), 1u);
    // The reader itself puts the full-width brace in place of "}", so the stored comment can be
    // written between braces without ending early.
    EXPECT_EQ(read.Games[0].Main.Moves[0].Comment, "a ｝ b");
    EXPECT_EQ(read.Games[0].Main.Moves[1].Comment, "spaced");
    ExpectRoundTrip(read.Games[0], "braces");
}

TEST(PgnRead, AnEmptyVariationIsDroppedAndTheGameStillRoundTrips) {
    const PgnGames read = ReadPgn("1. h2e2 ( ) h9g7 ({only words}) *");
    ASSERT_FALSE(read.Fault) << read.Fault->Message();
    ASSERT_EQ(read.Games.size(), 1u);
    const RecordLine& main = read.Games[0].Main;
    ASSERT_EQ(main.Moves.size(), 2u);
    // "( )" leaves nothing behind, while the second variation, which has no move either, is kept
    // for the sake of its comment.
    EXPECT_TRUE(main.Moves[0].Alternatives.empty());
    ASSERT_EQ(main.Moves[1].Alternatives.size(), 1u);
    EXPECT_EQ(main.Moves[1].Alternatives[0].Comment, "only words");
    ExpectRoundTrip(read.Games[0], "empty variation");
}

TEST(PgnList, ListsEveryGameByItsTagsAndReadsTheOneAskedWithFaultsPlacedInTheFile) {
    // The text is built to mislead a scanner: a bracket inside a comment, a wrong move in the
    // second game, a tag on the same line as moves, and a ")" inside a rest-of-line comment that
    // must not close the variation.
    const std::string text = "[Event \"one\"]\n[Red \"A\"]\n1. h2e2 {a [bracket] inside} h9g7 1-0\n\n"
                             "[Event \"two\"]\n1. h2e2\n2. x9x8 *\n\n"
                             "[Event \"three\"] 1. c3c4 (1. h2e2 ; ) in a comment\n) 0-1\n";
    const PgnListing list = ListPgn(text);
    // Listing does not judge moves, so the x9x8 that stops ReadPgn is no fault here and the third
    // game is still found.
    ASSERT_FALSE(list.Fault) << list.Fault->Message();
    ASSERT_EQ(list.Games.size(), 3u);
    const PgnGames whole = ReadPgn(text); // stops at the second game's wrong move
    ASSERT_TRUE(whole.Fault);
    EXPECT_EQ(list.Games[0].Tag("Red"), "A");
    EXPECT_EQ(list.Games[0].Result, "1-0");
    EXPECT_EQ(list.Games[2].Tag("Event"), "three");
    EXPECT_EQ(list.Games[2].Result, "0-1");

    const PgnGames first = ReadListedPgn(list, 0);
    ASSERT_FALSE(first.Fault);
    ASSERT_EQ(first.Games.size(), 1u);
    EXPECT_TRUE(SameLines(first.Games[0].Main, whole.Games[0].Main));

    const PgnGames second = ReadListedPgn(list, 1);
    ASSERT_TRUE(second.Fault);
    EXPECT_EQ(second.Fault->Line, whole.Fault->Line);
    EXPECT_EQ(second.Fault->Column, whole.Fault->Column);

    // The third begins on a line of its own tags; its variation holds one move.
    const PgnGames third = ReadListedPgn(list, 2);
    ASSERT_FALSE(third.Fault) << third.Fault->Message();
    ASSERT_EQ(third.Games.size(), 1u);
    ASSERT_EQ(third.Games[0].Main.Moves.size(), 1u);
    EXPECT_EQ(third.Games[0].Main.Moves[0].Alternatives.size(), 1u);
    EXPECT_EQ(third.Games[0].Result, "0-1");

    // A result joined to an annotation ends its game as the reader finds it.
    EXPECT_EQ(ListPgn("1. h2e2 $1*\n1. h2e2 *").Games.size(), ReadPgn("1. h2e2 $1*\n1. h2e2 *").Games.size());

    // A comment left open stops the listing; the games before it are listed.
    const PgnListing open = ListPgn("[Event \"a\"] 1. h2e2 *\n[Event \"b\"] 1. h2e2 {open");
    ASSERT_TRUE(open.Fault);
    EXPECT_EQ(open.Fault->Line, 2);
    // Two, not one: the game in which the comment was left open is listed as well.
    EXPECT_EQ(open.Games.size(), 2u);
}

TEST(PgnRead, LooksLikePgnTellsPgnFromOtherFiles) {
    EXPECT_TRUE(LooksLikePgn("[Event \"x\"]\n"));
    // A byte order mark and blanks ahead of the first bracket must not hide it.
    EXPECT_TRUE(LooksLikePgn("\xEF\xBB\xBF  [Game \"Chinese Chess\"]"));
    // Moves alone are enough, without tags, and the next case shows that even the move number may
    // be missing.
    EXPECT_TRUE(LooksLikePgn("1. h2e2 h9g7"));
    EXPECT_TRUE(LooksLikePgn("炮二平五 马８进７"));
    EXPECT_FALSE(LooksLikePgn(testing::Record4));
    EXPECT_FALSE(LooksLikePgn(StartFen));
    EXPECT_FALSE(LooksLikePgn("XQ\x0a"));
}

} // namespace
} // namespace xq
