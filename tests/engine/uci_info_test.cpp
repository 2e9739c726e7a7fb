// An engine's "info" lines as the analysis reads them.
#include "engine/uci_text.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

// Fields the test does not compare, such as seldepth and hashfull, stand between the others to
// show that the parser steps over them.
TEST(UciInfo, ReadsTheLinesOfASearch) {
    const auto info = ParseInfoLine("info depth 12 seldepth 18 multipv 2 score cp -35 nodes 123456 "
                                    "nps 654321 hashfull 12 tbhits 0 time 189 pv h2e2 h9g7 h0g2",
                                    false);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Depth, 12);
    EXPECT_EQ(info->MultiPv, 2);
    EXPECT_EQ(info->ScoreCp, -35);
    // Zero stands for "no mate announced" when the score is in centipawns.
    EXPECT_EQ(info->MateIn, 0);
    EXPECT_EQ(info->Nodes, 123456u);
    EXPECT_EQ(info->NodesPerSecond, 654321);
    EXPECT_EQ(info->TimeMs, 189);
    EXPECT_EQ(info->Pv, (std::vector<std::string>{"h2e2", "h9g7", "h0g2"}));
}

// With FromOne set, ranks are lowered by one and may have two digits: "i1i10" splits into i1 and
// i10 and becomes "i0i9". An unreadable move ends the line, so the e2e3 after "zz" is dropped
// although it could be read.
TEST(UciInfo, MatesRanksFromOneAndTheLineUpToAMoveItCannotRead) {
    struct Case {
        const char* Line;
        bool FromOne;
        int MateIn;
        std::vector<std::string> Pv;
    };
    for (const Case& c : {
             Case{"info depth 3 score mate 2 pv i1i10 d10e10 a1a10",
                  true,
                  2,
                  {"i0i9", "d9e9", "a0a9"}},
             Case{"info depth 4 score mate -3 pv e1e2 zz e2e3", false, -3, {"e1e2"}},
             // Mated already: the side to move has lost.
             Case{"info depth 1 score mate 0 pv e0e1", false, -1, {"e0e1"}},
         }) {
        const auto info = ParseInfoLine(c.Line, c.FromOne);
        ASSERT_TRUE(info) << c.Line;
        // "mate 0" comes out as -1, which keeps 0 free for scores without a mate.
        EXPECT_EQ(info->MateIn, c.MateIn) << c.Line;
        // None of these lines names a multipv, so the default of 1 applies.
        EXPECT_EQ(info->MultiPv, 1) << c.Line;
        EXPECT_EQ(info->Pv, c.Pv) << c.Line;
    }
}

// A line needs a readable depth, an exact score and at least one readable move. Bounds, unknown
// score units, overflowing numbers and a multipv of 0 reject the whole line, not just the field.
TEST(UciInfo, LeavesOutWhatIsNoLineOfTheSearch) {
    for (const char* line : {
             "info depth 5 currmove h2e2 currmovenumber 3",
             "info string NNUE evaluation using xiangqi.nnue",
             "info depth 10 score cp 20 lowerbound nodes 10 pv h2e2",
             "info depth 10 score cp 20 upperbound nodes 10 pv h2e2",
             "info depth 10 score cp 20 nodes 10",
             "info depth 10 score cp 20 pv",
             "info depth 10 score cp 20 pv zz99",
             "info depth 10 score furlongs 20 pv h2e2",
             "info depth x score cp 20 pv h2e2",
             "info depth 10 score cp 99999999999999999999 pv h2e2",
             "info score cp 20 pv h2e2",
             "info depth 10 multipv 0 score cp 20 pv h2e2",
             "bestmove h2e2",
             "",
         })
        EXPECT_FALSE(ParseInfoLine(line, false)) << line;
}

TEST(UciInfo, KeepsABoundedLine) {
    std::string line = "info depth 60 score cp 0 pv";
    // All 500 moves are readable, so the length limit alone can cut the list.
    for (int i = 0; i < 500; ++i) line += i % 2 ? " e1e0" : " e0e1";
    const auto info = ParseInfoLine(line, false);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Pv.size(), MaxInfoMoves);
}

} // namespace
} // namespace xq
