// XQF files of the first version, built here byte by byte from the layout the
// reader documents, and the formats told apart by content.
#include "game/fen.h"
#include "records/pgn.h"
#include "records/record_file.h"
#include "records/record_formats.h"
#include "records/xqf.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace xq {
namespace {

// Moves are listed in file order: a move, the rest of its line, and only then the alternative to
// it. The flags must match what follows, or later records attach to the wrong move.
struct XqfMove {
    std::string_view Move; // ICCS, "h2e2"
    bool Next;             // a further move follows in this line
    bool Alternative;      // an alternative to this move follows its line
    std::string_view Comment = {};
};

// File times ten plus rank: a0 is 0, h2 is 72, e9 is 49. Expects two characters and does not check
// them.
int Value(std::string_view square) {
    return (square[0] - 'a') * 10 + (square[1] - '0');
}

// The start position's 32 piece bytes.
std::array<std::uint8_t, 32> StartPieces() {
    // This is the slot order of the piece bytes; the tests below rely on slot 0 being a chariot, 4
    // the king and 9 a cannon.
    const char* red[] = {"a0", "b0", "c0", "d0", "e0", "f0", "g0", "h0",
                         "i0", "b2", "h2", "a3", "c3", "e3", "g3", "i3"};
    std::array<std::uint8_t, 32> out{};
    for (std::size_t i = 0; i < 16; ++i) {
        out[i] = static_cast<std::uint8_t>(Value(red[i]));
        std::string black = red[i];
        // Black mirrors Red: the file stays and rank r becomes 9 - r, so b2 (12) gives b7 (17),
        // sixteen slots further on.
        black[1] = static_cast<char>('9' - (black[1] - '0'));
        out[i + 16] = static_cast<std::uint8_t>(Value(black));
    }
    return out;
}

struct XqfFixture {
    int Version = 10;
    std::array<std::uint8_t, 32> Pieces = StartPieces();
    int FirstSide = 0;
    int Result = 0;
    std::string_view Red, Black, Event;
    std::string_view StartComment;
    std::vector<XqfMove> Moves;

    // Writes a length byte and then the GBK text in place, which keeps the header's size. The text
    // must fit its field: Red's has room for 15 bytes before Black's length byte at 0x1C0.
    static void Field(std::string& out, std::size_t at, std::string_view utf8) {
        const std::string gbk = FromUtf8(utf8, CodePage::Gbk);
        out[at] = static_cast<char>(gbk.size());
        out.replace(at + 1, gbk.size(), gbk);
    }

    // Appends an eight-byte head, whose last four bytes hold the comment length low byte first,
    // then the comment. The length counts GBK bytes, not characters: 中炮 is 4, which makes a record
    // of 12 bytes.
    static void Record(std::string& out, int from, int to, int tag, std::string_view comment) {
        const std::string gbk = FromUtf8(comment, CodePage::Gbk);
        out += static_cast<char>(from + 24);
        out += static_cast<char>(to + 24);
        out += static_cast<char>(tag);
        out += '\0';
        for (int shift = 0; shift < 32; shift += 8)
            out += static_cast<char>((gbk.size() >> shift) & 0xFF);
        out += gbk;
    }

    std::string Bytes() const {
        // The header gets its full size first, so fields can be set at fixed offsets and records
        // appended right behind it.
        std::string out(XqfHeaderSize, '\0');
        out[0] = 'X';
        out[1] = 'Q';
        out[2] = static_cast<char>(Version);
        for (std::size_t i = 0; i < 32; ++i) out[0x10 + i] = static_cast<char>(Pieces[i]);
        out[0x32] = static_cast<char>(FirstSide);
        out[0x33] = static_cast<char>(Result);
        Field(out, 0x150, Event);
        Field(out, 0x1B0, Red);
        Field(out, 0x1C0, Black);
        // The first record stands for no move: it carries the comment on the start position and
        // tells whether moves follow.
        Record(out, 0, 0, Moves.empty() ? 0 : 0xF0, StartComment);
        // The high half of the tag says that the line goes on, the low half that an alternative
        // comes later: h9g7 with both gives 0xFF, h2e2 gives 0xF0.
        for (const XqfMove& m : Moves)
            Record(out, Value(m.Move.substr(0, 2)), Value(m.Move.substr(2, 2)),
                   (m.Next ? 0xF0 : 0) | (m.Alternative ? 0x0F : 0), m.Comment);
        return out;
    }
};

// A main line with a comment, a move with two alternatives, the first of
// which holds an alternative of its own.
XqfFixture Branching() {
    XqfFixture f;
    f.Red = "王天一";
    f.Black = "郑惟桐";
    f.Event = "全国象棋甲级联赛";
    f.Result = 1;
    f.StartComment = "开局";
    // The latest open alternative comes first. The main line ends at h0g2, so b9c7 replaces h9g7;
    // its line ends at a9b9, then b0a2 replaces b0c2 and c6c5 replaces b9c7.
    f.Moves = {
        {"h2e2", true, false, "中炮"}, {"h9g7", true, true},   {"h0g2", false, false},
        {"b9c7", true, true},          {"b0c2", true, true},   {"a9b9", false, false},
        {"b0a2", false, false},        {"c6c5", false, false},
    };
    return f;
}

// The same tree in PGN, where alternatives directly follow their move. Here c6c5, flagged on b9c7,
// becomes a second alternative to h9g7.
constexpr std::string_view BranchingPgn =
    "{开局} 1. h2e2 {中炮} h9g7 (1... b9c7 2. b0c2 (2. b0a2) 2... a9b9) (1... c6c5) 2. h0g2 1-0";

TEST(Xqf, ReadsPiecesTagsCommentsAndAlternatives) {
    const std::string bytes = Branching().Bytes();
    EXPECT_EQ(DetectRecordFormat(bytes), RecordFormat::Xqf);
    const XqfRead read = ReadXqf(bytes);
    ASSERT_TRUE(read.Ok()) << read.Fault;
    const PgnGames expected = ReadPgn(BranchingPgn);
    ASSERT_FALSE(expected.Fault) << expected.Fault->Message();
    ASSERT_EQ(expected.Games.size(), 1u);
    EXPECT_TRUE(SameLines(read.Game.Main, expected.Games[0].Main))
        << WritePgn(read.Game, Notation::Iccs);
    EXPECT_EQ(read.Game.Start.BoardToText(), StartBoardText);
    EXPECT_EQ(read.Game.Tag("Red"), "王天一");
    EXPECT_EQ(read.Game.Tag("Black"), "郑惟桐");
    EXPECT_EQ(read.Game.Tag("Event"), "全国象棋甲级联赛");
    EXPECT_EQ(read.Game.Result, "1-0");
}

TEST(Xqf, AnEndgameWithBlackToMove) {
    XqfFixture f;
    // 0xFF is no square and marks a piece as absent, so just the three set below remain.
    f.Pieces.fill(0xFF);
    f.Pieces[4] = static_cast<std::uint8_t>(Value("d0"));  // Red's king
    f.Pieces[0] = static_cast<std::uint8_t>(Value("a1"));  // Red's chariot
    f.Pieces[20] = static_cast<std::uint8_t>(Value("e9")); // Black's king
    f.FirstSide = 1;
    f.Moves = {{"e9f9", true, false}, {"a1a9", false, false, " 将死}\r\n"}};
    const XqfRead read = ReadXqf(f.Bytes());
    ASSERT_TRUE(read.Ok()) << read.Fault;
    EXPECT_EQ(WriteFen(read.Game.Start, read.Game.FirstSide), "4k4/9/9/9/9/9/9/9/R8/3K5 b - - 0 1");
    ASSERT_EQ(read.Game.Main.Moves.size(), 2u);
    // Kept as PGN can carry it: no surrounding blanks, no closing brace.
    EXPECT_EQ(read.Game.Main.Moves[1].Comment, "将死｝");
    // A plain closing brace would end the PGN comment early and break this round trip.
    const PgnGames again = ReadPgn(WritePgn(read.Game));
    ASSERT_EQ(again.Games.size(), 1u);
    EXPECT_TRUE(SameLines(again.Games[0].Main, read.Game.Main));
}

TEST(Xqf, FaultsNameTheByteOffsetAndKeepTheMovesBefore) {
    const std::string good = Branching().Bytes();
    struct Case {
        std::string_view What;
        std::string Bytes;
        std::string Fault;
        std::size_t MovesKept;
    };
    std::vector<Case> cases;
    {
        XqfFixture f = Branching();
        f.Version = 11;
        cases.push_back(
            {"a later version", f.Bytes(), "byte offset 2: XQF version 1.1 is not read", 0});
        f.Version = 18;
        cases.push_back({"the last version", f.Bytes(), "XQF version 1.8 is not read", 0});
    }
    cases.push_back({"no magic", "XY" + good.substr(2), "not an XQF file", 0});
    cases.push_back({"a short header", good.substr(0, 500), "not an XQF file", 0});
    {
        XqfFixture g = Branching();
        // Puts the cannon on a0, where slot 0 already stands. The fault names the byte of the
        // second piece: 16 + 9 = 25.
        g.Pieces[9] = 0; // the cannon onto Red's chariot
        cases.push_back(
            {"two pieces on a square", g.Bytes(), "byte offset 25: two pieces on a0", 0});
        XqfFixture h = Branching();
        h.Pieces[4] = static_cast<std::uint8_t>(Value("a0") + 1); // the king on a1
        h.Pieces[0] = 0xFF;
        cases.push_back({"a king outside its palace", h.Bytes(), "byte offset 16: the pieces", 0});
    }
    {
        XqfFixture f = Branching();
        f.Moves[2] = {"h0h5", false, false}; // a horse cannot go there
        // The start record is 8 + 4 bytes, h2e2 8 + 4, h9g7 8.
        cases.push_back({"an illegal move", f.Bytes(),
                         "byte offset " + std::to_string(XqfHeaderSize + 12 + 12 + 8) +
                             ": the move h0h5 is not a legal move of Red",
                         2});
    }
    // The cut leaves 5 of the 8 head bytes of h9g7. The fault names the start of that record, and
    // h2e2 before it is kept.
    cases.push_back(
        {"a record cut short", good.substr(0, XqfHeaderSize + 12 + 12 + 5),
         "byte offset " + std::to_string(XqfHeaderSize + 24) + ": a move record cut short", 1});
    {
        std::string bytes = good;
        // This is the top byte of the length, turning 4 into 0x7F000004. The fault names the
        // length field, not the record's start, and h2e2 is not kept although its squares are
        // readable.
        bytes[XqfHeaderSize + 12 + 4 + 3] = '\x7F'; // h2e2's comment length, far past the end
        cases.push_back({"a comment past the end", bytes,
                         "byte offset " + std::to_string(XqfHeaderSize + 12 + 4) + ": a comment of",
                         0});
    }
    for (const Case& c : cases) {
        const XqfRead read = ReadXqf(c.Bytes);
        ASSERT_FALSE(read.Ok()) << c.What;
        EXPECT_NE(read.Fault.find(c.Fault), std::string::npos) << c.What << ": " << read.Fault;
        EXPECT_EQ(read.Game.Main.Moves.size(), c.MovesKept) << c.What;
    }
}

TEST(RecordFormats, ToldApartByContent) {
    // Squares here count nine to a row from the top: h2 is 7 * 9 + 7 = 70, unlike the 72 that
    // Value gives.
    const PlyCode h2e2 = MakePlyCode(70, 67), h9g7 = MakePlyCode(7, 24);
    const std::string cnc = std::string(StartBoardText) + h2e2.From + h2e2.To + h9g7.From +
                            h9g7.To + std::string(RecordEnd);
    // Moves counts the main line only: Branching has eight moves, three of them there. A FEN
    // counts as a game without moves.
    const struct {
        std::string_view What;
        std::string Bytes;
        RecordFormat Format;
        std::size_t Moves;
    } files[] = {
        {"cnc", cnc, RecordFormat::Cnc, 2},
        {"pgn", "[Event \"x\"]\n1. h2e2 h9g7 *\n", RecordFormat::Pgn, 2},
        {"pgn without tags", "1. 炮二平五 马８进７ *", RecordFormat::Pgn, 2},
        {"fen", std::string(StartFen) + "\n", RecordFormat::Fen, 0},
        {"xqf", Branching().Bytes(), RecordFormat::Xqf, 3},
    };
    for (const auto& f : files) {
        EXPECT_EQ(DetectRecordFormat(f.Bytes), f.Format) << f.What;
        const RecordsRead read = ReadRecords(f.Bytes);
        ASSERT_TRUE(read.Ok()) << f.What << ": " << read.Fault;
        EXPECT_EQ(read.Games.front().Main.Moves.size(), f.Moves) << f.What;
    }
    for (std::string_view junk : {std::string_view("hello world"), std::string_view(""),
                                  std::string_view("\x01\x02\x03")}) {
        const RecordsRead read = ReadRecords(junk);
        EXPECT_FALSE(read.Ok());
        EXPECT_NE(read.Fault.find("not a game record"), std::string::npos) << read.Fault;
    }
    // Both kings stand on the e file with nothing between them. The text passes as a FEN, so the
    // fault is about the position, not the format.
    const RecordsRead badFen = ReadRecords("4k4/9/9/9/9/9/9/9/9/4K4 w - - 0 1");
    EXPECT_NE(badFen.Fault.find("kings face each other"), std::string::npos) << badFen.Fault;
}

} // namespace
} // namespace xq
