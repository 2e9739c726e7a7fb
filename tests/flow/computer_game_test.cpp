#include "fakes.h"

#include "game/position.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

using testing::FormFixture;

TEST(ComputerGame, HumanRedMovesThenTheComputerAnswers) {
    FormFixture f;
    f.Choose(PlayChoice::Computer);
    TChessForm& form = *f.Form;
    form.NewLabelClick();
    EXPECT_TRUE(form.State().MyTurn);
    EXPECT_EQ(form.State().MyColor, Red);
    EXPECT_EQ(f.Engine.Starts, 0);

    f.Drag(70, 67);
    EXPECT_FALSE(form.State().MyTurn);
    EXPECT_FALSE(form.State().EngineIdle);
    EXPECT_EQ(f.Engine.Starts, 1);
    EXPECT_TRUE(f.Engine.UsedBook);
    EXPECT_EQ(f.Engine.Searched->BoardKind[67], Cannon);
    EXPECT_EQ(f.Caption(form.Controls().MyBuFaLabel1), "1") << "the drop counts at once";
    EXPECT_EQ(f.Caption(form.Controls().EnemyBuFaLabel1), "0");

    // While the computer thinks: the think-time counter runs and a drag does not start.
    for (int i = 0; i < 12; ++i) form.ChessTimerTimer();
    EXPECT_EQ(form.State().ThinkTicks.load(), 12);
    EXPECT_EQ(f.Caption(form.Controls().EnemyTimeLabel1), "0:   00:   01");
    form.ChessPanelMouseDown(27, 560, MouseButton::LeftButton);
    EXPECT_FALSE(form.State().DragActive);
    form.RepentLabelClick();
    EXPECT_EQ(form.Board().PlyCount, 1) << "no take-back while the computer thinks";

    f.Engine.Answer(7, 24);
    EXPECT_TRUE(form.State().MyTurn);
    EXPECT_TRUE(form.State().EngineIdle);
    EXPECT_EQ(form.State().ThinkTicks.load(), 0);
    EXPECT_EQ(form.Board().BoardKind[24], Horse);
    EXPECT_EQ(f.Caption(form.Controls().MyBuFaLabel1), "1");
    EXPECT_EQ(f.Caption(form.Controls().EnemyBuFaLabel1), "1") << "the computer's move counts too";

    form.RepentLabelClick();
    EXPECT_EQ(form.Board().BoardToText(), StartBoardText);
    EXPECT_EQ(form.Board().PlyCount, 0);
    EXPECT_TRUE(form.State().MyTurn);
}

// A computer game from a position laid on the board before 开战.
void StartFrom(FormFixture& f, const std::string& text) {
    f.Choose(PlayChoice::Computer);
    f.Form->MutableBoard().TextToBoard(text);
    f.Form->MutableBoard().CountPieces();
    f.Form->NewLabelClick();
}

std::string Board(std::initializer_list<std::pair<int, char>> pieces) {
    std::string text(90, 'N');
    for (auto [square, c] : pieces) text[square] = c;
    return text;
}

TEST(ComputerGame, ComputerCheckSoundsAfterTheMove) {
    FormFixture f;
    StartFrom(f, Board({{3, 'I'}, {9, 'E'}, {85, '5'}, {81, '1'}}));
    f.Drag(81, 72);
    f.Sounds.Played.clear();
    f.Engine.Answer(9, 13); // the chariot to the king's file
    EXPECT_EQ(f.Sounds.Played, (std::vector<std::string>{"chess_move", "JiangJun"}));
    EXPECT_TRUE(f.Form->State().MyTurn);
}

TEST(ComputerGame, ComputerMatesAndYesStartsAFreshGameWithColoursExchanged) {
    FormFixture f;
    StartFrom(f, Board({{3, 'I'}, {9, 'E'}, {73, 'E'}, {85, '5'}, {44, '7'}}));
    f.Drag(44, 35);
    f.Dialog.Answers = {true};
    f.Engine.Answer(9, 81);
    EXPECT_EQ(f.Dialog.Shown, (std::vector<std::string>{"计算机赢了!再来一局？", "保存该对局吗?"}));
    EXPECT_EQ(f.Form->State().MyColor, Black);
    std::string reversed(StartBoardText.rbegin(), StartBoardText.rend());
    EXPECT_EQ(f.Form->Board().BoardToText(), reversed) << "the human now plays Black at the bottom";
    EXPECT_EQ(f.Form->Board().PlyCount, 0);
}

TEST(ComputerGame, ComputerWithoutAMoveAsksHumanWon) {
    FormFixture f;
    StartFrom(f, Board({{3, 'I'}, {85, '5'}, {44, '7'}}));
    f.Drag(44, 35);
    f.Dialog.Answers = {false};
    f.Engine.Answer(-1, -1);
    EXPECT_EQ(f.Dialog.Shown.back(), "你赢了!再来一局？");
    EXPECT_EQ(f.Form->Board().PlyCount, 1) << "no move played, the final position stays";
    EXPECT_TRUE(f.Form->State().EngineIdle);
}

} // namespace
} // namespace xq

namespace xq {
namespace {

TEST(ComputerGame, NoBookAfterSixteenPlies) {
    FormFixture f;
    f.Choose(PlayChoice::Computer);
    f.Form->NewLabelClick();
    // Eight human moves (soldiers forward), the computer's horse going to and fro.
    const std::pair<int, int> human[] = {{54, 45}, {56, 47}, {58, 49}, {60, 51},
                                         {62, 53}, {45, 36}, {47, 38}, {49, 40}};
    for (int i = 0; i < 8; ++i) {
        f.Drag(human[i].first, human[i].second);
        ASSERT_EQ(f.Engine.Starts, i + 1);
        EXPECT_TRUE(f.Engine.UsedBook) << "ply " << f.Form->Board().PlyCount;
        if (i % 2 == 0)
            f.Engine.Answer(1, 20);
        else
            f.Engine.Answer(20, 1);
    }
    ASSERT_EQ(f.Form->Board().PlyCount, 16);
    f.Drag(51, 42);
    EXPECT_FALSE(f.Engine.UsedBook);
}

TEST(ComputerGame, AfterAHumanWinYesGivesRedAgain) {
    FormFixture f;
    f.Choose(PlayChoice::Computer);
    f.Form->MutableBoard().RotateBoard(); // the human plays Black
    f.Form->MutableBoard().FindKings();
    f.Form->NewLabelClick();
    ASSERT_EQ(f.Form->State().MyColor, Black);
    f.Dialog.Answers = {true, false}; // play again: yes; save: no
    f.Engine.Answer(-1, -1);
    EXPECT_EQ(f.Dialog.Shown.front(), "你赢了!再来一局？");
    EXPECT_EQ(f.Form->State().MyColor, Red);
    EXPECT_EQ(f.Form->Board().BoardToText(), StartBoardText);
}

} // namespace
} // namespace xq
