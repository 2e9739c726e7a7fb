/*
 * Drives the chess form through its click, drag and timer handlers and checks what a player would
 * notice: captions, chat lines, menu items, the board, sounds and the dialogs asked. The fixture
 * supplies a form whose engine is already prepared; tests that need control over start-up, the
 * settings path or the code page build the form by hand from the same fakes. Order matters
 * throughout: a dialog answer is set before the click that asks for it, the first click on the
 * new-game label chooses the way of play, and the second starts the game. Only then do drags move
 * pieces. A finished game leaves a pending result, which the next timer tick takes.
 */
#include "fakes.h"

#include "game/position.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace xq {
namespace {

using testing::FormFixture;

TEST(FormStart, StartsEmptyWithTipsAndIdleControls) {
    FormFixture f;
    const TChessForm& form = *f.Form;
    // The board text has one character for each of the 90 squares, and N stands for an empty one.
    EXPECT_EQ(form.Board().BoardToText(), std::string(90, 'N'));
    EXPECT_TRUE(form.State().EngineIdle);
    EXPECT_EQ(f.Caption(form.Controls().NewLabel), "新局");
    EXPECT_TRUE(form.Controls().NewLabel.Enabled);
    EXPECT_FALSE(form.Controls().RepentLabel.Enabled);
    EXPECT_FALSE(form.Controls().EndLabel.Enabled);
    EXPECT_EQ(f.Caption(form.Controls().IPLabel), "本机名称: box   IP:  127.0.0.1");
    // Hints are counted by their picture, not by text lines, because a long hint may wrap over
    // several lines.
    int hints = 0;
    for (const ChatItem& item : form.Chat().Items())
        hints += item.What == ChatItem::Type::Picture && item.Picture == ChatPicture::Hint;
    EXPECT_EQ(hints, 5);
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test.
    EXPECT_EQ(f.ChatTexts().front().rfind("选择【新局】", 0), 0u);

    FormFixture quiet(Settings{.ShowHints = false});
    EXPECT_TRUE(quiet.ChatTexts().empty());
}

TEST(FormStart, NewGameWaitsForTheStartUpPreparation) {
    testing::ScriptedDialogs dialogs;
    testing::RecordingSound sound;
    testing::FixedMeasure measure;
    testing::ManualThinker engine;
    // The last group holds the machine name, its address, the Big5 switch and the settings path.
    // The empty address is what turns the IP label into 无网络 below.
    TChessForm form({&dialogs, &sound, &measure, &engine}, {}, {"box", "", false, {}});
    form.FormCreate();
    EXPECT_FALSE(form.State().EngineIdle);
    dialogs.Mode = ModeAnswer{PlayChoice::SameMachine, NetChoice::Server, ""};
    // The dialog answer is ready, yet the mode stays None: a click made before PrepareDone has no
    // effect.
    form.NewLabelClick();
    EXPECT_EQ(form.State().Mode, PlayMode::None);
    engine.PrepareDone();
    EXPECT_TRUE(form.State().EngineIdle);
    EXPECT_EQ(ToUtf8(form.Controls().IPLabel.Caption), "本机名称: box   IP:  无网络");
}

TEST(FormStart, CancellingTheModeDialogChangesNothing) {
    FormFixture f;
    // An empty optional stands for a dialog closed without a choice.
    f.Dialog.Mode.reset();
    f.Form->NewLabelClick();
    EXPECT_EQ(f.Form->State().Mode, PlayMode::None);
    EXPECT_TRUE(f.Form->Controls().NewLabel.Enabled);
    EXPECT_EQ(f.Caption(f.Form->Controls().NewLabel), "新局");
}

TEST(FormStart, ChoosingEachLocalMode) {
    struct Case {
        PlayChoice choice;
        std::string name;
        PlayMode mode;
        std::string myLabel, enemyLabel;
        std::string firstTip;
    };
    const Case cases[] = {
        {PlayChoice::SameMachine, "", PlayMode::SameMachine, "红方", "黑方",
         "现在处于同机对战状态:..."},
        {PlayChoice::Computer, "", PlayMode::Computer, "寂寞高手", "计算机(初级)",
         "现在处于人机对战状态:..."},
        {PlayChoice::Computer, "小李", PlayMode::Computer, "小李", "计算机(初级)",
         "现在处于人机对战状态:..."},
    };
    for (const Case& c : cases) {
        FormFixture f;
        // The form takes names in GBK, while the table and the captions compared below are UTF-8.
        // An empty name against the computer gives the default 寂寞高手; at one machine the labels
        // name the two sides instead.
        f.Choose(c.choice, testing::Gbk(c.name));
        const TChessForm& form = *f.Form;
        EXPECT_EQ(form.State().Mode, c.mode);
        EXPECT_EQ(f.Caption(form.Controls().NewLabel), "开战");
        EXPECT_TRUE(form.Controls().NewLabel.Enabled);
        EXPECT_TRUE(form.Controls().EndLabel.Enabled);
        EXPECT_EQ(f.Caption(form.Controls().MyLabel), c.myLabel);
        EXPECT_EQ(f.Caption(form.Controls().EnemyLabel), c.enemyLabel);
        EXPECT_EQ(form.Board().BoardToText(), StartBoardText);
        EXPECT_EQ(f.ChatTexts().front(), c.firstTip) << "the pane is cleared before the tips";
        EXPECT_FALSE(form.State().GameOn());
    }
}

// The level group of the mode dialog: what it offers, what is chosen, what is
// remembered for the next time and shown beside "计算机".
TEST(FormStart, ComputerLevels) {
    struct Case {
        // Index 0 belongs to level 1, so {true, true, false} means that level 3 cannot be used.
        std::array<bool, 3> available;
        int remembered; // the settings' level before the dialog
        int offered;    // the level the dialog starts with
        int chosen;
        int played;
        std::string caption;
    };
    // A level that is unavailable or out of range falls back to 1, not to the next lower one. In
    // the third row the remembered 3 is offered as 1, and choosing 3 all the same also plays 1,
    // although level 2 is there. The 9 and the 7 show the same rule for a choice and for a stored
    // setting.
    const Case cases[] = {
        {{true, true, true}, 1, 1, 2, 2, "计算机(中级)"},
        {{true, true, true}, 2, 2, 3, 3, "计算机(高级)"},
        {{true, true, false}, 3, 1, 3, 1, "计算机(初级)"}, // the engine has gone since
        {{true, true, false}, 2, 2, 2, 2, "计算机(中级)"},
        {{true, false, false}, 1, 1, 1, 1, "计算机(初级)"},
        {{true, true, true}, 1, 1, 9, 1, "计算机(初级)"},
        {{true, true, true}, 7, 1, 2, 2, "计算机(中级)"}, // a remembered level out of range
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.ComputerLevel = c.remembered;
        FormFixture f(settings);
        // The engine's levels must be set before the click, since that is when the form works out
        // what the dialog offers.
        f.Engine.Levels = c.available;
        f.Dialog.Mode = ModeAnswer{PlayChoice::Computer, NetChoice::Server, "", c.chosen};
        f.Form->NewLabelClick();
        // The checks below read through this optional, so the test has to stop here if the dialog
        // was never asked.
        ASSERT_TRUE(f.Dialog.ModeAsked.has_value());
        EXPECT_EQ(f.Dialog.ModeAsked->LevelAvailable, c.available);
        EXPECT_EQ(f.Dialog.ModeAsked->Level, c.offered);
        EXPECT_EQ(f.Form->State().ComputerLevel, c.played);
        EXPECT_EQ(f.Engine.LevelSet, c.played);
        // The settings keep the level really played, so an impossible choice is not offered again
        // next time.
        EXPECT_EQ(f.Form->Config().ComputerLevel, c.played) << "remembered in chess.ini";
        EXPECT_EQ(f.Caption(f.Form->Controls().EnemyLabel), c.caption);
        f.Form->NewLabelClick(); // 开战: the names are set again
        EXPECT_EQ(f.Caption(f.Form->Controls().EnemyLabel), c.caption);
    }
}

TEST(FormStart, TheTopLevelsFailureIsHinted) {
    FormFixture f;
    f.Choose(PlayChoice::Computer);
    f.Form->NewLabelClick();
    f.Drag(70, 67);
    // The engine replies with the horse move 7 to 24 and reports that a lower level produced it.
    // That flag is what brings up the hint.
    f.Engine.Answer(7, 24, /*fellBack=*/true);
    std::string pane; // the hint may wrap over two lines
    for (const std::string& line : f.ChatTexts()) pane += line;
    EXPECT_NE(pane.find("高级引擎无法运行, 本局由中级代走。"), std::string::npos) << pane;
}

TEST(FormStart, SameMachineGame) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    TChessForm& form = *f.Form;
    form.NewLabelClick(); // 开战
    EXPECT_TRUE(form.State().GameOn());
    EXPECT_TRUE(form.State().MyTurn);
    EXPECT_FALSE(form.Controls().NewLabel.Enabled);
    EXPECT_TRUE(form.Controls().RepentLabel.Enabled);
    EXPECT_EQ(form.Controls().MyLabel.Color, LabelColor::RedText);
    EXPECT_EQ(form.Controls().TurnMarkerX, TurnMarkerLeft);

    f.Drag(70, 67); // 炮二平五
    // At one machine MyColor follows the side to move, so it flips after each accepted ply and the
    // turn marker shifts by 120 with it.
    EXPECT_EQ(form.State().MyColor, Black);
    EXPECT_EQ(form.Board().BoardKind[67], Cannon);
    EXPECT_EQ(form.Controls().TurnMarkerX, TurnMarkerLeft + 120);
    EXPECT_EQ(f.Sounds.Played, std::vector<std::string>{"chess_move"});

    // Red cannot move again: Black is to move, a red piece does not lift.
    f.Drag(64, 63);
    EXPECT_EQ(form.Board().BoardKind[64], Cannon);
    EXPECT_EQ(form.Board().PlyCount, 1);

    f.Drag(7, 24); // 马8进7
    EXPECT_EQ(form.State().MyColor, Red);
    EXPECT_EQ(form.Controls().TurnMarkerX, TurnMarkerLeft);

    // An illegal drop (the chariot through its own soldier) is only redrawn.
    const std::string before = form.Board().BoardToText();
    // The board text cannot show a redraw, so the revision count is kept to prove that the refused
    // piece was painted back.
    const int redraws = form.BoardRevision();
    // The chariot would travel 89, 80, 71, 62, 53, and Red's own soldier stands on 62.
    f.Drag(89, 53);
    EXPECT_EQ(form.Board().BoardToText(), before);
    EXPECT_EQ(form.State().MyColor, Red);
    EXPECT_GT(form.BoardRevision(), redraws);
    // Back on its own square: also illegal.
    f.Drag(88, 88);
    EXPECT_EQ(form.Board().PlyCount, 2);

    // After three plies Red has made 2 and Black 1.
    f.Drag(88, 69); // third drop: the counters count it at once
    EXPECT_EQ(f.Caption(form.Controls().MyBuFaLabel1), "2");
    EXPECT_EQ(f.Caption(form.Controls().EnemyBuFaLabel1), "1");
    f.Drag(1, 20); // then the cannon takes the central soldier
    // The cannon needs exactly one piece to jump. On its way from 67 to 31 that is Red's own
    // soldier on 58; 49 and 40 are empty.
    f.Drag(67, 31);
    EXPECT_EQ(f.Sounds.Played.back(), "chess_eat");
    EXPECT_EQ(form.Board().PlyCount, 5);

    // No clock runs in a game at one machine.
    for (int i = 0; i < 30; ++i) form.ChessTimerTimer();
    EXPECT_EQ(f.Caption(form.Controls().MyTimeLabel1), "0:   00:   00");
    EXPECT_EQ(f.Caption(form.Controls().EnemyTimeLabel1), "0:   00:   00");

    // Take-back gives the move to the other side.
    const int colour = form.State().MyColor;
    form.RepentLabelClick();
    EXPECT_EQ(form.State().MyColor, 1 - colour);
    // One click takes back one ply, from 5 to 4. The captured soldier returns to 31, and the four
    // plies left count as two for each side.
    EXPECT_EQ(form.Board().PlyCount, 4);
    EXPECT_EQ(form.Board().BoardKind[31], Soldier);
    EXPECT_EQ(f.Caption(form.Controls().MyBuFaLabel1), "2") << "the counters show the plies left";
    EXPECT_EQ(f.Caption(form.Controls().EnemyBuFaLabel1), "2");
    EXPECT_EQ(form.Controls().TurnMarkerX, TurnMarkerLeft)
        << "Red, at the bottom, is to move again";
}

TEST(FormStart, MouseEdgesAndCursor) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    TChessForm& form = *f.Form;
    form.ChessImageMouseMove(27, 560);
    EXPECT_EQ(form.Controls().Cursor, BoardCursor::Hand) << "red chariot, red to move";
    // This point lies over an empty square in the middle of the board, where there is nothing to
    // lift.
    form.ChessImageMouseMove(27, 290);
    EXPECT_EQ(form.Controls().Cursor, BoardCursor::Arrow);
    // The point lies left of and below the board, so it is clamped to the bottom left corner,
    // square 81. The square is remembered even though no drag may begin yet.
    form.ChessPanelMouseDown(-3, 700, MouseButton::LeftButton);
    EXPECT_EQ(form.State().PopupSquare, 81);
    EXPECT_FALSE(form.State().DragActive) << "no drag before 开战";
    form.NewLabelClick();
    form.ChessPanelMouseDown(0, 589, MouseButton::LeftButton);
    EXPECT_TRUE(form.State().DragActive);
    // The last argument says whether the drop was on the board. With false the drag simply ends
    // and the chariot stays on 81.
    form.ChessPanelEndDrag(900, 900, false); // dropped off the board
    EXPECT_FALSE(form.State().DragActive);
    EXPECT_EQ(form.Board().BoardKind[81], Chariot);
}

TEST(FormStart, ResignAndDrawAtOneMachineShowNoResultBox) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    f.Form->NewLabelClick();
    f.Drag(70, 67);
    // Answers are used up in the order the questions come, so the first belongs to the resignation
    // and the second to saving.
    f.Dialog.Answers = {true, false}; // resign: yes; save: no
    f.Form->FailLabelClick();
    EXPECT_EQ(f.Form->State().PendingResult, GameOutcome::Unannounced);
    EXPECT_FALSE(f.Form->State().GameOn());
    // The click only leaves the result pending; the tick deals with it. At one machine both
    // players have seen the end, so the list holds the two questions and no announcement.
    f.Form->ChessTimerTimer();
    EXPECT_EQ(f.Dialog.Shown, (std::vector<std::string>{"真的要认输?", "保存该对局吗?"}));
    EXPECT_EQ(f.Form->Board().BoardToText(), StartBoardText);
    EXPECT_EQ(f.Caption(f.Form->Controls().NewLabel), "开战");
    EXPECT_EQ(f.Sounds.Played.back(), "chess_end");
}

TEST(FormStart, EndLeavesTheWayOfPlay) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    // The first answer refuses, which must leave the way of play untouched. The second attempt
    // then starts from the same state.
    f.Dialog.Answers = {false};
    f.Form->EndLabelClick();
    EXPECT_EQ(f.Form->State().Mode, PlayMode::SameMachine) << "按错了";
    f.Dialog.Answers = {true};
    f.Form->EndLabelClick();
    EXPECT_EQ(f.Form->State().Mode, PlayMode::None);
    EXPECT_EQ(f.Caption(f.Form->Controls().NewLabel), "新局");
    EXPECT_EQ(f.Form->Board().BoardToText(), std::string(90, 'N'));
    EXPECT_EQ(f.ChatTexts().back(), "自己走了.");
    EXPECT_FALSE(f.Form->Controls().EndLabel.Enabled);
    EXPECT_FALSE(f.Form->Controls().Menu(MenuItem::Save));
    EXPECT_FALSE(f.Form->Controls().Menu(MenuItem::XuPan));
    EXPECT_FALSE(f.Form->Controls().Menu(MenuItem::BaiJu));
}

} // namespace
} // namespace xq

namespace xq {
namespace {

TEST(FormSettings, ReadAtConstructionWrittenAtClosing) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("qarvel_form_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "chess.ini";
    // A file left by an earlier process with the same number would spoil the check for defaults.
    std::filesystem::remove(path);
    testing::ScriptedDialogs dialogs;
    testing::RecordingSound sound;
    testing::FixedMeasure measure;
    testing::ManualThinker engine;
    {
        // The inner block destroys this form before the next one is built, so the two share
        // nothing but the file and the fakes. FormCreate is not called: the settings are read by
        // the constructor.
        TChessForm form({&dialogs, &sound, &measure, &engine}, {}, {"box", "", false, path});
        EXPECT_EQ(form.Config(), Settings{}) << "first start: the defaults";
        form.ToggleMoveSound(); // F12
        form.FormClose();
    }
    // Binary mode keeps the line ends as written, so the search can insist on \r\n.
    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(written.find("MoveMusic=0\r\n"), std::string::npos) << written;
    TChessForm again({&dialogs, &sound, &measure, &engine}, {}, {"box", "", false, path});
    EXPECT_FALSE(again.Config().MoveSound);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace xq

namespace xq {
namespace {

TEST(FormBig5, TraditionalChineseSystemsSeeEveryTextInBig5) {
    testing::ScriptedDialogs dialogs;
    testing::RecordingSound sound;
    testing::FixedMeasure measure;
    testing::ManualThinker engine;
    // The true switches the form to Big5. The texts below therefore have to be decoded with that
    // code page, not with the default one.
    TChessForm form({&dialogs, &sound, &measure, &engine}, {}, {"box", "", true, {}});
    form.FormCreate();
    engine.PrepareDone();
    EXPECT_EQ(ToUtf8(form.Controls().Caption, CodePage::Big5), "Qarvel中國象棋 V1.25版");
    EXPECT_EQ(ToUtf8(form.Controls().NewLabel.Caption, CodePage::Big5), "新局");
    EXPECT_EQ(ToUtf8(form.Controls().EndLabel.Caption, CodePage::Big5), "結束");
    dialogs.Mode = ModeAnswer{PlayChoice::SameMachine, NetChoice::Server, ""};
    form.NewLabelClick();
    EXPECT_EQ(ToUtf8(form.Controls().MyLabel.Caption, CodePage::Big5), "紅方");
    dialogs.Answers = {false};
    form.EndLabelClick();
    // Raw keeps the question as the bytes the form passed on. The size is asserted first because
    // the next line reads element 0.
    ASSERT_EQ(dialogs.Raw.size(), 1u);
    EXPECT_EQ(ToUtf8(dialogs.Raw[0], CodePage::Big5), "真的要退出對戰?");
}

} // namespace
} // namespace xq

namespace xq {
namespace {

TEST(FormStart, DrawAtOneMachine) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    f.Form->NewLabelClick();
    f.Drag(70, 67);
    // A refused draw asks once and ends nothing. The list of shown questions is not cleared, so
    // the same question appears twice in the final check.
    f.Dialog.Answers = {false};
    f.Form->DrawLabelClick();
    EXPECT_TRUE(f.Form->State().GameOn()) << "refused: the game goes on";
    f.Dialog.Answers = {true, false}; // draw: yes; save: no
    f.Form->DrawLabelClick();
    EXPECT_EQ(f.ChatTexts().back(), "双方握手言和！");
    // The result is marked as not to be announced, and it stays pending until the timer tick below
    // has taken it.
    EXPECT_EQ(f.Form->State().PendingResult, GameOutcome::Unannounced);
    EXPECT_EQ(f.Sounds.Played.back(), "chess_end");
    f.Form->ChessTimerTimer();
    EXPECT_EQ(f.Dialog.Shown,
              (std::vector<std::string>{"真的要和棋吗？", "真的要和棋吗？", "保存该对局吗?"}))
        << "no result box for a draw at one machine";
    EXPECT_FALSE(f.Form->State().PendingResult) << "the tick took it";
}

TEST(FormStart, SaveItemOnlyDuringAGame) {
    FormFixture f;
    EXPECT_FALSE(f.Form->Controls().Menu(MenuItem::Save));
    EXPECT_TRUE(f.Form->Controls().Menu(MenuItem::Swap));
    EXPECT_FALSE(f.Form->Controls().TurnMarkerVisible);
    f.Choose(PlayChoice::SameMachine);
    // Choosing the way of play sets up the pieces but starts no game, so there is nothing to save
    // until the second click.
    EXPECT_FALSE(f.Form->Controls().Menu(MenuItem::Save));
    EXPECT_FALSE(f.Form->Controls().TurnMarkerVisible) << "placed, not shown, before the game";
    f.Form->NewLabelClick();
    EXPECT_TRUE(f.Form->Controls().Menu(MenuItem::Save));
    EXPECT_TRUE(f.Form->Controls().TurnMarkerVisible);
    f.Dialog.Answers = {true, false}; // resign: yes; save: no
    f.Form->FailLabelClick();
    EXPECT_FALSE(f.Form->Controls().Menu(MenuItem::Save));
}

} // namespace
} // namespace xq
