// The judgement of moves and the whole game's analysis, driven by a scripted
// analyser.
#include "review/game_analysis.h"
#include "review/move_judgement.h"
#include "scripted_analyser.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

using testing::ScriptedAnalyser;

TEST(MoveJudgement, LossesAgainstTheBestMoveAreMarkedFromTheMoversSide) {
    const struct {
        int Before, After;
        i16 Mover;
        int Nag;
    } cases[] = {
        {0, -150, Red, 4},   {0, -149, Red, 2},   {0, -70, Red, 2},  {0, -69, Red, 0},
        {0, 150, Black, 4},  {0, 149, Black, 2},  {0, 70, Black, 2}, {0, 69, Black, 0},
        {0, 300, Red, 0},    {100, -400, Black, 0}, // gains are no mistakes
        {ComparableScore(0, 3), 200, Red, 4},        // a mate let go
        {ComparableScore(0, -5), ComparableScore(0, -2), Red, 0}, // lost either way, nearly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Before) + " -> " + std::to_string(c.After));
        EXPECT_EQ(MistakeNag(c.Before, c.After, c.Mover), c.Nag);
    }
}

TEST(MoveJudgement, ScoresAreWrittenInPawnsAndReadBackFromComments) {
    const struct {
        int Cp, Mate;
        std::string_view Pawns, Tag;
    } cases[] = {{135, 0, "+1.35", "[%eval 1.35]"},
                 {-40, 0, "-0.40", "[%eval -0.40]"},
                 {0, 0, "0.00", "[%eval 0.00]"},
                 {0, 3, "杀3", "[%eval #3]"},
                 {0, -2, "-杀2", "[%eval #-2]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tag);
        EXPECT_EQ(PawnText(c.Cp, c.Mate, "杀"), c.Pawns);
        EXPECT_EQ(ScoreTag(c.Cp, c.Mate), c.Tag);
        EXPECT_EQ(ScoreOfComment("x " + std::string(c.Tag) + " y"), ComparableScore(c.Cp, c.Mate));
    }
    EXPECT_EQ(ScoreOfComment("[%eval abc]"), std::nullopt);
    EXPECT_EQ(ScoreOfComment("no tag"), std::nullopt);
    EXPECT_EQ(WithScoreTag("好 [%eval 0.10]", "[%eval 1.00]"), "[%eval 1.00] 好");
}

GameRecord FourMoves() {
    GameRecord r;
    r.Start.TextToBoard(StartBoardText);
    r.Start.CountPieces();
    r.Start.FindKings();
    for (auto [from, to] : {std::pair{70, 67}, {7, 24}, {88, 69}, {1, 20}}) {
        RecordMove& m = r.Main.Moves.emplace_back();
        m.From = static_cast<i16>(from);
        m.To = static_cast<i16>(to);
    }
    return r;
}

BoardMove M(int from, int to) { return {static_cast<i16>(from), static_cast<i16>(to)}; }

struct Run : ::testing::Test {
    ReviewTree Tree{FourMoves()};
    ScriptedAnalyser Engine;
    int Changes = 0;
    GameAnalysis Analysis{Tree, Engine, "更好的是", [this] { ++Changes; }};
    // The positions before moves 1..4 and after the last: scores and best lines.
    // Red's 马二进三 gives 0.80 away (?), Black's 马２进３ 2.20 (??).
    void AnswerUpTo(int positions) {
        const std::vector<std::pair<int, std::vector<BoardMove>>> script = {
            {20, {M(70, 67)}},          {30, {M(7, 24)}}, {110, {M(82, 65), M(1, 20)}},
            {30, {M(0, 9)}},            {250, {M(89, 88)}}};
        for (int i = 0; i < positions; ++i) {
            ASSERT_TRUE(Engine.Waiting());
            EXPECT_EQ(Engine.AskedPly, i);
            EXPECT_EQ(Engine.AskedMs, 200);
            Engine.Answer(script[static_cast<std::size_t>(i)].first,
                          script[static_cast<std::size_t>(i)].second);
        }
    }
};

TEST_F(Run, EveryPositionIsAskedInTurnAndBadMovesGetTheirMarkAndTheBetterLine) {
    Analysis.Start(200);
    AnswerUpTo(5);
    EXPECT_FALSE(Analysis.Running());
    EXPECT_FALSE(Engine.Waiting());
    EXPECT_EQ(Analysis.Marked(), 2);
    EXPECT_EQ(Tree.MarkOf({{}, 0}), NoMark);
    EXPECT_EQ(Tree.MarkOf({{}, 1}), NoMark);
    EXPECT_EQ(Tree.MarkOf({{}, 2}), Mistake);
    EXPECT_EQ(Tree.MarkOf({{}, 3}), Blunder);
    const RecordMove& red = *Tree.MoveAt({{}, 2});
    ASSERT_EQ(red.Alternatives.size(), 1u);
    ASSERT_EQ(red.Alternatives[0].Moves.size(), 2u);
    EXPECT_EQ(red.Alternatives[0].Moves[0].From, 82);
    EXPECT_EQ(red.Alternatives[0].Moves[0].Comment, "更好的是马八进七 [%eval 1.10]");
    // Each move keeps the score of the position after it.
    EXPECT_EQ(ScoreOfComment(Tree.MoveAt({{}, 3})->Comment), 250);
    EXPECT_EQ(Analysis.Scores().back(), 250);
    EXPECT_TRUE(Tree.Modified());
    EXPECT_EQ(Changes, 6);
    // A second run adds no second copy of the better line.
    Analysis.Start(200);
    AnswerUpTo(5);
    EXPECT_EQ(Tree.MoveAt({{}, 2})->Alternatives.size(), 1u);
}

TEST_F(Run, CancelStopsTheAnalyserAndKeepsTheMarksMade) {
    Analysis.Start(200);
    AnswerUpTo(4);
    Analysis.Cancel();
    EXPECT_FALSE(Analysis.Running());
    EXPECT_EQ(Engine.Stops, 1);
    EXPECT_FALSE(Engine.Waiting());
    EXPECT_EQ(Tree.MarkOf({{}, 2}), Mistake);
    EXPECT_EQ(Tree.MarkOf({{}, 3}), NoMark);
    EXPECT_EQ(Analysis.Done(), 4);
}

TEST_F(Run, APositionWithoutMovesEndsTheGameForTheSideToMove) {
    Analysis.Start(200);
    AnswerUpTo(4);
    AnalysisUpdate none;
    none.Final = true;
    Engine.Pending(none); // Red to move has none: Black's last move won
    EXPECT_EQ(Analysis.Scores().back(), NoMoveLeftScore(Red));
    EXPECT_EQ(Tree.MarkOf({{}, 3}), NoMark);
}

} // namespace
} // namespace xq
