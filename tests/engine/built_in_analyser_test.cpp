// "中级" as an analyser: its lines in the squares of the game it was given,
// scores from Red's side, updates only for the analysis that runs.
#include "engine/built_in_analyser.h"

#include "engine_test_util.h"
#include "task_queue.h"

namespace xq {
namespace {

using testing::GameFromFen;
using testing::TaskQueue;

// Every move of the line is legal in turn, from the game's position; the
// first that is not, in ICCS of the board as it stands, when one is not.
::testing::AssertionResult LineIsLegal(const Game& game, i16 side,
                                       const std::vector<BoardMove>& line) {
    auto g = std::make_unique<Game>(game);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const BoardMove m = line[i];
        if (!g->IsLegalMove(m.From, m.To, side) || !g->PushHistory(m.From, m.To, -1))
            return ::testing::AssertionFailure()
                   << "move " << i + 1 << " " << MoveName(m.From, m.To) << " of "
                   << g->BoardToText();
        g->MovePiece(m.From, m.To);
        side = static_cast<i16>(1 - side);
    }
    return ::testing::AssertionSuccess();
}

BoardMove Named(const char* iccs) {
    const std::string n(iccs);
    return MoveBetween(ParseSquareName(n.substr(0, 2)), ParseSquareName(n.substr(2, 2)));
}

struct Analysed {
    std::vector<AnalysisUpdate> Updates;
    bool Ended() const { return !Updates.empty() && Updates.back().Final; }
};

// Analyses until the final update.
Analysed AnalyseToTheEnd(const Game& game, i16 side, int lines, int timeMs) {
    TaskQueue queue;
    BuiltInAnalyser analyser(queue.Post());
    Analysed run;
    analyser.Analyse(game, side, lines, timeMs,
                     [&run](const AnalysisUpdate& u) { run.Updates.push_back(u); });
    EXPECT_TRUE(queue.RunUntil([&] { return run.Ended(); }));
    return run;
}

// Red's horse may take a chariot, its cannon a horse: the best line takes the
// chariot, the next ones are worth less by more than the difference.
TEST(BuiltInAnalyser, ThreeLinesBestFirstInTheGamesSquares) {
    struct Case {
        const char* Fen;
        bool Turned; // Black at the bottom: the game's squares are turned
    };
    for (const Case c : {Case{"3aka3/9/9/8n/9/r8/8P/1N7/9/3K4C w", false},
                         Case{"3aka3/9/9/8n/9/r8/8P/1N7/9/3K4C w", true}}) {
        auto game = GameFromFen(c.Fen);
        if (c.Turned) {
            game->RotateBoard();
            game->FindKings();
        }
        const auto at = [&](const char* iccs) {
            const BoardMove m = Named(iccs);
            return c.Turned ? MoveBetween(89 - m.From, 89 - m.To) : m;
        };
        const Analysed run = AnalyseToTheEnd(*game, Red, 3, 400);
        ASSERT_TRUE(run.Ended());
        int depth = 0;
        for (const AnalysisUpdate& u : run.Updates) {
            ASSERT_FALSE(u.Lines.empty());
            EXPECT_GE(u.Lines.front().Depth, depth);
            depth = u.Lines.front().Depth;
        }
        const AnalysisUpdate& last = run.Updates.back();
        ASSERT_EQ(last.Lines.size(), 3u);
        EXPECT_GE(last.Lines[0].Depth, 4);
        EXPECT_EQ(last.Lines[0].Line.front(), at("b2a4"));
        EXPECT_GT(last.Lines[0].ScoreRed, last.Lines[1].ScoreRed + 200);
        EXPECT_GE(last.Lines[1].ScoreRed, last.Lines[2].ScoreRed);
        EXPECT_NE(last.Lines[1].Line.front(), last.Lines[2].Line.front());
        EXPECT_NE(last.Lines[1].Line.front(), at("b2a4"));
        EXPECT_NE(last.Lines[2].Line.front(), at("b2a4"));
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(last.Lines[k].Rank, k + 1);
            EXPECT_TRUE(LineIsLegal(*game, Red, last.Lines[k].Line)) << "line " << k + 1;
        }
        EXPECT_GT(last.Nodes, 0u);
        EXPECT_GT(last.NodesPerSecond, 0);
    }
}

// The score and the mate are Red's, whoever is to move.
TEST(BuiltInAnalyser, ScoresAndMatesFromRedsSide) {
    struct Case {
        const char* Fen;
        i16 Side;
        int MateIn;   // expected; 0 none
        int ScoreMin; // with no mate: the score lies beyond this, on its sign's side
    };
    for (const Case c :
         {Case{"3k5/9/9/9/9/9/9/9/9/R3K3R w", Red, 1, 0},
          Case{"r3k3r/9/9/9/9/9/9/9/9/3K5 b", Black, -1, 0},
          // A chariot short: Black's with Black to move, Red's with Red to move.
          Case{"1nbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b", Black, 0, 500},
          Case{"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/1NBAKABNR w", Red, 0, -500}}) {
        auto game = GameFromFen(c.Fen);
        const Analysed run = AnalyseToTheEnd(*game, c.Side, 1, 300);
        ASSERT_TRUE(run.Ended()) << c.Fen;
        const AnalysisLine& best = run.Updates.back().Lines.at(0);
        EXPECT_EQ(best.MateIn, c.MateIn) << c.Fen;
        if (c.MateIn == 0 && c.ScoreMin > 0) {
            EXPECT_GT(best.ScoreRed, c.ScoreMin) << c.Fen;
        }
        if (c.MateIn == 0 && c.ScoreMin < 0) {
            EXPECT_LT(best.ScoreRed, c.ScoreMin) << c.Fen;
        }
        EXPECT_TRUE(LineIsLegal(*game, c.Side, best.Line)) << c.Fen;
    }
}

TEST(BuiltInAnalyser, ASideWithoutMovesGetsOneFinalUpdateWithoutLines) {
    auto game = GameFromFen("3k4R/7R1/9/9/9/9/9/9/9/4K4 b");
    const Analysed run = AnalyseToTheEnd(*game, Black, 3, 0);
    ASSERT_EQ(run.Updates.size(), 1u);
    EXPECT_TRUE(run.Updates[0].Final);
    EXPECT_TRUE(run.Updates[0].Lines.empty());
}

// Stop, and a new Analyse, silence the analysis before them at once, even
// with its updates already on their way to the UI thread.
TEST(BuiltInAnalyser, NothingOfAnAnalysisArrivesAfterStopOrTheNextAnalyse) {
    TaskQueue queue;
    BuiltInAnalyser analyser(queue.Post());
    auto start = GameFromFen(StartFen);
    int first = 0, second = 0;
    bool secondFinal = false;
    analyser.Analyse(*start, Red, 2, 0, [&](const AnalysisUpdate&) { ++first; });
    ASSERT_TRUE(queue.RunUntil([&] { return first >= 3; }));
    auto other = GameFromFen("3aka3/9/9/8n/9/r8/8P/1N7/9/3K4C w");
    analyser.Analyse(*other, Red, 1, 200, [&](const AnalysisUpdate& u) {
        ++second;
        secondFinal = secondFinal || u.Final;
    });
    const int firstBefore = first;
    ASSERT_TRUE(queue.RunUntil([&] { return secondFinal; }));
    EXPECT_EQ(first, firstBefore);
    EXPECT_GT(second, 0);

    int third = 0;
    analyser.Analyse(*start, Black, 1, 0, [&](const AnalysisUpdate&) { ++third; });
    ASSERT_TRUE(queue.RunUntil([&] { return third >= 2; }));
    analyser.Stop();
    const int thirdBefore = third;
    // Whatever the worker posted before the stop is dropped.
    queue.RunUntil([] { return false; }, 20);
    EXPECT_EQ(third, thirdBefore);
}

} // namespace
} // namespace xq
