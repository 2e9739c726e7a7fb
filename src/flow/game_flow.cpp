// The way into a game: the mode dialog, the pre-game and in-game control
// states, and "开战".
#include "flow/game_flow.h"

#include "flow/clocks.h"
#include "flow/form_core.h"

#include "flow/control_rules.h"
#include "flow/texts.h"
#include "game/position_check.h"

namespace xq {

void GameFlow::NewLabelClick() {
    Game& g = *Core.Position;
    PlayState& S = Core.State;
    if (!S.EngineIdle || !MayStartOrChoose(S)) return;
    if (S.SetupMode()) {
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
        Peer.StartNetworkGame();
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

ModeRequest GameFlow::Offered() const {
    ModeRequest request{Core.Env.ComputerName, Core.Env.Big5Display};
    for (int level = 1; level <= 3; ++level)
        request.LevelAvailable[level - 1] =
            Core.Ports.Engine && Core.Ports.Engine->LevelAvailable(level);
    request.LevelAvailable[0] = true;
    request.Control = Control.GameClock().Remembered();
    const int remembered = Core.Setting.ComputerLevel;
    request.Level = remembered >= 1 && remembered <= 3 && request.LevelAvailable[remembered - 1]
                        ? remembered
                        : 1;
    request.AsianRules = Core.Setting.AsianRules;
    return request;
}

void GameFlow::ChooseWayOfPlay() {
    Core.Position->ClearHistory();
    Peer.ClearWatcherList();
    const ModeRequest request = Offered();
    if (const auto answer = Core.Ports.Dialog->ChooseMode(request))
        TakeWayOfPlay(*answer, request, std::nullopt);
}

void GameFlow::OpenInRole(const ModeAnswer& mode, std::optional<std::string> address) {
    // The start-up preparation runs first; the role is taken when it ends.
    if (!Core.State.EngineIdle) {
        WaitingRole = Role{mode, std::move(address)};
        return;
    }
    if (!MayStartOrChoose(Core.State)) return;
    Core.Position->ClearHistory();
    Peer.ClearWatcherList();
    TakeWayOfPlay(mode, Offered(), std::move(address));
}

void GameFlow::PreparationEnded() {
    if (!WaitingRole) return;
    Role role = std::move(*WaitingRole);
    WaitingRole.reset();
    OpenInRole(role.Mode, std::move(role.Address));
}

void GameFlow::TakeWayOfPlay(const ModeAnswer& chosen, const ModeRequest& request,
                             std::optional<std::string> address) {
    Game& g = *Core.Position;
    PlayState& S = Core.State;
    const ModeAnswer* answer = &chosen;
    if (chosen.Control) Control.GameClock().Choose(*chosen.Control);
    Core.View.EnemyLabel.Caption.clear();
    g.ClearBoard();

    switch (answer->Play) {
    case PlayChoice::Computer:
        S.Mode = PlayMode::Computer;
        S.Role = NetRole::Server;
        S.OpponentName = Core.ShowText(texts::Computer);
        S.MyName = answer->Name.empty() ? Core.ShowText(texts::LonelyMaster) : answer->Name;
        ChooseLevel(answer->Level, request);
        Core.Setting.AsianRules = answer->AsianRules;
        Core.SetNames(S.MyName, ComputerCaption());
        S.MyColor = Red;
        g.SetTopHalf(false);
        S.MyTurn = true;
        Core.Pane.Clear();
        for (std::string_view tip : texts::ComputerTips) Core.TipText(tip);
        break;
    case PlayChoice::SameMachine:
        S.Mode = PlayMode::SameMachine;
        S.Role = NetRole::Server;
        Core.Setting.AsianRules = answer->AsianRules;
        S.MyColor = Red;
        g.SetTopHalf(false);
        S.MyName = Core.ShowText(texts::RedSide);
        S.OpponentName = Core.ShowText(texts::BlackSide);
        Core.SetNames(S.MyName, S.OpponentName);
        Core.Pane.Clear();
        for (std::string_view tip : texts::SameMachineTips) Core.TipText(tip);
        break;
    case PlayChoice::Network:
        // A host proposes its rules to the peer; a challenger plays the host's.
        if (answer->Role == NetChoice::Server) Core.Setting.AsianRules = answer->AsianRules;
        if (ChooseNetworkRole(*answer, std::move(address))) WaitForPeer();
        return;
    }

    g.ClearHistory();
    g.SetBottomHalf(static_cast<i16>(S.MyColor));
    EnterPreGame();
}

bool GameFlow::ChooseNetworkRole(const ModeAnswer& answer, std::optional<std::string> given) {
    Core.State.Mode = PlayMode::Network;
    if (answer.Role == NetChoice::Server) return Serve(answer);
    return Join(answer, std::move(given));
}

bool GameFlow::Serve(const ModeAnswer& answer) {
    PlayState& S = Core.State;
    S.Role = NetRole::Server;
    S.MyColor = Red;
    std::string whyNot;
    if (!Peer.StartServing(whyNot)) {
        // Say why, and go back to where the click found us.
        const std::string text = Core.ShowText(texts::PortPrefix) + std::to_string(Core.Env.Port) +
                                 Core.ShowText(texts::PortUnavailable) + whyNot;
        S.Mode = PlayMode::None;
        Control.ResetToPreGame(true);
        Core.HintLine(text);
        Core.Ports.Dialog->Message(text);
        return false;
    }
    S.MyName = answer.Name.empty() ? Core.ShowText(texts::LonelyMaster) : answer.Name;
    Core.View.MyLabel.Caption = S.MyName;
    S.Enter(Phase::Connecting);
    Core.Pane.Clear();
    for (std::string_view tip : texts::ServerTips) Core.TipText(tip);
    return true;
}

bool GameFlow::Join(const ModeAnswer& answer, std::optional<std::string> given) {
    PlayState& S = Core.State;
    const bool watcher = answer.Role == NetChoice::Watcher;
    S.Role = watcher ? NetRole::Watcher : NetRole::Client;
    if (!watcher) S.MyColor = Black;
    // A role opened from the command line names its host; else the user is asked.
    const auto address = given ? given
                               : Core.Ports.Dialog->InputText(
                                     {Core.ShowText(texts::HostAddressTitle),
                                      Core.ShowText(texts::HostAddressPrompt), S.HostAddress});
    if (!address) {
        S.Mode = PlayMode::None;
        Control.ResetToPreGame(true);
        return false;
    }
    S.HostAddress = *address;
    if (!address->empty()) {
        if (watcher) Control.ResetToPreGame(true);
        Peer.ConnectToHost();
    }
    S.Enter(Phase::Connecting);
    Core.Pane.Clear();
    if (watcher) {
        S.WatcherName = answer.Name.empty() ? Core.ShowText(texts::QuietWatcher) : answer.Name;
        for (std::string_view tip : texts::WatcherTips) Core.TipText(tip);
    } else {
        S.MyName = answer.Name.empty() ? Core.ShowText(texts::LonelySeeker) : answer.Name;
        Core.View.MyLabel.Caption = S.MyName;
        Core.TipText(texts::ClientTip);
        for (std::size_t i = 1; i < std::size(texts::ServerTips); ++i)
            Core.TipText(texts::ServerTips[i]);
    }
    return true;
}

void GameFlow::WaitForPeer() {
    // The dialog returns at once; the rest happens when it closes, by Esc or
    // because the peer answered.
    Core.Ports.Waiting->Show(
        [this](bool byUser) { Control.AsEvent([this, byUser] { AfterWaiting(byUser); }); });
}

void GameFlow::AfterWaiting(bool byUser) {
    Game& g = *Core.Position;
    PlayState& S = Core.State;
    if (!S.PeerConnected) {
        // Left with Esc (or the peer turned out to be unusable).
        Core.View.MyLabel.Caption.clear();
        if (Peer.Serving()) Peer.StopServing();
        // A pending attempt is cancelled too, so that it cannot connect later.
        Peer.Disconnect();
        S.Mode = PlayMode::None;
        S.Enter(Phase::Idle);
        Core.PlaySoundEffect(SoundEffect::End);
        if (byUser) Core.Hint(texts::SelfInterrupted); // else the session said why
        return;
    }
    g.ClearHistory();
    if (S.Role != NetRole::Watcher) g.SetBottomHalf(static_cast<i16>(S.MyColor));
    EnterPreGame();
}

void GameFlow::EnterPreGame() {
    PlayState& S = Core.State;
    Core.RedrawBoard(false);
    S.ChoicePending = S.StepDue = false;
    // A watcher arranges nothing: it watches.
    S.Enter(S.Watching() ? Phase::Watching : Phase::PreGame);
}

void GameFlow::StartLocalGame() {
    Game& g = *Core.Position;
    PlayState& S = Core.State;
    BeginGameControls();
    g.CountPieces();
    const int bottom = g.BottomSide();
    ShowLocalNames(bottom);
    S.StartPosition = g.BoardToText();
    S.ComputerColor = 1 - bottom;
    if (S.Mode == PlayMode::Computer) {
        if (Core.Ports.Engine) Core.Ports.Engine->NewGame();
        S.MyColor = bottom;
        S.MyTurn = bottom == Red;
        if (bottom == Black) Control.StartComputerMove();
    } else {
        S.MyTurn = true;
        S.MyColor = Red;
    }
}

void GameFlow::ShowLocalNames(int bottomSide) {
    const PlayState& S = Core.State;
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
    if (S.Seated() && clearBoard) g.SetBottomHalf(static_cast<i16>(S.MyColor));
    S.DrawCooldown = S.TakeBackCooldown = 0;
    S.MyTurn = S.SetupGame = S.ChoicePending = S.StepDue = false;
    S.ArrangementAsked = S.PeerArranging = false;
    ++S.Round;
    Core.Ports.Tray->SetTrayBlinking(false);
    S.Handicap.clear();
    Peer.ClearReceiveBuffer();
    S.MyClock = S.OpponentClock = 0;
    // Between games the board is the research room's and the records': the program's rule.
    g.Rules = RuleSet::Program;
    S.Enter(S.Seated() ? Phase::PreGame : S.Watching() ? Phase::Watching : Phase::Idle);
}

void GameFlow::BeginGameControls() {
    PlayState& S = Core.State;
    S.ChoicePending = false;
    S.ArrangementAsked = S.PeerArranging = false;
    ++S.Round;
    S.Enter(Phase::Playing);
    S.MyTurn = S.MyColor == Red;
    S.ThinkMs.clear();
    S.TiShis.clear();
    // A peer plays by the rules the host proposed and it agreed to; an older
    // peer knows only the program's own rule.
    const bool asian =
        S.Local() ? Core.Setting.AsianRules : S.Mode == PlayMode::Network && S.AgreedAsianRules;
    Core.Position->Rules = asian ? RuleSet::Asian : RuleSet::Program;
}

void GameFlow::EndSetup() {
    Core.State.Enter(Phase::PreGame);
    Core.Hint(texts::SetupDone);
    Core.Position->CountPieces();
}

} // namespace xq
