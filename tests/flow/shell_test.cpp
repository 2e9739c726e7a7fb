// The window's own controls: move sounds, music and the settings dialog.
#include "fakes.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

using testing::FormFixture;

TEST(Shell, F12SilencesEveryEffectAndTurnsThemBackOn) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    f.Form->NewLabelClick();
    f.Form->ToggleMoveSound();
    EXPECT_FALSE(f.Form->Config().MoveSound);
    f.Drag(70, 67);
    f.Dialog.Answers = {true};
    f.Form->DrawLabelClick(); // "chess_end" too stays silent
    EXPECT_TRUE(f.Sounds.Played.empty());
    EXPECT_EQ(f.Form->Board().PlyCount, 1) << "the move itself was made";

    f.Form->ToggleMoveSound();
    EXPECT_TRUE(f.Form->Config().MoveSound);
    f.Form->ChessTimerTimer(); // the draw's result box
    f.Form->NewLabelClick();
    f.Drag(70, 67);
    EXPECT_EQ(f.Sounds.Played, std::vector<std::string>{"chess_move"});
}

TEST(Shell, MusicLoopsWhileOnAndStaysOffOnceStopped) {
    FormFixture f(Settings{.BackgroundMusic = true});
    EXPECT_EQ(f.Tunes.Plays, 1) << "started at start-up when the setting is on";
    f.Tunes.FinishPiece();
    EXPECT_EQ(f.Tunes.Plays, 2) << "restarted at the end of the piece";
    EXPECT_TRUE(f.Tunes.Playing());

    f.Dialog.SettingsAnswer = SettingsChoice{true, true, true, 7106614, false};
    f.Form->SetLabelClick();
    EXPECT_EQ(f.Tunes.Plays, 2) << "OK with the music still on leaves the playing piece alone";

    // Turned off in the settings dialog: stopped at once, not restarted.
    f.Dialog.SettingsAnswer = SettingsChoice{true, false, true, 7106614, false};
    f.Form->SetLabelClick();
    EXPECT_FALSE(f.Tunes.Playing());
    EXPECT_EQ(f.Tunes.Closes, 2);
    f.Tunes.FinishPiece();
    EXPECT_EQ(f.Tunes.Plays, 2);

    FormFixture silent(Settings{.BackgroundMusic = true});
    silent.Tunes.Works = false; // no device, sound font or file: no message either
    silent.Dialog.SettingsAnswer = SettingsChoice{true, true, true, 7106614, false};
    silent.Form->SetLabelClick();
    EXPECT_TRUE(silent.Dialog.Shown.empty());
}

TEST(Shell, SettingsDialogPreviewsColoursAndCancelUndoesThem) {
    FormFixture f(Settings{.BoardBackground = 255});
    const int redraws = f.Form->BoardRevision();

    // Two colours previewed, then cancelled: the board is back to its colour.
    f.Dialog.Previews = {0x00FF00, 7106614};
    f.Dialog.SettingsAnswer.reset();
    f.Form->SetLabelClick();
    EXPECT_EQ(f.Dialog.SettingsShown->BoardBackground, 255);
    EXPECT_EQ(f.Form->Config().BoardBackground, 255);
    EXPECT_GE(f.Form->BoardRevision(), redraws + 3) << "each preview repaints the board";

    // Confirmed: every box and the colour are taken, music started.
    f.Dialog.Previews.clear();
    f.Dialog.SettingsAnswer = SettingsChoice{false, true, false, 0x00FF00, false};
    f.Form->SetLabelClick();
    const Settings& set = f.Form->Config();
    EXPECT_FALSE(set.MoveSound);
    EXPECT_TRUE(set.BackgroundMusic);
    EXPECT_FALSE(set.ShowHints);
    EXPECT_EQ(set.BoardBackground, 0x00FF00);
    EXPECT_TRUE(f.Tunes.Playing());

    EXPECT_EQ(set.UciEngine, Settings{}.UciEngine) << "an empty engine is the default one";
    EXPECT_EQ(f.Engine.Chosen.back(), OutsideEngine(Settings{}.UciEngine));

    // "高级"'s engine, its threads and table: kept, shown again, and the thinker told.
    f.Dialog.SettingsAnswer =
        SettingsChoice{false, true, false, 255, false, false, "/opt/xq/engine --ucci", 4, 256};
    f.Form->SetLabelClick();
    EXPECT_EQ(set.UciEngine, "/opt/xq/engine --ucci");
    EXPECT_EQ(set.UciThreads, 4);
    EXPECT_EQ(set.UciHashMegabytes, 256);
    EXPECT_EQ(f.Engine.Chosen.back(), OutsideEngine("/opt/xq/engine --ucci", 4, 256));
    f.Dialog.SettingsAnswer.reset();
    const std::size_t told = f.Engine.Chosen.size();
    f.Form->SetLabelClick();
    EXPECT_EQ(f.Dialog.SettingsShown->Engine, "/opt/xq/engine --ucci");
    EXPECT_EQ(f.Dialog.SettingsShown->EngineThreads, 4);
    EXPECT_EQ(f.Dialog.SettingsShown->EngineHashMegabytes, 256);
    EXPECT_EQ(f.Engine.Chosen.size(), told) << "a cancelled dialog tells the thinker nothing";

    // F12 shows in the box at the next opening.
    f.Form->ToggleMoveSound();
    f.Dialog.SettingsAnswer.reset();
    f.Form->SetLabelClick();
    EXPECT_TRUE(f.Dialog.SettingsShown->MoveSound);
}

} // namespace
} // namespace xq
