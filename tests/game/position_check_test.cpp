/*
 * Checks which positions are refused because the kings face each other or the side not to move is
 * in check. The first test lays pieces by square name and asks PositionFaultOf directly, with Red
 * at the bottom and then on top. The second goes through ParseFen and looks for the same faults in
 * its error text.
 */
#include "game/fen.h"
#include "game/position_check.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace xq {
namespace {

struct Piece {
    const char* Square; // ICCS name, Red at the bottom
    i16 Side;
    i16 Kind;
};

// Square names assume Red at the bottom, so the board is turned only after all pieces are down.
// The pieces are counted last, once the layout is final.
Position Laid(std::initializer_list<Piece> pieces, bool redOnTop) {
    Position board;
    board.ClearBoard();
    for (const Piece& p : pieces) board.Put(ParseSquareName(p.Square), p.Side, p.Kind);
    if (redOnTop) board.RotateBoard();
    board.CountPieces();
    return board;
}

TEST(PositionFault, KingsFacingAndTheWaitingSideInCheck) {
    struct Case {
        const char* Name;
        std::initializer_list<Piece> Pieces;
        i16 ToMove;
        PositionFault Expected;
    };
    // Both stand on the e file, so a case that uses the two together needs a piece between them
    // unless it is about facing kings. Other cases move one king to the d file.
    const Piece blackKing{"e9", Black, King};
    const Piece redKing{"e0", Red, King};
    // Check counts only against the side that is waiting: the chariot on e8 is a fault with Red to
    // move and none with Black to move. The horse on d2 reaches e0 through d1, so a piece on d1
    // stops it. The cannon on e5 needs the soldier on e3 as its screen.
    const Case cases[] = {
        {"kings facing, red to move", {blackKing, redKing}, Red, PositionFault::KingsFacing},
        {"kings facing, black to move", {blackKing, redKing}, Black, PositionFault::KingsFacing},
        {"a soldier between the kings",
         {blackKing, redKing, {"e5", Red, Soldier}},
         Red,
         PositionFault::None},
        {"kings on different files", {{"d9", Black, King}, redKing}, Red, PositionFault::None},
        {"black in check by a chariot, red to move",
         {blackKing, redKing, {"e8", Red, Chariot}},
         Red,
         PositionFault::WaitingSideInCheck},
        {"black in check by a chariot, black to move",
         {blackKing, redKing, {"e8", Red, Chariot}},
         Black,
         PositionFault::None},
        {"red in check by a horse, black to move",
         {{"d9", Black, King}, redKing, {"d2", Black, Horse}},
         Black,
         PositionFault::WaitingSideInCheck},
        {"the horse's leg blocked",
         {{"d9", Black, King}, redKing, {"d2", Black, Horse}, {"d1", Red, Horse}},
         Black,
         PositionFault::None},
        {"red in check by a cannon over a screen",
         {{"d9", Black, King}, redKing, {"e5", Black, Cannon}, {"e3", Red, Soldier}},
         Black,
         PositionFault::WaitingSideInCheck},
        {"a cannon without a screen gives no check",
         {{"d9", Black, King}, redKing, {"e5", Black, Cannon}},
         Black,
         PositionFault::None},
        {"black in check by a soldier beside it",
         {blackKing, {"d0", Red, King}, {"d9", Red, Soldier}},
         Red,
         PositionFault::WaitingSideInCheck},
        {"a king missing is for others to refuse", {blackKing}, Red, PositionFault::None},
    };
    for (const Case& c : cases) {
        // The result must not depend on which side is at the top, which matters most for soldiers,
        // as their forward direction turns with the board.
        for (const bool redOnTop : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (redOnTop ? ", red on top" : ""));
            const Position board = Laid(c.Pieces, redOnTop);
            EXPECT_EQ(PositionFaultOf(board, c.ToMove), c.Expected);
        }
    }
    EXPECT_EQ(PositionFaultOf(ParseFen(StartFen)->Board, Red), PositionFault::None);
}

TEST(PositionFault, FenRefusesWhatNoGameReaches) {
    struct Case {
        const char* Fen;
        const char* Why; // empty: the FEN is read
    };
    // Facing kings are refused whichever side is to move, but a check only when the side giving it
    // is to move. The chariot on e8 and the soldier on e5 also keep the kings from facing.
    const Case cases[] = {
        {"4k4/9/9/9/9/9/9/9/9/4K4 w", "kings face each other"},
        {"3k5/9/9/9/9/9/9/9/9/3K5 b", "kings face each other"},
        {"4k4/4R4/9/9/9/9/9/9/9/4K4 w", "side not to move is in check"},
        {"4k4/4R4/9/9/9/9/9/9/9/4K4 b", ""},
        {"3k5/9/9/9/9/9/9/9/9/4K3r b", "side not to move is in check"},
        {"3k5/9/9/9/9/9/9/9/9/4K3r w", ""},
        {"4k4/9/9/9/4p4/9/9/9/9/4K4 w", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fen);
        const auto parsed = ParseFen(c.Fen);
        if (*c.Why == '\0') {
            EXPECT_TRUE(parsed) << parsed.Error();
        } else {
            // Stops the test here if the text was accepted, since the next line needs an error to
            // search.
            ASSERT_FALSE(parsed);
            EXPECT_NE(parsed.Error().find(c.Why), std::string::npos) << parsed.Error();
        }
    }
}

} // namespace
} // namespace xq
