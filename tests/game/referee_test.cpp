#include "test_util.h"

namespace xq {
namespace {

using testing::GameFromFen;

constexpr std::string_view Middle =
    "r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 w";

// The same game with the board turned so that Black is at the bottom.
std::unique_ptr<Game> Turned(const Game& game) {
    auto turned = std::make_unique<Game>();
    static_cast<Position&>(*turned) = game;
    turned->RotateBoard();
    turned->FindKings();
    return turned;
}

TEST(Referee, IsLegalMoveAgreesInBothOrientations) {
    for (std::string_view fen :
         {Middle, StartFen, std::string_view("3k5/4a4/9/9/9/9/9/9/4A4/5K3 w")}) {
        auto game = GameFromFen(fen);
        auto turned = Turned(*game);
        ASSERT_EQ(turned->BottomSide(), Black);
        const Position redBottom = *game;
        const Position blackBottom = *turned;
        int legal = 0;
        for (int side : {Red, Black}) {
            for (int from = 0; from < SquareCount; ++from) {
                for (int to = 0; to < SquareCount; ++to) {
                    const bool a = game->IsLegalMove(from, to, side);
                    const bool b = turned->IsLegalMove(89 - from, 89 - to, side);
                    ASSERT_EQ(a, b) << fen << " " << from << "-" << to;
                    legal += a;
                }
            }
        }
        EXPECT_GT(legal, 0);
        EXPECT_EQ(static_cast<const Position&>(*game), redBottom);
        EXPECT_EQ(static_cast<const Position&>(*turned), blackBottom);
    }
}

TEST(Referee, IllegalRequests) {
    auto game = GameFromFen(StartFen);
    EXPECT_FALSE(game->IsLegalMove(64, 64, Red)) << "dropped on its own square";
    EXPECT_FALSE(game->IsLegalMove(40, 41, Red)) << "both squares empty";
    EXPECT_FALSE(game->IsLegalMove(81, 82, Red)) << "own piece";
    EXPECT_FALSE(game->IsLegalMove(64, 1, Black)) << "not the mover's piece";
    EXPECT_FALSE(game->IsLegalMove(-1, 1, Red));
    EXPECT_FALSE(game->IsLegalMove(64, 90, Red));
    EXPECT_TRUE(game->IsLegalMove(64, 1, Red));
    EXPECT_TRUE(game->IsLegalMove(19, 82, Black));
}

TEST(Referee, IsInCheckCannonScreens) {
    struct Case {
        const char* fen;
        bool redInCheck;
        bool blackInCheck;
    };
    const Case cases[] = {
        {"4k4/9/9/9/4c4/9/9/4P4/9/4K4 w", true, false},    // cannon behind one piece
        {"4k4/9/9/9/4c4/9/4P4/4P4/9/4K4 w", false, false}, // two pieces between
        {"4k4/9/9/9/9/9/9/9/9/3K1R3 w", false, false},
        {"4k4/4R4/9/9/9/9/9/9/9/3K5 w", false, true},
        {"4k4/9/9/9/9/9/9/9/9/4K4 w", true, true},     // kings facing
        {"4k4/9/9/9/9/9/9/9/4p4/3K5 w", false, false}, // soldier beside the palace, not next
        {"4k4/9/9/9/9/9/9/9/3p5/3K5 w", true, false},  // soldier right in front
        {"3k5/3P5/9/9/9/9/9/9/9/4K4 w", false, true},
        {"4k4/9/9/9/9/9/9/9/9/3Kp4 w", true, false},     // soldier beside
        {"4P4/4k4/9/9/9/9/9/9/9/3K5 w", false, false},   // a soldier never steps back
        {"3k5/9/9/9/9/9/9/5n3/9/4K4 w", true, false},    // horse, leg free
        {"3k5/9/9/9/9/9/9/5n3/5P3/4K4 w", false, false}, // horse, leg blocked
    };
    for (const Case& c : cases) {
        auto game = GameFromFen(c.fen);
        EXPECT_EQ(game->IsInCheck(Red), c.redInCheck) << c.fen;
        EXPECT_EQ(game->IsInCheck(Black), c.blackInCheck) << c.fen;
        auto turned = Turned(*game);
        EXPECT_EQ(turned->IsInCheck(Red), c.redInCheck) << "turned " << c.fen;
        EXPECT_EQ(turned->IsInCheck(Black), c.blackInCheck) << "turned " << c.fen;
    }
}

TEST(Referee, HasNoMoveLooksAtTheBottomSide) {
    // Red at the bottom: mated by two chariots, stalemated, and free.
    struct Case {
        const char* fen;
        bool noMove;
    };
    const Case cases[] = {
        {"3k5/9/9/9/9/9/9/9/1r7/r3K4 w", true},
        {"3k5/9/9/9/9/9/9/9/3r1r3/4K4 w", true}, // not in check, but nowhere to go
        {"3k5/9/9/9/9/9/9/9/9/r3K4 w", false},
    };
    for (const Case& c : cases) {
        auto game = GameFromFen(c.fen);
        const Position before = *game;
        EXPECT_EQ(game->HasNoMove(Black), c.noMove) << c.fen;
        EXPECT_EQ(static_cast<const Position&>(*game), before);
        // The same board with the codes exchanged: the side on top now has code 1.
        game->SwapColors();
        EXPECT_EQ(game->HasNoMove(Red), c.noMove) << "colours swapped " << c.fen;
    }
}

TEST(Referee, PushAndPopHistory) {
    auto game = GameFromFen("4k4/9/9/9/9/9/9/9/4r4/3K5 w");
    const Position before = *game;
    // Two quiet moves, taken back.
    ASSERT_TRUE(game->PushHistory(84, 75, -1));
    EXPECT_EQ(game->KingSquare[1], 75);
    game->MovePiece(84, 75);
    EXPECT_TRUE(game->PushHistory(4, 3, 17));
    game->MovePiece(4, 3);
    EXPECT_EQ(game->MoveHistory[1].RecordPosition, 17);
    game->PopHistory();
    game->PopHistory();
    EXPECT_EQ(static_cast<const Position&>(*game), before);
    EXPECT_EQ(game->PlyCount, 0);
    game->PopHistory(); // nothing left: nothing happens
    EXPECT_EQ(game->PlyCount, 0);

    // A capture taken back returns the piece with the colour opposite to the mover's.
    game->PushHistory(84, 75, -1);
    game->MovePiece(84, 75);
    game->PushHistory(75, 76, -1);
    game->MovePiece(75, 76);
    game->PopHistory();
    game->PopHistory();
    EXPECT_EQ(game->BoardColor[76], Black);
    EXPECT_EQ(game->BoardKind[76], Chariot);
    EXPECT_EQ(game->BoardKind[84], King);
    EXPECT_EQ(game->KingSquare[1], 84);

    game->PlyCount = HistorySize;
    EXPECT_FALSE(game->PushHistory(84, 75, -1));
}

} // namespace
} // namespace xq

namespace xq {
namespace {

// Each refused move is told apart, and the board is left as it was, with
// either side at the bottom.
TEST(Referee, RefusalOfTellsTheReasonsApart) {
    struct Case {
        const char* Name;
        std::string_view Fen;
        int From, To, Side;
        MoveRefusal Want;
    };
    const Case cases[] = {
        {"legal", "4k4/9/9/9/9/9/9/9/4R4/3K5 w", 76, 13, Red, MoveRefusal::None},
        {"a chariot cannot turn", "4k4/9/9/9/9/9/9/9/4R4/3K5 w", 76, 68, Red,
         MoveRefusal::NotAMove},
        {"an empty square", StartFen, 40, 41, Red, MoveRefusal::NotAMove},
        {"the other side's piece", StartFen, 64, 1, Black, MoveRefusal::NotAMove},
        {"the chariot is pinned", "4k4/4r4/9/9/9/9/9/9/4R4/4K4 w", 76, 75, Red,
         MoveRefusal::ExposesKing},
        {"the king steps into a chariot's file", "3k1r3/9/9/9/9/9/9/9/9/4K4 w", 85, 86, Red,
         MoveRefusal::ExposesKing},
        {"the kings would face", "3k1r3/9/9/9/9/9/9/9/9/4K4 w", 85, 84, Red,
         MoveRefusal::ExposesKing},
        {"in check, a move elsewhere", "4k4/4r4/9/9/9/9/9/9/R8/4K4 w", 72, 73, Red,
         MoveRefusal::IgnoresCheck},
        {"in check, the answer", "4k4/4r4/9/9/9/9/9/9/R8/4K4 w", 85, 84, Red, MoveRefusal::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto game = testing::GameFromFen(c.Fen);
        const Position before = *game;
        EXPECT_EQ(game->RefusalOf(c.From, c.To, c.Side), c.Want);
        EXPECT_EQ(game->IsLegalMove(c.From, c.To, c.Side), c.Want == MoveRefusal::None);
        EXPECT_EQ(static_cast<const Position&>(*game), before);
        auto turned = Turned(*game);
        EXPECT_EQ(turned->RefusalOf(89 - c.From, 89 - c.To, c.Side), c.Want) << "turned";
    }
}

// The fourth shuttle of an attacking piece is told as the repetition rule's,
// and the rule still applies to the generator afterwards; with either side at
// the bottom, where the history is kept in the shown board's squares.
TEST(Referee, RefusalOfNamesTheRepetition) {
    const auto start = testing::GameFromFen("r4k3/9/9/9/9/9/9/9/R8/4K4 w");
    const std::pair<int, int> line[] = {{72, 63}, {0, 1}, {63, 64}, {1, 0}, {64, 63}, {0, 1}};
    for (const bool turn : {false, true}) {
        SCOPED_TRACE(turn ? "Black at the bottom" : "Red at the bottom");
        auto game = turn ? Turned(*start) : testing::GameFromFen("r4k3/9/9/9/9/9/9/9/R8/4K4 w");
        const auto shown = [turn](int square) { return turn ? 89 - square : square; };
        for (auto [from, to] : line) {
            ASSERT_TRUE(game->IsLegalMove(shown(from), shown(to), game->BoardColor[shown(from)]));
            ASSERT_TRUE(game->PushHistory(shown(from), shown(to), -1));
            game->MovePiece(shown(from), shown(to));
        }
        EXPECT_EQ(game->RefusalOf(shown(63), shown(64), Red), MoveRefusal::Repetition);
        EXPECT_FALSE(game->IsLegalMove(shown(63), shown(64), Red));
        EXPECT_EQ(game->RefusalOf(shown(63), shown(54), Red), MoveRefusal::None);
    }
}

} // namespace
} // namespace xq
