/*
 * Checks that position texts are read into a board and written back, and that bad ones are refused
 * with a reason. A text goes through ParseFen, whose result holds either a board with the side to
 * move or an error text. Accepted boards are compared by board text, king squares or rewritten
 * FEN. The last test covers the conversion between square numbers and names.
 */
#include "game/fen.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

TEST(Fen, StartPositionMatchesTheBoardText) {
    auto parsed = ParseFen(StartFen);
    ASSERT_TRUE(parsed) << parsed.Error();
    EXPECT_EQ(parsed->Board.BoardToText(), StartBoardText);
    EXPECT_EQ(parsed->SideToMove, Red);
    // Squares count from a9 at the top left, nine to a rank, so e9 is 4 and e0 is 9 * 9 + 4 = 85.
    EXPECT_EQ(parsed->Board.KingSquare[0], 4);
    EXPECT_EQ(parsed->Board.KingSquare[1], 85);
    EXPECT_EQ(WriteFen(parsed->Board, Red), StartFen);
}

TEST(Fen, SynonymsAndSideToMove) {
    // H and E are read as N and B, and r as the red side, so this is the start position again.
    auto withHE = ParseFen("rheakaehr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RHEAKAEHR r");
    ASSERT_TRUE(withHE);
    EXPECT_EQ(withHE->Board.BoardToText(), StartBoardText);
    EXPECT_EQ(withHE->SideToMove, Red);
    auto black = ParseFen("  4k4/9/9/9/9/9/9/9/9/3K5 b - - 0 1");
    ASSERT_TRUE(black);
    EXPECT_EQ(black->SideToMove, Black);
    EXPECT_EQ(WriteFen(black->Board, Black), "4k4/9/9/9/9/9/9/9/9/3K5 b - - 0 1");
    // The side field may be left out altogether.
    EXPECT_TRUE(ParseFen("4k4/9/9/9/9/9/9/9/9/3K5"));
}

TEST(Fen, MalformedGivesAnError) {
    // Where both kings are in place they stand on different files, so facing kings cannot be what
    // refuses a text. The rank 3K4x adds up to nine files, which leaves the letter as its only
    // fault, while 3K55 adds up to fourteen.
    const char* bad[] = {
        "",
        "4k4/9/9/9/9/9/9/9/9 w",       // 9 ranks
        "4k4/9/9/9/9/9/9/9/9/3K5/9 w", // 11 ranks
        "4k5/9/9/9/9/9/9/9/9/3K5 w",   // 10 files
        "4k3/9/9/9/9/9/9/9/9/3K5 w",   // 8 files
        "4k4/9/9/9/9/9/9/9/9/3K4x w",  // unknown letter
        "4k4/9/9/9/9/9/9/9/9/9 w",     // no red king
        "4k4/4k4/9/9/9/9/9/9/9/3K5 w", // two black kings
        "9/9/9/9/k8/9/9/9/9/3K5 w",    // king outside its palace
        "4k4/9/9/9/9/9/9/9/9/3K5 x",   // side
        "4k4/9/9/9/9/9/9/9/9/3K55 w",
    };
    for (const char* fen : bad) {
        auto parsed = ParseFen(fen);
        EXPECT_FALSE(parsed) << fen;
        EXPECT_FALSE(parsed.Error().empty()) << fen;
    }
}

TEST(Fen, PositionsNoGameReachesAreRefusedSayingWhy) {
    // Why is a part of the expected error, or empty where the position must be accepted. In the
    // chariot case the kings also face each other on the d file, yet the error has to name the
    // chariots.
    const struct {
        const char* Fen;
        const char* Why;
    } cases[] = {
        {"4k4/9/9/9/9/9/9/9/9/3KK4 w", "exactly one king"},
        {"4k4/9/9/9/9/9/9/9/9/4K4 w", "kings face each other"},
        {"4k4/4R4/9/9/9/9/9/9/9/3K5 w", "side not to move is in check"},
        {"3k5/9/9/PPPPPP3/9/9/9/9/9/4K4 w", "Red has more soldiers than a side starts with"},
        {"3k5/9/9/9/9/9/9/9/9/RRRK1R3 w", "Red has more chariots"},
        {"3k5/9/9/9/9/9/9/9/P8/4K4 w", "red soldier on a1 stands where its kind never can (behind"},
        {"3k5/9/9/9/9/9/9/1P7/9/4K4 w", "red soldier on b2"},
        {"3k5/9/9/9/9/9/9/p8/9/4K4 w", ""}, // a black pawn far advanced is fine
        {"3k5/9/9/9/9/9/9/9/9/A3K4 w", "red advisor on a0 stands where its kind never can"},
        {"3k5/9/9/9/4B4/9/9/9/9/4K4 w", "red elephant on e5"},
        {"3k1b3/9/9/9/9/9/9/9/9/4K4 w", "black elephant on f9"},
        {"4k4/9/9/9/9/9/9/9/9/3K5 w", ""},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseFen(c.Fen);
        if (c.Why[0] == '\0') {
            EXPECT_TRUE(parsed.Ok()) << c.Fen << ": " << parsed.Error();
            continue;
        }
        ASSERT_FALSE(parsed.Ok()) << c.Fen;
        EXPECT_NE(parsed.Error().find(c.Why), std::string::npos) << c.Fen << ": " << parsed.Error();
        // The layout alone is still read, for boards laid on purpose.
        if (std::string_view(c.Why).find("king") == std::string_view::npos) {
            EXPECT_TRUE(ParseFenLayout(c.Fen).Ok()) << c.Fen;
        }
    }
}

TEST(Fen, SquareNames) {
    EXPECT_EQ(SquareName(0), "a9");
    EXPECT_EQ(SquareName(89), "i0");
    EXPECT_EQ(MoveName(70, 67), "h2e2");
    EXPECT_EQ(ParseSquareName("h2"), 70);
    // The files end at i, and a lone letter has no rank. Failure is -1 because 0 is a real square,
    // a9.
    EXPECT_EQ(ParseSquareName("j2"), -1);
    EXPECT_EQ(ParseSquareName("a"), -1);
}

} // namespace
} // namespace xq
