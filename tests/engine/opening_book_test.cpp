#include "engine/opening_book.h"

#include "engine/search.h"
#include "test_util.h"

#include <filesystem>
#include <fstream>

namespace xq {
namespace {

// The start position with Black (the computer) on top, after the human's moves.
std::unique_ptr<Game> AfterMoves(std::initializer_list<std::pair<const char*, const char*>> moves) {
    auto game = testing::GameFromFen(StartFen);
    for (auto [from, to] : moves) {
        EXPECT_TRUE(game->MakeMove(ParseSquareName(from), ParseSquareName(to)));
    }
    game->Ply = 0;
    return game;
}

BookLine Line(std::initializer_list<MoveNumber> moves) {
    BookLine line{};
    int i = 0;
    for (MoveNumber m : moves) line[i++] = static_cast<i16>(m);
    return line;
}

// Line transformed as a whole.
BookLine Transformed(int t, std::initializer_list<MoveNumber> moves) {
    BookLine line{};
    int i = 0;
    for (MoveNumber m : moves) line[i++] = static_cast<i16>(TransformMove(t, m));
    return line;
}

class TempFile {
  public:
    explicit TempFile(const std::vector<unsigned char>& bytes)
        : Path(std::filesystem::temp_directory_path() /
               ("qarvel_book_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::ofstream out(Path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    }
    ~TempFile() { std::filesystem::remove(Path); }
    const std::filesystem::path Path;
};

TEST(OpeningBook, TransformsAreTheirOwnInverse) {
    EXPECT_EQ(TransformSquare(1, 0), 8);
    EXPECT_EQ(TransformSquare(2, 0), 81);
    EXPECT_EQ(TransformSquare(3, 0), 89);
    EXPECT_EQ(TransformSquare(1, 22), 22);
    EXPECT_EQ(TransformMove(1, 1922), 2522);
    EXPECT_EQ(TransformMove(3, 120), 8869);
    for (int t = 0; t < 4; ++t)
        for (int s = 0; s < SquareCount; ++s)
            EXPECT_EQ(TransformSquare(t, TransformSquare(t, s)), s);
    EXPECT_EQ(TransformMove(0, 9099), -1);
    EXPECT_EQ(TransformMove(2, -1922), -1);
}

TEST(OpeningBook, ReadsWholeRecordsOnly) {
    // 250 bytes: two whole records and half of a third.
    std::vector<unsigned char> bytes(250, 0);
    bytes[0] = 0x86, bytes[1] = 0x1b;     // 7046
    bytes[2] = 0x82, bytes[3] = 0x07;     // 1922
    bytes[100] = 0xff, bytes[101] = 0xff; // -1
    bytes[198] = 0x78, bytes[199] = 0x00; // 120, last entry of record 2
    bytes[200] = 0x01;
    TempFile file(bytes);
    OpeningBook book = ReadOpeningBook(file.Path);
    ASSERT_EQ(book.size(), 2u);
    EXPECT_EQ(book[0][0], 7046);
    EXPECT_EQ(book[0][1], 1922);
    EXPECT_EQ(book[0][2], 0);
    EXPECT_EQ(book[1][0], -1);
    EXPECT_EQ(book[1][49], 120);
    FreeOpeningBook(book);
    EXPECT_TRUE(book.empty());
}

TEST(OpeningBook, MissingOrShortFileGivesAnEmptyBook) {
    EXPECT_TRUE(ReadOpeningBook("/nonexistent/dir/openbook.dat").empty());
    TempFile file(std::vector<unsigned char>(99, 1));
    EXPECT_TRUE(ReadOpeningBook(file.Path).empty());
}

TEST(OpeningBook, FixedFirstMovesWithoutABook) {
    auto game = AfterMoves({});
    const OpeningBook empty;
    EXPECT_EQ(BookCandidates(*game, empty),
              std::vector<MoveNumber>(FixedFirstMoves.begin(), FixedFirstMoves.end()));
    for (std::uint32_t r = 0; r < 8; ++r)
        EXPECT_EQ(BookMove(*game, empty, [r] { return r; }), FixedFirstMoves[r % 4]);
    // A book with lines changes nothing for the opening move.
    const OpeningBook some{Line({724, 7067}), Line({2522, 6467})};
    EXPECT_EQ(BookCandidates(*game, some),
              std::vector<MoveNumber>(FixedFirstMoves.begin(), FixedFirstMoves.end()));
}

TEST(OpeningBook, MatchesUnderEverySymmetry) {
    // The human opened with the central cannon h2e2 (70 -> 67); the line answers
    // with the same-direction cannon h7e7 (19 -> 22), written in each of the
    // four orientations.
    auto game = AfterMoves({{"h2", "e2"}});
    for (int t = 0; t < 4; ++t) {
        const OpeningBook book{Transformed(t, {7067, 1922})};
        EXPECT_EQ(BookCandidates(*game, book), std::vector<MoveNumber>{1922}) << "transform " << t;
        EXPECT_EQ(BookMove(*game, book, [] { return 12345u; }), 1922) << "transform " << t;
    }
    // b2e2 is h2e2 mirrored; the answer comes back mirrored too.
    auto mirrored = AfterMoves({{"b2", "e2"}});
    const OpeningBook book{Line({7067, 1922})};
    EXPECT_EQ(BookCandidates(*mirrored, book), std::vector<MoveNumber>{2522});
}

TEST(OpeningBook, OnlyTheFirstMatchingSymmetryCounts) {
    // 4 -> 13 is its own mirror left to right, so transforms 0 and 1 both match;
    // the line must still offer one candidate, not two.
    auto game = testing::GameFromFen(StartFen);
    game->MakeMove(ParseSquareName("e0"), ParseSquareName("e1"));
    game->Ply = 0;
    const OpeningBook book{Line({8576, 120})};
    EXPECT_EQ(BookCandidates(*game, book), std::vector<MoveNumber>{120});
}

TEST(OpeningBook, CandidatesAreFilteredAndCountedPerLine) {
    auto game = AfterMoves({{"h2", "e2"}});
    const OpeningBook book{
        Line({7067, 724}),  // horse h9g7
        Line({7067}),       // ends where the game stands: nothing
        Line({7064, 1922}), // another game
        Line({7067, 6461}), // the human's piece: dropped
        Line({7067, 724}),  // the same answer again counts twice
        Line({7067, 1921}), // cannon b7d7
        Line({7067, 2226}), // nothing on 22: dropped
        Line({7067, 1922}),
    };
    const std::vector<MoveNumber> kept = BookCandidates(*game, book);
    EXPECT_EQ(kept, (std::vector<MoveNumber>{724, 724, 1921, 1922}));
    EXPECT_EQ(BookMove(*game, book, [] { return 3u; }), 1922);
    EXPECT_EQ(BookMove(*game, book, [] { return 5u; }), 724);
}

TEST(OpeningBook, CollectsAtMost500Candidates) {
    auto game = AfterMoves({{"h2", "e2"}});
    OpeningBook book(600, Line({7067, 724}));
    book.push_back(Line({7067, 1922})); // beyond the area: never offered
    const std::vector<MoveNumber> kept = BookCandidates(*game, book);
    EXPECT_EQ(kept.size(), static_cast<std::size_t>(BookCandidateLimit));
    EXPECT_EQ(std::count(kept.begin(), kept.end(), 1922), 0);
}

TEST(OpeningBook, DropsMovesThatAreNotLegalHere) {
    auto game = AfterMoves({{"h2", "e2"}});
    const OpeningBook book{
        Line({7067, 101}),  // a horse "moving" onto its own square
        Line({7067, 1901}), // cannon onto its own horse
        Line({7067, 2122}), // nothing stands on 21
        Line({7067, 9922}), // not a square
        Line({7067, -120}),
    };
    EXPECT_TRUE(BookCandidates(*game, book).empty());
    EXPECT_EQ(BookMove(*game, book), -1);
}

TEST(OpeningBook, NoMatchGivesNothing) {
    auto game = AfterMoves({{"h2", "e2"}, {"h7", "e7"}, {"h0", "g2"}});
    const OpeningBook book{Line({7067, 1922, 8869, 120}), Line({7067, 2522})};
    EXPECT_TRUE(BookCandidates(*game, book).empty());
    const OpeningBook answers{Line({7067, 2522, 8869, 120})};
    EXPECT_EQ(BookCandidates(*game, answers), std::vector<MoveNumber>{120});
}

TEST(OpeningBook, ThinkPlaysTheBookMove) {
    auto game = AfterMoves({{"h2", "e2"}});
    Engine engine(SearchLimits{.TickBudget = 0, .DepthCap = 2});
    engine.Book = std::make_shared<const OpeningBook>(OpeningBook{Line({7067, 724})});
    engine.Think(*game, true);
    EXPECT_EQ(engine.BestMove, (BoardMove{7, 24}));
    EXPECT_TRUE(engine.Report.FromBook);
    engine.Think(*game, false);
    EXPECT_FALSE(engine.Report.FromBook);
    EXPECT_EQ(engine.Report.Depth, 2);
}

} // namespace
} // namespace xq
