/*
 * Runs the iterative search on positions built from FEN strings, then the move sort that decides
 * the order in which a ply's moves are tried. A search test gives the engine a frame to think on,
 * lets Think fill BestMove and Report, and where squares matter turns BestMove back with Shown
 * before comparing it with named squares. Fixed depths keep results repeatable, while the two
 * clock tests share a tick counter with the engine through Ticks. The sort tests work directly on
 * MoveList and the ply bounds of a Game.
 */
#include "engine/search.h"

#include "engine/tick_clock.h"
#include "engine_test_util.h"

#include <set>

namespace xq {
namespace {

using testing::FixedDepth;
using testing::FrameFromFen;
using testing::Shown;

// Middle games and endings with either side to move.
constexpr std::string_view Positions[] = {
    StartFen,
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b",
    "r1bakab1r/9/1cn4c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C1N2/9/RNBAKAB1R b",
    "r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 w",
    "r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 b",
    "3k5/9/9/9/9/9/9/4p4/9/5K3 w",
    "4k4/4a4/9/9/9/9/9/9/4A4/3AK1R2 b",
};

TEST(Search, ReturnsALegalMoveOfTheSideToMove) {
    for (std::string_view fen : Positions) {
        auto shown = testing::GameFromFen(fen);
        const i16 side = shown->SideToMove;
        auto frame = testing::FrameFromFen(fen);
        // Think works on the frame in place, so a full copy is needed to show that board and
        // history length come back unchanged.
        const Game before = *frame.View;
        Engine engine = FixedDepth(3);
        engine.Think(*frame.View, false);
        ASSERT_GE(engine.BestMove.From, 0) << fen;
        const auto [from, to] = Shown(frame, engine.BestMove);
        EXPECT_EQ(shown->BoardColor[from], side) << fen;
        EXPECT_TRUE(shown->IsLegalMove(from, to, side)) << fen << " " << MoveName(from, to);
        // The trial moves are all taken back.
        EXPECT_EQ(static_cast<const Position&>(*frame.View), static_cast<const Position&>(before));
        EXPECT_EQ(frame.View->PlyCount, before.PlyCount);
        EXPECT_EQ(engine.Report.Depth, 3);
    }
}

TEST(Search, NoLegalMoveGivesNoMove) {
    // Mated, and stalemated (the king's two squares are covered, no check).
    for (std::string_view fen : {"3k4R/7R1/9/9/9/9/9/9/9/4K4 b", "3k5/7R1/9/9/9/9/9/9/9/4K4 b"}) {
        auto frame = FrameFromFen(fen);
        Engine engine = FixedDepth(4);
        engine.Think(*frame.View, false);
        // Check or no check makes no difference here: a From of -1 marks that no move was found.
        EXPECT_EQ(engine.BestMove.From, -1) << fen;
    }
}

TEST(Search, MateInOneScoresFromDepthTwo) {
    // The black soldier can always move, so nothing but a mate leaves Black without a move.
    constexpr std::string_view fen = "3k5/7R1/9/p8/9/9/9/9/8R/4K4 w";
    // On i9 the chariot checks along the back rank while h8 covers d8. On d1 it checks down the d
    // file, and e9 is no escape because the kings would face each other on the open e file.
    const std::set<std::pair<int, int>> mates = {{ParseSquareName("i1"), ParseSquareName("i9")},
                                                 {ParseSquareName("i1"), ParseSquareName("d1")}};
    for (int depth : {2, 3, 4}) {
        auto frame = FrameFromFen(fen);
        Engine engine = FixedDepth(depth);
        engine.Think(*frame.View, false);
        // The score is the same at all three depths, so it must depend on the mate's distance from
        // the root and not on the depth left.
        EXPECT_EQ(engine.Report.Score, 999) << "depth " << depth;
        const auto [from, to] = Shown(frame, engine.BestMove);
        EXPECT_TRUE(mates.contains({from, to})) << "depth " << depth << " " << MoveName(from, to);
    }
}

TEST(Search, TakesAHangingChariot) {
    // Red's chariot on e2 stands undefended on Black's chariot's open file.
    auto frame = FrameFromFen("3k5/9/9/9/4r4/9/9/4R4/9/5K3 b");
    Engine engine = FixedDepth(2);
    engine.Think(*frame.View, false);
    EXPECT_EQ(Shown(frame, engine.BestMove),
              std::pair(ParseSquareName("e5"), ParseSquareName("e2")));
}

TEST(Search, SameDepthSameResult) {
    for (std::string_view fen : {Positions[3], Positions[2]}) {
        BoardMove move;
        SearchReport first;
        // Each run gets a fresh engine and frame, so nothing learned earlier can help. Equal node
        // counts are the strictest check: the same score could also come from a different tree.
        for (int run = 0; run < 3; ++run) {
            auto frame = FrameFromFen(fen);
            Engine engine = FixedDepth(4);
            engine.Think(*frame.View, false);
            if (run == 0) {
                move = engine.BestMove;
                first = engine.Report;
                continue;
            }
            EXPECT_EQ(engine.BestMove, move);
            EXPECT_EQ(engine.Report.Score, first.Score);
            EXPECT_EQ(engine.Report.Nodes, first.Nodes);
        }
        EXPECT_GT(first.Nodes, 1000u);
    }
}

TEST(Search, ClockStopsAfterTheFirstIterationWhenTimeIsUp) {
    // The counter starts at the full budget and no clock moves it, so time is up before the search
    // begins. Depth 1 must still finish, or there would be no move to play.
    ThinkTicks ticks{DefaultTickBudget};
    auto frame = FrameFromFen(Positions[3]);
    Engine engine;
    engine.Ticks = &ticks;
    engine.Think(*frame.View, false);
    EXPECT_EQ(engine.Report.Depth, 1);
    EXPECT_GE(engine.BestMove.From, 0);
}

TEST(Search, ACutIterationLeavesTheLastCompleteResult) {
    // With a 0.1 s budget the clock runs out somewhere inside an iteration;
    // the move and score are those of a full search to the depth reported.
    for (std::string_view fen : {Positions[3], Positions[2]}) {
        ThinkTicks ticks{0};
        auto frame = FrameFromFen(fen);
        Engine timed(SearchLimits{.TickBudget = 1, .DepthCap = 10});
        timed.Ticks = &ticks;
        {
            // The clock lives only as long as this block, and the counter it is given is declared
            // outside so that it outlives it.
            TickClock clock(ticks);
            timed.Think(*frame.View, false);
        }
        ASSERT_GE(timed.Report.Depth, 1);
        // Reaching the cap of 10 would mean the clock had cut nothing, and the comparison below
        // would prove nothing.
        ASSERT_LT(timed.Report.Depth, 10);
        auto again = FrameFromFen(fen);
        Engine fixed = FixedDepth(timed.Report.Depth);
        fixed.Think(*again.View, false);
        EXPECT_EQ(timed.BestMove, fixed.BestMove) << fen;
        EXPECT_EQ(timed.Report.Score, fixed.Report.Score) << fen;
    }
}

TEST(Search, NeverWritesPastTheHistory) {
    // A game whose history is nearly full still gets a move, and nothing is
    // written past the last entry.
    auto frame = FrameFromFen(Positions[3]);
    Game& g = *frame.View;
    for (int k = 0; k < HistorySize - 3; ++k) g.MoveHistory[k] = {0, 0, Empty, -1};
    // Three entries are left while the search goes five plies deep, so a line of play can run out
    // of room.
    g.PlyCount = HistorySize - 3;
    const Game before = g;
    Engine engine = FixedDepth(5);
    engine.Think(g, false);
    EXPECT_GE(engine.BestMove.From, 0);
    EXPECT_EQ(g.PlyCount, HistorySize - 3);
    EXPECT_EQ(static_cast<const Position&>(g), static_cast<const Position&>(before));
}

GeneratedMove Scored(int id, i32 score) {
    // The id goes into both squares, so From still tells where the move stood before sorting.
    return {static_cast<i16>(id), static_cast<i16>(id), score};
}

TEST(SortPlyMoves, OrderOfEqualScoresFollowsTheQuicksort) {
    struct Case {
        std::vector<i32> scores;
        std::vector<int> order; // ids (positions before sorting) after sorting
    };
    // Scores sort downwards, but ties do not keep their order, so a stable sort would fail: {0, 0}
    // must give 1, 0. The orders fit a partition around the middle element that also swaps equals:
    // in {0, 0, 5, 0, 0} id 2 goes to the front, leaving 1, 0, 3, 4, which ends as 3, 4, 1, 0.
    const std::vector<Case> cases = {
        {{0, 0, 5, 0, 0}, {2, 3, 4, 1, 0}},
        {{0, 0}, {1, 0}},
        {{3, 3, 3}, {2, 1, 0}},
        {{1, 2, 3, 4}, {3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        Game g;
        g.Ply = 1;
        g.PlyStart[1] = 7; // a ply that does not start at the front of the list
        g.PlyEnd[1] = static_cast<i16>(7 + c.scores.size());
        for (std::size_t i = 0; i < c.scores.size(); ++i)
            g.MoveList[7 + i] = Scored(static_cast<int>(i), c.scores[i]);
        // Neighbours on both sides of the ply score higher than its moves, so a sort reaching one
        // entry too far would pull them in. With five scores the ply is 7 to 11 and the guards sit
        // at 6 and 12.
        g.MoveList[6] = Scored(99, 1000);
        g.MoveList[g.PlyEnd[1]] = Scored(98, 1000);
        SortPlyMoves(g);
        std::vector<int> order;
        for (int i = g.MovesBegin(); i < g.MovesEnd(); ++i) order.push_back(g.MoveList[i].From);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(g.MoveList[6].From, 99);
        EXPECT_EQ(g.MoveList[g.PlyEnd[1]].From, 98);
    }
}

TEST(SortPlyMoves, BoostedBestMoveComesFirst) {
    auto game = testing::GameFromFen(StartFen);
    game->Ply = 0;
    game->GenerateMoves();
    const GeneratedMove last = game->MoveList[game->MovesEnd() - 1];
    EXPECT_TRUE(BoostPlyBestMove(*game, {last.From, last.To}));
    // No piece goes from corner to opposite corner, so the move is not in the list. The failed
    // call must also leave the earlier boost in place, as the checks after the sort show.
    EXPECT_FALSE(BoostPlyBestMove(*game, {0, 89}));
    SortPlyMoves(*game);
    EXPECT_EQ(game->MoveList[0].From, last.From);
    EXPECT_EQ(game->MoveList[0].To, last.To);
    for (int i = 1; i < game->MovesEnd(); ++i)
        EXPECT_GE(game->MoveList[i - 1].Score, game->MoveList[i].Score);
}

} // namespace
} // namespace xq
