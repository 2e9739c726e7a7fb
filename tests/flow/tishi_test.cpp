// "提示": the hint's request, its move on the board and in the chat pane, and
// the record that keeps it.
#include "fakes.h"

#include "game/fen.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

using testing::FormFixture;

bool Said(const FormFixture& f, const std::string& text) {
    for (const std::string& line : f.ChatTexts())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// ICCS names (Red at the bottom) as squares of a board showing `bottom` at the bottom.
BoardMove Iccs(const char* name, i16 bottom = Red) {
    const std::string n(name);
    const int from = ParseSquareName(n.substr(0, 2)), to = ParseSquareName(n.substr(2, 2));
    return bottom == Red ? MoveBetween(from, to) : MoveBetween(89 - from, 89 - to);
}

TEST(TiShi, AgainstTheComputerTheMoveIsShownSaidAndSaved) {
    FormFixture f;
    f.Disk.Disk = false;
    f.Choose(PlayChoice::Computer);
    TChessForm& form = *f.Form;
    EXPECT_FALSE(form.Controls().TiShiLabel.Enabled) << "no game yet";
    form.NewLabelClick();
    ASSERT_TRUE(form.Controls().TiShiLabel.Enabled);
    EXPECT_TRUE(form.Controls().Menu(MenuItem::TiShi));

    form.TiShiClick();
    ASSERT_EQ(f.Hinter.Requests.size(), 1u);
    const auto& asked = f.Hinter.Requests[0];
    EXPECT_EQ(asked.Side, Red);
    EXPECT_EQ(asked.Lines, 1);
    EXPECT_EQ(asked.TimeMs, 1000);
    EXPECT_EQ(asked.Position->BoardToText(), form.Board().BoardToText());
    EXPECT_FALSE(form.Controls().TiShiLabel.Enabled) << "one hint at a time";

    const int revision = form.BoardRevision();
    f.Hinter.Answer(Iccs("h2e2"));
    EXPECT_TRUE(form.Controls().TiShiLabel.Enabled);
    EXPECT_TRUE(Said(f, "建议走: 炮二平五"));
    EXPECT_EQ(form.TiShiShown(), Iccs("h2e2"));
    EXPECT_GT(form.BoardRevision(), revision);
    // Two seconds on the board, then gone.
    for (int i = 0; i < TiShiShownTicks - 1; ++i) form.ChessTimerTimer();
    EXPECT_EQ(form.TiShiShown(), Iccs("h2e2"));
    form.ChessTimerTimer();
    EXPECT_FALSE(form.TiShiShown().IsMove());

    f.Drag(70, 67);
    EXPECT_FALSE(form.Controls().TiShiLabel.Enabled) << "the computer's turn";
    f.Engine.Answer(7, 24);
    f.Dialog.SaveAs = "hinted.pgn";
    form.BaoCunClick();
    const std::string& pgn = f.Disk.Held["hinted.pgn"];
    EXPECT_NE(pgn.find("提示: 炮二平五"), std::string::npos) << pgn;
    f.Dialog.SaveAs = "hinted.cnc";
    form.BaoCunClick();
    const std::string& cnc = f.Disk.Held["hinted.cnc"];
    EXPECT_NE(cnc.find("END.;TS=0:h2e2"), std::string::npos) << cnc;

    // Closing the window stops a hint's search.
    f.Form.reset();
    EXPECT_GT(f.Hinter.Stops, 0);
}

// Black at the bottom: the request is Black's, the notation and the record
// read the board turned upright.
TEST(TiShi, BlackAtTheBottomIsAskedForAndWrittenUpright) {
    FormFixture f;
    f.Disk.Disk = false;
    f.Choose(PlayChoice::Computer);
    TChessForm& form = *f.Form;
    form.ChangeChessClick();
    form.NewLabelClick();
    ASSERT_EQ(form.State().MyColor, Black);
    ASSERT_EQ(form.Board().BottomSide(), Black);
    ASSERT_EQ(f.Engine.Starts, 1);
    f.Engine.Answer(89 - ParseSquareName("h2"), 89 - ParseSquareName("e2"));
    ASSERT_TRUE(form.Controls().TiShiLabel.Enabled);
    form.TiShiClick();
    ASSERT_EQ(f.Hinter.Requests.size(), 1u);
    EXPECT_EQ(f.Hinter.Requests[0].Side, Black);
    f.Hinter.Answer(Iccs("h9g7", Black));
    EXPECT_TRUE(Said(f, "建议走: 马８进７"));
    EXPECT_EQ(form.TiShiShown(), Iccs("h9g7", Black));
    const BoardMove m = Iccs("h9g7", Black);
    f.Drag(m.From, m.To);
    f.Dialog.SaveAs = "black.cnc";
    form.BaoCunClick();
    EXPECT_NE(f.Disk.Held["black.cnc"].find("END.;TS=1:h9g7"), std::string::npos);
}

TEST(TiShi, AnAnswerForAPositionThatIsGoneIsDropped) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    TChessForm& form = *f.Form;
    form.NewLabelClick();
    form.TiShiClick();
    ASSERT_EQ(f.Hinter.Requests.size(), 1u);
    f.Drag(70, 67); // Red moved on meanwhile; Black is to move at one machine
    f.Hinter.Answer(Iccs("h2e2"));
    EXPECT_FALSE(Said(f, "建议走"));
    EXPECT_FALSE(form.TiShiShown().IsMove());
    EXPECT_TRUE(form.State().TiShis.empty());
    // At one machine the side to move asks next: Black.
    ASSERT_TRUE(form.Controls().TiShiLabel.Enabled);
    form.TiShiClick();
    ASSERT_EQ(f.Hinter.Requests.size(), 2u);
    EXPECT_EQ(f.Hinter.Requests[1].Side, Black);
    f.Hinter.Answer(std::nullopt);
    EXPECT_TRUE(Said(f, "已无棋可走, 没有提示。"));
}

TEST(TiShi, TakingMovesBackForgetsTheirHints) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    TChessForm& form = *f.Form;
    form.NewLabelClick();
    form.TiShiClick();
    f.Hinter.Answer(Iccs("h2e2"));
    f.Drag(70, 67);
    form.TiShiClick();
    f.Hinter.Answer(Iccs("h9g7"));
    f.Drag(7, 24);
    ASSERT_EQ(form.State().TiShis.size(), 2u);
    form.RepentLabelClick();
    ASSERT_EQ(form.State().TiShis.size(), 2u) << "the position of the second hint is back";
    form.RepentLabelClick();
    ASSERT_EQ(form.State().TiShis.size(), 1u);
    EXPECT_EQ(form.State().TiShis[0].Chinese, "炮二平五");
    EXPECT_EQ(form.State().TiShis[0].Ply, 0);
}

TEST(TiShi, RefusedOutsideTheHumansTurnSayingWhy) {
    FormFixture f;
    f.Choose(PlayChoice::Computer);
    f.Form->TiShiClick(); // before the start
    f.Form->NewLabelClick();
    f.Drag(70, 67);
    f.Form->TiShiClick(); // the computer's turn
    EXPECT_TRUE(f.Hinter.Requests.empty());
    int refusals = 0;
    for (const std::string& line : f.ChatTexts())
        refusals += line.find("只在与电脑对弈") != std::string::npos; // the pane wraps the rest
    EXPECT_EQ(refusals, 2);
}

} // namespace
} // namespace xq
