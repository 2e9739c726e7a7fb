#include "test_util.h"

#include "game/move_tables.h"

#include <string>

namespace xq {
namespace {

using testing::DestinationsFrom;
using testing::GameFromFen;
using testing::HasMove;
using testing::Moves;

TEST(MoveGen, StartPositionOrderAndScores) {
    auto game = GameFromFen(StartFen);
    auto moves = Moves(*game);
    ASSERT_EQ(moves.size(), 44u);
    std::vector<int> froms;
    for (auto [from, to] : moves)
        if (froms.empty() || froms.back() != from) froms.push_back(from);
    EXPECT_EQ(froms,
              (std::vector<int>{54, 56, 58, 60, 62, 64, 70, 81, 82, 83, 84, 85, 86, 87, 88, 89}));
    // The first moves: soldiers forward, then the left cannon left, right, up (to the screen's
    // capture).
    EXPECT_EQ(moves[0], std::pair(54, 45));
    EXPECT_EQ(moves[5], std::pair(64, 63));
    for (int i = game->MovesBegin(); i < game->MovesEnd(); ++i) {
        const auto& m = game->MoveList[i];
        const bool cannonTakesHorse = (m.From == 64 && m.To == 1) || (m.From == 70 && m.To == 7);
        EXPECT_EQ(m.Score, cannonTakesHorse ? 396 : 0) << m.From << "-" << m.To;
    }

    auto black = GameFromFen("rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b");
    EXPECT_EQ(Moves(*black).size(), 44u);
}

TEST(MoveGen, QuietMovesTakeTheHistoryScore) {
    auto game = GameFromFen(StartFen);
    game->HistoryScore[54][45] = 7;
    game->GenerateMoves();
    EXPECT_EQ(game->MoveList[game->MovesBegin()].Score, 7);
}

TEST(MoveGen, CaptureScores) {
    // Soldier takes chariot: 600; chariot takes soldier: 95.
    auto game = GameFromFen("3k5/9/9/9/9/rp7/PR7/9/9/4K4 w");
    game->GenerateMoves();
    int found = 0;
    for (int i = game->MovesBegin(); i < game->MovesEnd(); ++i) {
        const auto& m = game->MoveList[i];
        if (m.From == 54 && m.To == 45) {
            EXPECT_EQ(m.Score, 600);
            ++found;
        }
        if (m.From == 55 && m.To == 46) {
            EXPECT_EQ(m.Score, 95);
            ++found;
        }
    }
    EXPECT_EQ(found, 2);
}

TEST(MoveGen, CannonNeedsExactlyOneScreen) {
    // Red cannon a0 (81), own soldier a3 (54) as screen, black horse a5 (36), black chariot a7
    // (18).
    auto game = GameFromFen("4k4/9/r8/9/n8/9/P8/9/9/C2K5 w");
    const auto to = DestinationsFrom(*game, 81);
    EXPECT_TRUE(to.count(36)) << "first enemy beyond the screen";
    EXPECT_FALSE(to.count(18)) << "two pieces between";
    EXPECT_FALSE(to.count(54)) << "own piece";
    EXPECT_TRUE(to.count(72) && to.count(63) && to.count(82) && to.count(83));
    EXPECT_FALSE(to.count(84)) << "cannon does not take by sliding";

    // Any piece is a screen, even the own king, and the target may stand on the last square.
    auto beyond = GameFromFen("4k4/9/9/9/9/9/9/9/9/C2K4n w");
    EXPECT_EQ(DestinationsFrom(*beyond, 81).count(89), 1u);
    // A screen on the last square of a line: the search beyond it does not run on into the
    // next line (the black horse above the cannon is not a target).
    auto edge = GameFromFen("4k4/9/9/9/9/9/9/9/7n1/3K3CP w");
    EXPECT_EQ(DestinationsFrom(*edge, 88), (std::set<int>{87, 86, 85}));
}

TEST(MoveGen, HorseInTheCornerAndItsLegs) {
    auto free = GameFromFen("4k4/9/9/9/9/9/9/9/9/3K4N w");
    EXPECT_EQ(DestinationsFrom(*free, 89), (std::set<int>{78, 70}));
    auto leg88 = GameFromFen("4k4/9/9/9/9/9/9/9/9/3K3PN w");
    EXPECT_EQ(DestinationsFrom(*leg88, 89), (std::set<int>{70}));
    auto leg80 = GameFromFen("4k4/9/9/9/9/9/9/9/8p/3K4N w");
    EXPECT_EQ(DestinationsFrom(*leg80, 89), (std::set<int>{78}));
}

TEST(MoveGen, ElephantEyeAndRiver) {
    auto game = GameFromFen("4k4/9/9/9/9/9/9/9/9/2BK5 w");
    EXPECT_EQ(DestinationsFrom(*game, 83), (std::set<int>{63, 67}));
    auto blocked = GameFromFen("4k4/9/9/9/9/9/9/9/3P5/2BK5 w");
    EXPECT_EQ(DestinationsFrom(*blocked, 83), (std::set<int>{63}));
    auto river = GameFromFen("4k4/9/9/9/9/2B6/9/9/9/3K5 w");
    EXPECT_EQ(DestinationsFrom(*river, 47), (std::set<int>{63, 67}));
}

TEST(MoveGen, FacingKings) {
    // A red chariot stands between the kings on the e file.
    auto pinned = GameFromFen("4k4/9/9/9/9/4R4/9/9/9/4K4 w");
    EXPECT_FALSE(HasMove(*pinned, 49, 48));
    EXPECT_TRUE(HasMove(*pinned, 49, 40));
    // The king may not step onto the open file of the other king.
    auto step = GameFromFen("4k4/9/9/9/9/9/9/9/9/3K5 w");
    EXPECT_FALSE(HasMove(*step, 84, 85));
    EXPECT_TRUE(HasMove(*step, 84, 75));
}

TEST(MoveGen, SoldierOfTheBottomSide) {
    struct Case {
        const char* fen;
        int from;
        std::set<int> to;
    };
    const Case cases[] = {
        {"3k5/9/9/9/9/9/P8/9/9/5K3 w", 54, {45}},
        {"3k5/9/9/9/9/P8/9/9/9/5K3 w", 45, {36}},
        {"3k5/9/9/9/P8/9/9/9/9/5K3 w", 36, {37, 27}},
        {"3k5/9/9/9/4P4/9/9/9/9/5K3 w", 40, {39, 41, 31}},
        {"3k5/P8/9/9/9/9/9/9/9/5K3 w", 9, {10, 0}},
        {"3k5/9/9/9/9/9/9/9/9/P4K3 w", 81, {}},
    };
    for (const Case& c : cases) {
        auto game = GameFromFen(c.fen);
        EXPECT_EQ(DestinationsFrom(*game, c.from), c.to) << c.fen;
    }
    // The top side's soldiers move down.
    auto black = GameFromFen("3k5/9/9/p8/9/9/4p4/9/9/5K3 b");
    EXPECT_EQ(DestinationsFrom(*black, 27), (std::set<int>{36}));
    EXPECT_EQ(DestinationsFrom(*black, 58), (std::set<int>{57, 59, 67}));
}

TEST(MoveGen, KingCaptureIsAcceptedAtOnce) {
    // Red is in check from the black chariot on the d file; taking the black king is
    // offered all the same, other chariot moves that leave the check are not.
    auto game = GameFromFen("4k4/9/9/9/3rR4/9/9/9/9/3K5 w");
    EXPECT_TRUE(HasMove(*game, 40, 4));
    EXPECT_FALSE(HasMove(*game, 40, 41));
    EXPECT_TRUE(HasMove(*game, 40, 39)) << "taking the checking chariot";
}

// Compares the generated list with the plain rule: a move the piece can make
// (the referee's "not a move" tells the others apart) is generated exactly when
// the mover's king is not attacked once it has been made, or it takes the king.
void ExpectExactlyTheSafeMoves(Game& game, const std::string& where) {
    game.GenerateMoves();
    std::set<std::pair<int, int>> generated;
    for (int i = game.MovesBegin(); i < game.MovesEnd(); ++i)
        generated.emplace(game.MoveList[i].From, game.MoveList[i].To);
    const int side = game.SideToMove;
    for (int from = 0; from < SquareCount; ++from) {
        if (game.BoardColor[from] != side) continue;
        for (int to = 0; to < SquareCount; ++to) {
            const MoveRefusal refusal = game.RefusalOf(from, to, side);
            const bool isGenerated = generated.count({from, to}) == 1;
            if (refusal == MoveRefusal::NotAMove) {
                EXPECT_FALSE(isGenerated) << where << " " << from << "-" << to;
                continue;
            }
            const bool takesKing = game.BoardKind[to] == King;
            game.MakeMove(from, to);
            const bool safe = takesKing || !game.KingAttacked(side);
            game.UnmakeMove();
            EXPECT_EQ(isGenerated, safe) << where << " " << from << "-" << to;
            EXPECT_EQ(refusal == MoveRefusal::None, safe) << where << " " << from << "-" << to;
        }
    }
}

TEST(MoveGen, GeneratedMovesAreExactlyThoseThatLeaveTheKingSafe) {
    const char* fens[] = {
        // A horse pinned on the king's rank by a chariot, a chariot standing on
        // the leg of a horse that aims at the king, a cannon with no screen yet.
        "3k5/9/4c4/9/9/R8/9/3n5/3R5/4KN2r w",
        // Two screens before a cannon: either one leaving uncovers the king,
        // the soldier stepping along the file does not.
        "3k5/9/4c4/9/9/9/4P4/9/4A4/4K4 w",
        // In check along the back rank: block, take or step aside.
        "4k4/9/9/9/9/9/C8/4N4/R8/3K4r w",
        "r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 w",
        "r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 b",
    };
    for (const char* fen : fens) {
        auto game = GameFromFen(fen);
        ExpectExactlyTheSafeMoves(*game, fen);
        // And one move later, with the other side to move.
        game->GenerateMoves();
        for (int i = game->MovesBegin(); i < game->MovesEnd(); ++i) {
            const auto m = game->MoveList[i];
            game->MakeMove(m.From, m.To);
            ExpectExactlyTheSafeMoves(*game, std::string(fen) + " after " + std::to_string(m.From) +
                                                 "-" + std::to_string(m.To));
            game->UnmakeMove();
        }
    }
}

// Red plays X->A, A->B, B->A and Black C->D, D->C, C->D; Red's next A->B repeats.
struct Repetition {
    const char* fen;
    int x, a, b;
    bool refused;
};

TEST(MoveGen, ForbiddenRepetition) {
    const int c = 0, d = 1; // black chariot shuttles a9 <-> b9
    const Repetition cases[] = {
        {"r4k3/9/9/9/9/9/9/9/R8/4K4 w", 72, 63, 64, true},  // chariot shuttles
        {"r4k3/9/9/9/9/9/9/9/9/3K5 w", 84, 75, 76, false},  // king shuttles freely
        {"r4k3/9/9/9/9/9/9/9/8R/3K5 w", 84, 75, 76, false}, // the king, with a chariot on board
        {"r4k3/9/9/9/9/9/P8/9/9/3AK4 w", 84, 76, 86, true}, // advisor, a soldier still on board
        {"r4k3/9/9/9/9/9/9/9/9/3AK4 w", 84, 76, 86, false}, // advisor, nothing that attacks
    };
    for (const Repetition& r : cases) {
        auto game = GameFromFen(r.fen);
        game->Ply = 0;
        const std::pair<int, int> line[] = {{r.x, r.a}, {c, d},     {r.a, r.b},
                                            {d, c},     {r.b, r.a}, {c, d}};
        for (auto [from, to] : line) {
            ASSERT_TRUE(HasMove(*game, from, to)) << r.fen << " " << from << "-" << to;
            game->MakeMove(from, to);
            game->Ply = 0;
        }
        EXPECT_EQ(HasMove(*game, r.a, r.b), !r.refused) << r.fen;
    }
}

TEST(MoveGen, RepetitionAllowsACapture) {
    // The black chariot shuttles onto b9/a9; red's chariot shuttles between a1 and i1,
    // and a black cannon has come to a piece's square: capturing it is never a repetition.
    auto game = GameFromFen("r4k3/9/9/9/9/9/9/9/R8/4K4 w");
    const std::pair<int, int> line[] = {{72, 63}, {0, 1}, {63, 64}, {1, 0}, {64, 63}, {0, 1}};
    for (auto [from, to] : line) game->MakeMove(from, to);
    game->Ply = 0;
    game->Put(64, Black, Cannon);
    EXPECT_TRUE(HasMove(*game, 63, 64));
}

TEST(MoveGen, MakeUnmakeRestoresEverything) {
    auto game = GameFromFen("r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 w");
    const Position before = *game;
    game->GenerateMoves();
    for (int i = game->MovesBegin(); i < game->MovesEnd(); ++i) {
        const auto m = game->MoveList[i];
        ASSERT_TRUE(game->MakeMove(m.From, m.To));
        EXPECT_EQ(game->SideToMove, Black);
        game->UnmakeMove();
        EXPECT_EQ(static_cast<const Position&>(*game), before);
        EXPECT_EQ(game->PlyCount, 0);
    }
}

TEST(MoveGen, FullHistoryAndDeepPliesGenerateNothing) {
    auto game = GameFromFen(StartFen);
    game->PlyCount = HistorySize;
    EXPECT_FALSE(game->GenerateMoves());
    EXPECT_FALSE(game->MakeMove(54, 45));
    game->PlyCount = 0;
    game->Ply = MaxPly;
    EXPECT_FALSE(game->GenerateMoves());
}

TEST(MoveTables, TablesFollowTheDestinationOrder) {
    const MoveTables& t = PrepareTables();
    // Chariot on 0: right first (left is empty), then down.
    EXPECT_EQ(t.NextSquare[Chariot][0][0], 1);
    EXPECT_EQ(t.NextSquare[Chariot][0][8], 9);
    EXPECT_EQ(t.NextRay[Chariot][0][3], 9);
    EXPECT_EQ(t.NextSquare[Chariot][0][81], -1);
    EXPECT_EQ(t.NextRay[Chariot][0][81], -1);
    // Horse on 89: (-1,-2) to 78 with leg 88, then (-2,-1) to 70 with leg 80.
    EXPECT_EQ(t.NextSquare[Horse][89][89], 78);
    EXPECT_EQ(t.NextSquare[Horse][89][78], 70);
    EXPECT_EQ(t.BlockSquare[Horse][89][78], 88);
    EXPECT_EQ(t.BlockSquare[Horse][89][70], 80);
    EXPECT_EQ(t.NextRay[Horse][89][78], 70);
    // No destinations off the piece's area.
    EXPECT_EQ(t.NextSquare[King][40][40], -1);
    EXPECT_EQ(t.NextSquare[Advisor][4][4], -1);
    EXPECT_EQ(t.NextSquare[Soldier][28][28], -1);
    EXPECT_EQ(t.NextSquare[UpSoldier][55][55], -1);
    EXPECT_EQ(t.BlockSquare[Elephant][2][18], 10);
}

} // namespace
} // namespace xq

namespace xq {
namespace {

TEST(MoveGen, RepetitionNeedsTheMoverToHaveComeToTheSquare) {
    // The same shuttles, but the mover's move before them was another piece's:
    // the chariot had stood on A all along, so its next A->B is allowed.
    auto game = testing::GameFromFen("r4k3/9/9/9/9/9/R8/9/9/3K5 w");
    const std::pair<int, int> line[] = {{84, 85}, {0, 1}, {54, 55}, {1, 0}, {55, 54}, {0, 1}};
    for (auto [from, to] : line) {
        ASSERT_TRUE(testing::HasMove(*game, from, to)) << from << "-" << to;
        game->MakeMove(from, to);
        game->Ply = 0;
    }
    EXPECT_TRUE(testing::HasMove(*game, 54, 55));
}

TEST(MoveGen, FullHistoryLeavesNoOldList) {
    auto game = testing::GameFromFen(StartFen);
    EXPECT_TRUE(game->IsLegalMove(64, 67, Red));
    game->PlyCount = HistorySize;
    EXPECT_FALSE(game->IsLegalMove(64, 67, Red))
        << "no room to try the move: not the previous list";
}

} // namespace
} // namespace xq
