// The way into a game: the mode dialog, the pre-game and in-game control
// states, and "开战".
#include "flow/game_flow.h"

#include "flow/chess_form.h"
#include "flow/texts.h"
#include "game/position_check.h"

namespace xq {

void GameFlow::NewLabelClick() {
    Game& g = *Core.Position;
    PlayState& S = Core.State;
    if (!S.EngineIdle || !Core.View.NewLabel.Enabled) return;
    if (S.SetupMode) {
        g.FindKings();
        if (const PositionFault fault = PositionFaultOf(g, g.BottomSide());
            fault != PositionFault::None) {
            Core.Hint(fault == PositionFault::KingsFacing ? texts::SetupKingsFacing
                                                          : texts::SetupWrong);
            return;
        }
        EndSetup();
    }
    if (S.PeerConnected) {
        Form.StartNetworkGame();
        return;
    }
    if (S.Local()) {
        StartLocalGame();
        return;
    }
    ChooseWayOfPlay();
}

// The level the computer plays from now on, remembered for the next start;
// one that cannot be played is the first level.
void GameFlow::ChooseLevel(int level, const ModeRequest& offered) {
    if (level < 1 || level > 3 || !offered.LevelAvailable[level - 1]) level = 1;
    Core.State.ComputerLevel = level;
    Core.Setting.ComputerLevel = level;
    if (Core.Ports.Engine) Core.Ports.Engine->SetLevel(level);
}

// "计算机" with its level beside it.
std::string GameFlow::ComputerCaption() const {
    const int level = Core.State.ComputerLevel;
    return Core.State.OpponentName +
           Core.ShowText(texts::LevelCaptions[level >= 1 && level <= 3 ? level - 1 : 0]);
}

void GameFlow::ChooseWayOfPlay() {
    Game& g = *Core.Position;
    PlayState& S = Core.State;
    g.ClearHistory();
    Form.ClearWatcherList();
    ModeRequest request{Core.Env.ComputerName, Core.Env.Big5Display};
    for (int level = 1; level <= 3; ++level)
        request.LevelAvailable[level - 1] =
            Core.Ports.Engine && Core.Ports.Engine->LevelAvailable(level);
    request.LevelAvailable[0] = true;
    const int remembered = Core.Setting.ComputerLevel;
    request.Level = remembered >= 1 && remembered <= 3 && request.LevelAvailable[remembered - 1]
                        ? remembered
                        : 1;
    const auto answer = Core.Ports.Dialog->ChooseMode(request);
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
        ChooseLevel(answer->Level, request);
        Core.SetNames(S.MyName, ComputerCaption());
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
        if (ChooseNetworkRole(*answer)) WaitForPeer();
        return;
    }

    g.ClearHistory();
    g.SetBottomHalf(static_cast<i16>(S.MyColor));
    EnterPreGame(true);
}

bool GameFlow::ChooseNetworkRole(const ModeAnswer& answer) {
    PlayState& S = Core.State;
    S.Mode = PlayMode::Network;
    switch (answer.Role) {
    case NetChoice::Server: {
        S.Role = NetRole::Server;
        S.MyColor = Red;
        std::string whyNot;
        if (!Form.StartServing(whyNot)) {
            // Say why, and go back to where the click found us.
            const std::string text = Core.ShowText(texts::PortPrefix) +
                                     std::to_string(Core.Env.Port) +
                                     Core.ShowText(texts::PortUnavailable) + whyNot;
            S.Mode = PlayMode::None;
            Form.ResetToPreGame(true);
            Core.View.EndLabel.Enabled = false;
            Core.HintLine(text);
            Core.Ports.Dialog->Message(text);
            return false;
        }
        S.MyName = answer.Name.empty() ? Core.ShowText(texts::LonelyMaster) : answer.Name;
        Core.View.MyLabel.Caption = S.MyName;
        Core.PlaceTurnMarker(true);
        Core.Pane.Clear();
        for (std::string_view tip : texts::ServerTips) Core.TipText(tip);
        return true;
    }
    case NetChoice::Client:
    case NetChoice::Watcher: {
        const bool watcher = answer.Role == NetChoice::Watcher;
        S.Role = watcher ? NetRole::Watcher : NetRole::Client;
        if (!watcher) S.MyColor = Black;
        const auto address =
            Core.Ports.Dialog->InputText({Core.ShowText(texts::HostAddressTitle),
                                          Core.ShowText(texts::HostAddressPrompt), S.HostAddress});
        if (!address) {
            S.Mode = PlayMode::None;
            Form.ResetToPreGame(true);
            Core.View.EndLabel.Enabled = false;
            return false;
        }
        S.HostAddress = *address;
        if (!address->empty()) {
            if (watcher) Form.ResetToPreGame(true);
            Form.ConnectToHost();
        }
        Core.Pane.Clear();
        if (watcher) {
            S.WatcherName = answer.Name.empty() ? Core.ShowText(texts::QuietWatcher) : answer.Name;
            Core.PlaceTurnMarker(true);
            for (LabelState* label :
                 {&Core.View.NewLabel, &Core.View.XuanShuLabel, &Core.View.ReadLabel})
                label->Enabled = false;
            Core.View.EndLabel.Enabled = true;
            for (std::string_view tip : texts::WatcherTips) Core.TipText(tip);
        } else {
            S.MyName = answer.Name.empty() ? Core.ShowText(texts::LonelySeeker) : answer.Name;
            Core.View.MyLabel.Caption = S.MyName;
            Core.PlaceTurnMarker(false);
            Core.TipText(texts::ClientTip);
            for (std::size_t i = 1; i < std::size(texts::ServerTips); ++i)
                Core.TipText(texts::ServerTips[i]);
        }
        return true;
    }
    }
    return false;
}

void GameFlow::WaitForPeer() {
    // The dialog returns at once; the rest happens when it closes, by Esc or
    // because the peer answered.
    Core.Ports.Waiting->Show([this](bool) { AfterWaiting(); });
}

void GameFlow::AfterWaiting() {
    Game& g = *Core.Position;
    PlayState& S = Core.State;
    if (!S.PeerConnected) {
        // Left with Esc (or the peer turned out to be unusable).
        Core.View.NewLabel.Enabled = true;
        Core.View.NewLabel.Caption = Core.ShowText(texts::NewGame);
        Core.View.MyLabel.Caption.clear();
        if (Form.Serving()) Form.StopServing();
        // A pending attempt is cancelled too, so that it cannot connect later.
        Form.Disconnect();
        S.Mode = PlayMode::None;
        Core.PlaySoundEffect("chess_end");
        Core.Hint(texts::SelfInterrupted);
        return;
    }
    g.ClearHistory();
    const bool watcher = S.Role == NetRole::Watcher;
    if (!watcher) {
        g.SetBottomHalf(static_cast<i16>(S.MyColor));
        Core.ColourNames(S.MyColor == Red);
    }
    // A watcher arranges nothing.
    EnterPreGame(!watcher);
}

void GameFlow::EnterPreGame(bool arrangements) {
    PlayState& S = Core.State;
    Core.RedrawBoard(false);
    Core.View.NewLabel.Caption = Core.ShowText(texts::StartGame);
    S.BookMode = S.ReplayMode = S.ChoicePending = false;
    for (LabelState* label : {&Core.View.XuanShuLabel, &Core.View.NextLabel, &Core.View.BackLabel,
                              &Core.View.ReadLabel})
        label->Enabled = false;
    for (MenuItem item : {MenuItem::Swap, MenuItem::XuPan, MenuItem::BaiJu})
        Core.View.Menu(item) = arrangements;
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
        Core.SetNames(S.MyName, ComputerCaption());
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
    Core.Ports.Tray->SetTrayBlinking(false);
    S.HandicapList.clear();
    Form.ClearReceiveBuffer();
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
