#include "game/position.h"
#include "game/square_set.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace xq {
namespace {

Position StartWithBottom(i16 bottom) {
    Position p;
    p.SetBottomHalf(bottom);
    p.SetTopHalf(bottom == Black);
    p.CountPieces();
    return p;
}

TEST(Position, StartsEmpty) {
    Position p;
    EXPECT_EQ(p.BoardToText(), std::string(90, 'N'));
}

TEST(Position, StartPositionTextInBothOrientations) {
    const Position red = StartWithBottom(Red);
    EXPECT_EQ(red.BoardToText(), StartBoardText);
    EXPECT_EQ(red.KingSquare[0], 4);
    EXPECT_EQ(red.KingSquare[1], 85);
    EXPECT_EQ(red.BottomSide(), Red);

    const Position black = StartWithBottom(Black);
    const std::string reversed(StartBoardText.rbegin(), StartBoardText.rend());
    // Read backwards, the text begins with Red's back row.
    EXPECT_EQ(black.BoardToText(), reversed);
    EXPECT_EQ(black.BoardToText().substr(0, 9), "123454321");
    EXPECT_EQ(black.BottomSide(), Black);
}

TEST(Position, RotateAndSwapTwiceRestoreAndLeaveKingsAlone) {
    Position p = StartWithBottom(Red);
    p.Clear(54);
    p.Put(40, Black, Horse);
    const Position before = p;
    p.RotateBoard();
    EXPECT_EQ(p.BoardKind[89 - 40], Horse);
    EXPECT_EQ(p.KingSquare, before.KingSquare);
    p.RotateBoard();
    EXPECT_EQ(p, before);
    p.SwapColors();
    EXPECT_EQ(p.BoardColor[85], Black);
    EXPECT_EQ(p.BoardColor[50], NoSide);
    EXPECT_EQ(p.KingSquare, before.KingSquare);
    p.SwapColors();
    EXPECT_EQ(p, before);
}

TEST(Position, FindKingsKeepsAnEntryWithNoKing) {
    Position p;
    p.KingSquare = {7, 77};
    p.Put(23, Black, King);
    p.FindKings();
    EXPECT_EQ(p.KingSquare[0], 23);
    EXPECT_EQ(p.KingSquare[1], 77);
}

TEST(Position, CountPiecesOnStart) {
    const Position p = StartWithBottom(Red);
    const std::array<i16, 7> perSide{5, 2, 2, 2, 2, 2, 1};
    for (int kind = 0; kind < 7; ++kind) {
        EXPECT_EQ(p.PieceCounts[kind], perSide[kind]) << kind;
        EXPECT_EQ(p.PieceCounts[7 + kind], perSide[kind]) << kind;
    }
}

TEST(Position, CanStandOn) {
    Position p = StartWithBottom(Red);
    struct Case {
        int piece;
        int square;
        bool expected;
    };
    const Case cases[] = {
        {-107, 13, false}, // Red king from the palette, top palace
        {-7, 13, true},    // Black king, top palace
        {-107, 76, true},  {-7, 76, false},   {-1, 50, true}, // Black soldier beyond the river
        {-1, 28, false}, // Black soldier on its own side, not a soldier square
        {-1, 27, true},    {-101, 53, true},  {-101, 46, false}, {-101, 10, true},
        {-102, 13, false}, {-102, 76, true},  {-2, 3, true},     {-2, 4, false},
        {-103, 67, true},  {-103, 22, false}, {-3, 22, true},    {-104, 0, true},
        {-105, 44, true},  {-106, 89, true},  {85, 76, true}, // the red king on the board
        {85, 13, false},   {81, 40, true},    {54, 50, false},   {54, 36, true},
        {40, 41, false},   // empty square: no piece, no place
        {-108, 40, false}, // not a kind
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.CanStandOn(c.piece, c.square), c.expected) << c.piece << " on " << c.square;
}

TEST(Position, TextRoundTripAndShortText) {
    const std::string text = "1NNNINNNNNNNNNNNNNNJNNNNKNNN7NNNNNNNNFNNNNNNNNNNNNN3NNNNNGNNNNNNNNHNN"
                             "N6NNNNN5NNNNNNNNNNN2E";
    ASSERT_EQ(text.size(), 90u);
    Position p;
    ASSERT_TRUE(p.TextToBoard(text));
    EXPECT_EQ(p.BoardToText(), text);

    const Position before = p;
    EXPECT_FALSE(p.TextToBoard(text.substr(0, 89)));
    EXPECT_EQ(p, before);

    // A character that is none of the fifteen leaves its square as it was.
    std::string odd = text;
    odd[0] = '?';
    odd[1] = '2';
    ASSERT_TRUE(p.TextToBoard(odd));
    EXPECT_EQ(p.BoardKind[0], Chariot);
    EXPECT_EQ(p.BoardKind[1], Horse);
}

TEST(SquareSet, FindsTheSquaresAPlainScanFinds) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> piece(0, 15);
    for (int round = 0; round < 200; ++round) {
        Position p;
        // Random boards, and ones with the last squares and those beside the
        // word boundary taken.
        for (int s = 0; s < SquareCount; ++s) {
            const int r = round < 100                            ? piece(random)
                          : (s == 63 || s == 64 || s >= 88) ? s % 14
                                                            : 14;
            if (r < 14) p.Put(s, static_cast<i16>(r / 7), static_cast<i16>(r % 7));
        }
        for (const i16 color : {Black, Red, NoSide}) {
            std::vector<int> expected, found;
            for (int s = 0; s < SquareCount; ++s)
                if (p.BoardColor[s] == color) expected.push_back(s);
            SquaresWhere(p.BoardColor, color).ForEach([&](int s) { found.push_back(s); });
            EXPECT_EQ(found, expected) << "colour " << color << ", round " << round;
        }
        std::vector<int> occupied, found;
        for (int s = 0; s < SquareCount; ++s)
            if (p.BoardKind[s] != Empty) occupied.push_back(s);
        SquaresWhere(p.BoardKind, Empty).Complement().ForEach([&](int s) { found.push_back(s); });
        EXPECT_EQ(found, occupied) << "round " << round;
    }
}

} // namespace
} // namespace xq
