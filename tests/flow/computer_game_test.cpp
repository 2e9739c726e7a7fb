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
    // The chariot to the second rank: the king can neither step beside it nor face the other.
    StartFrom(f, Board({{3, 'I'}, {85, '5'}, {44, '1'}}));
    f.Drag(44, 17);
    f.Dialog.Answers = {false};
    f.Engine.Answer(-1, -1);
    EXPECT_EQ(f.Dialog.Shown.back(), "你赢了!再来一局？");
    EXPECT_EQ(f.Form->Board().PlyCount, 1) << "no move played, the final position stays";
    EXPECT_TRUE(f.Form->State().EngineIdle);
}

// Only the referee says that the computer has no move: an engine that gives
// none while it has one never hands the player a win, whichever colour it plays.
TEST(ComputerGame, AnEmptyAnswerWhileTheComputerCanMoveIsNoWin) {
    for (const bool computerRed : {false, true}) {
        SCOPED_TRACE(computerRed ? "computer Red" : "computer Black");
        FormFixture f;
        f.Choose(PlayChoice::Computer);
        if (computerRed) {
            f.Form->MutableBoard().RotateBoard();
            f.Form->MutableBoard().FindKings();
        }
        f.Form->NewLabelClick();
        if (!computerRed) f.Drag(70, 67);
        ASSERT_EQ(f.Engine.Starts, 1);
        const int plies = f.Form->Board().PlyCount;
        f.Dialog.Answers = {true, false};
        f.Engine.Answer(-1, -1);
        EXPECT_TRUE(f.Dialog.Shown.empty()) << f.Dialog.Shown.front();
        EXPECT_EQ(f.Form->Board().PlyCount, plies);
        EXPECT_TRUE(f.Form->State().GameOn());
    }
}

// "高级" failed: the move comes from "中级", and the pane says so with it,
// and says what went wrong with the engine.
TEST(ComputerGame, AFallBackIsSaidWithTheMove) {
    const std::pair<EngineFault, const char*> cases[] = {
        {EngineFault::None, "高级引擎无法运行, 本局由中级代走。"},
        {EngineFault::NotStarted, "高级引擎无法执行, 本局由中级代走。"},
        {EngineFault::Died, "高级引擎意外退出, 本局由中级代走。"},
        {EngineFault::NoAnswer, "高级引擎没有回应, 本局由中级代走。"},
        {EngineFault::NotAnEngine, "所选程序不是象棋引擎(UCI/UCCI), 本局由中级代走。"},
        {EngineFault::BadMove, "高级引擎没有给出合规的走法, 本局由中级代走。"},
    };
    for (const auto& [fault, said] : cases) {
        SCOPED_TRACE(said);
        FormFixture f;
        f.Choose(PlayChoice::Computer);
        f.Form->NewLabelClick();
        f.Drag(70, 67);
        auto done = std::move(f.Engine.Done);
        done({7, 24, true, fault});
        EXPECT_EQ(f.Form->Board().BoardKind[24], Horse);
        std::string pane;
        for (const std::string& line : f.ChatTexts()) pane += line;
        EXPECT_NE(pane.find(said), std::string::npos) << pane;
        EXPECT_EQ(pane.find("本局由中级代走"), pane.rfind("本局由中级代走")) << "said once";
    }
}

// Every game against the computer tells the thinker, so that a level that
// failed in the last game is tried again.
TEST(ComputerGame, EachGameTellsTheThinker) {
    FormFixture f;
    f.Choose(PlayChoice::Computer);
    EXPECT_EQ(f.Engine.NewGames, 0);
    f.Form->NewLabelClick(); // 开战
    EXPECT_EQ(f.Engine.NewGames, 1);
    f.Dialog.Answers = {true, false}; // resign; do not save
    f.Form->FailLabelClick();
    f.Form->ChessTimerTimer();
    ASSERT_FALSE(f.Form->State().GameOn());
    f.Form->NewLabelClick();
    EXPECT_TRUE(f.Form->State().GameOn());
    EXPECT_EQ(f.Engine.NewGames, 2);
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
    // The human plays Black at the bottom; Red on top has no move from the start.
    StartFrom(f, Board({{3, '5'}, {85, 'I'}, {17, 'E'}}));
    ASSERT_EQ(f.Form->State().MyColor, Black);
    f.Dialog.Answers = {true, false}; // play again: yes; save: no
    f.Engine.Answer(-1, -1);
    EXPECT_EQ(f.Dialog.Shown.front(), "你赢了!再来一局？");
    EXPECT_EQ(f.Form->State().MyColor, Red);
    EXPECT_EQ(f.Form->Board().BoardToText(), StartBoardText);
}

} // namespace
} // namespace xq
