// The way into a game: the mode dialog, the pre-game and in-game control
// states, and "开战".
#include "flow/game_flow.h"

#include "flow/chess_form.h"
#include "flow/texts.h"

namespace xq {

void GameFlow::NewLabelClick() {
    Game& g = *Core.Position;
    PlayState& S = Core.State;
    if (!S.EngineIdle || !Core.View.NewLabel.Enabled) return;
    if (S.SetupMode) {
        g.FindKings();
        if (g.IsInCheck(1 - g.BottomSide())) {
            Core.Hint(texts::SetupWrong);
            return;
        }
        EndSetup();
    }
    if (S.PeerConnected) return; // network games come with the network roles
    if (S.Local()) {
        StartLocalGame();
        return;
    }
    ChooseWayOfPlay();
}

void GameFlow::ChooseWayOfPlay() {
    Game& g = *Core.Position;
    PlayState& S = Core.State;
    g.ClearHistory();
    const auto answer =
        Core.Ports.Dialog->ChooseMode({Core.Env.ComputerName, Core.Env.Big5Display});
    if (!answer) return;

    Core.View.NewLabel.Enabled = false;
    Core.PlaceTurnMarker(true);
    Core.View.EnemyLabel.Caption.clear();
    g.ClearBoard();

    switch (answer->Play) {
    case PlayChoice::Computer:
        S.Mode = PlayMode::Computer;
        S.Role = NetRole::Server;
        S.OpponentName = Core.ShowText(texts::Computer);
        S.MyName = answer->Name.empty() ? Core.ShowText(texts::LonelyMaster) : answer->Name;
        Core.SetNames(S.MyName, S.OpponentName);
        S.MyColor = Red;
        g.SetTopHalf(false);
        S.MyTurn = true;
        Core.View.NewLabel.Enabled = true;
        Core.Pane.Clear();
        for (std::string_view tip : texts::ComputerTips) Core.TipText(tip);
        break;
    case PlayChoice::SameMachine:
        S.Mode = PlayMode::SameMachine;
        S.Role = NetRole::Server;
        S.MyColor = Red;
        g.SetTopHalf(false);
        Core.View.NewLabel.Caption = Core.ShowText(texts::StartGame);
        Core.View.EndLabel.Enabled = true;
        S.MyName = Core.ShowText(texts::RedSide);
        S.OpponentName = Core.ShowText(texts::BlackSide);
        Core.SetNames(S.MyName, S.OpponentName);
        Core.View.NewLabel.Enabled = true;
        Core.Pane.Clear();
        for (std::string_view tip : texts::SameMachineTips) Core.TipText(tip);
        break;
    case PlayChoice::Network:
        // Not available in this version: back to where the click found us.
        Core.View.NewLabel.Enabled = true;
        Core.View.TurnMarkerVisible = false;
        Core.Hint(texts::NetworkUnavailable);
        Core.RedrawBoard(false);
        return;
    }

    g.ClearHistory();
    g.SetBottomHalf(static_cast<i16>(S.MyColor));
    Core.RedrawBoard(false);
    Core.View.NewLabel.Caption = Core.ShowText(texts::StartGame);
    S.BookMode = S.ReplayMode = S.ChoicePending = false;
    for (LabelState* label : {&Core.View.XuanShuLabel, &Core.View.NextLabel, &Core.View.BackLabel,
                              &Core.View.ReadLabel})
        label->Enabled = false;
    Core.View.Menu(MenuItem::Swap) = Core.View.Menu(MenuItem::XuPan) =
        Core.View.Menu(MenuItem::BaiJu) = true;
    Core.View.EndLabel.Enabled = true;
}

void GameFlow::StartLocalGame() {
    Game& g = *Core.Position;
    PlayState& S = Core.State;
    BeginGameControls();
    g.CountPieces();
    const int bottom = g.BottomSide();
    ShowLocalNames(bottom);
    Core.PlaceTurnMarker(bottom == Red);
    S.StartPosition = g.BoardToText();
    S.ComputerColor = 1 - bottom;
    if (S.Mode == PlayMode::Computer) {
        S.MyColor = bottom;
        S.MyTurn = bottom == Red;
        if (bottom == Black) Form.StartComputerMove();
    } else {
        S.MyTurn = true;
        S.MyColor = Red;
    }
}

void GameFlow::ShowLocalNames(int bottomSide) {
    const PlayState& S = Core.State;
    Core.ColourNames(bottomSide == Red);
    if (S.Mode == PlayMode::Computer)
        Core.SetNames(S.MyName, S.OpponentName);
    else if (bottomSide == Red)
        Core.SetNames(Core.ShowText(texts::RedSide), Core.ShowText(texts::BlackSide));
    else
        Core.SetNames(Core.ShowText(texts::BlackSide), Core.ShowText(texts::RedSide));
}

void GameFlow::ResetToPreGame(bool clearBoard) {
    Game& g = *Core.Position;
    PlayState& S = Core.State;
    if (clearBoard) {
        g.ClearBoard();
        Core.RedrawBoard(false);
        S.StartAgreed = false;
    }
    const bool playing = (S.PeerConnected && S.Role != NetRole::Watcher) || S.Local();
    if (playing) {
        Core.View.XuanShuLabel.Enabled = Core.View.ReadLabel.Enabled = false;
        if (clearBoard) g.SetBottomHalf(static_cast<i16>(S.MyColor));
    } else {
        Core.View.XuanShuLabel.Enabled = Core.View.ReadLabel.Enabled = true;
        Core.View.NewLabel.Caption = Core.ShowText(texts::NewGame);
    }
    S.DrawCooldown = S.TakeBackCooldown = 0;
    S.MyTurn = S.GameOn = S.SetupGame = S.ChoicePending = false;
    Core.View.Menu(MenuItem::XuPan) = true;
    Core.View.Menu(MenuItem::Save) = false;
    S.HandicapList.clear();
    S.MyClock = S.OpponentClock = 0;
    Core.ShowClocks();
    Core.View.TurnMarkerVisible = false;
    for (MenuItem item : {MenuItem::BaiJu, MenuItem::Swap, MenuItem::RangZi})
        Core.View.Menu(item) = true;
    Core.View.NewLabel.Enabled = Core.View.EndLabel.Enabled = true;
    for (LabelState* label : {&Core.View.NextLabel, &Core.View.BackLabel, &Core.View.DrawLabel,
                              &Core.View.FailLabel, &Core.View.RepentLabel})
        label->Enabled = false;
}

void GameFlow::BeginGameControls() {
    PlayState& S = Core.State;
    S.ChoicePending = S.SetupMode = false;
    S.GameOn = true;
    S.MyTurn = S.MyColor == Red;
    Core.View.NewLabel.Enabled = false;
    for (MenuItem item : {MenuItem::BaiJu, MenuItem::Swap, MenuItem::XuPan,
                          MenuItem::ChongLaiRangZi, MenuItem::RangZi})
        Core.View.Menu(item) = false;
    for (LabelState* label : {&Core.View.XuanShuLabel, &Core.View.NextLabel, &Core.View.BackLabel,
                              &Core.View.ReadLabel})
        label->Enabled = false;
    Core.View.Menu(MenuItem::Save) = true;
    for (LabelState* label :
         {&Core.View.DrawLabel, &Core.View.FailLabel, &Core.View.RepentLabel, &Core.View.EndLabel})
        label->Enabled = true;
    Core.PlaceTurnMarker(S.MyTurn);
    Core.View.TurnMarkerVisible = true;
    Core.ColourNames(S.MyColor == Red);
}

void GameFlow::SetArrangementItems(bool enabled) {
    for (MenuItem item : {MenuItem::XuPan, MenuItem::Swap, MenuItem::BaiJu, MenuItem::RangZi})
        Core.View.Menu(item) = enabled;
    Core.View.NewLabel.Enabled = enabled;
}

void GameFlow::EndSetup() {
    Core.State.SetupMode = false;
    Core.Hint(texts::SetupDone);
    Core.Position->CountPieces();
}

} // namespace xq
