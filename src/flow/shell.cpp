// The window's own life and settings.
#include "flow/shell.h"

#include "flow/form_core.h"

#include "flow/texts.h"

#include <algorithm>

namespace xq {

void ShellControls::FormCreate() {
    FormControls& v = Core.View;
    Control.PrepareEngine();
    v.MyLabel.Caption.clear();
    v.EnemyLabel.Caption.clear();
    const std::string address =
        Core.Env.Address.empty() ? Core.ShowText(texts::NoAddress) : Core.Env.Address;
    v.IPLabel.Caption =
        Core.ShowText(texts::MachineName) + Core.Env.ComputerName + "   IP:  " + address;
    Core.RedrawBoard(false);
    for (std::string_view tip : texts::StartTips) Core.TipText(tip);
    if (Core.Setting.BackgroundMusic) StartMusic();
}

void ShellControls::FormClose() {
    if (Core.Closing) return;
    Core.Closing = true;
    Control.StopEngine();
    StopMusic();
    Core.Ports.Tray->SetTrayBlinking(false);
    // The watchers hear that the host leaves; every connection closes.
    Peer.StopServing();
    Peer.ClearWatcherList();
    if (Core.State.PeerConnected && Core.State.StartAgreed) ++Core.Setting.LossCount;
    Peer.Disconnect();
    // A settings file that cannot be written is no reason to keep the window open.
    if (!Core.Env.SettingsPath.empty()) WriteSettings(Core.Env.SettingsPath, Core.Setting);
    Core.View.Closed = true;
}

void ShellControls::CloseImageClick() {
    if (Core.Ports.Dialog->Question(Core.ShowText(texts::ReallyLeave))) FormClose();
}

void ShellControls::SetLabelClick() {
    Settings& set = Core.Setting;
    const std::int32_t startColour = set.BoardBackground;
    const SettingsChoice current{set.MoveSound,       set.BackgroundMusic,    set.ShowHints,
                                 set.BoardBackground, set.ComputerJudgesDraw, set.AsianRules,
                                 set.UciEngine,       set.UciThreads,         set.UciHashMegabytes};
    // A colour picked in the dialog shows on the board at once.
    auto preview = [this](std::int32_t colour) {
        Core.Setting.BoardBackground = colour;
        Core.RedrawBoard(true);
    };
    if (const auto answer = Core.Ports.Dialog->EditSettings(current, preview)) {
        set.MoveSound = answer->MoveSound;
        set.BackgroundMusic = answer->BackgroundMusic;
        set.ShowHints = answer->ShowHints;
        set.BoardBackground = answer->BoardBackground;
        set.ComputerJudgesDraw = answer->ComputerJudgesDraw;
        // The rules of the next game; a game under way keeps its own.
        set.AsianRules = answer->AsianRules;
        // "高级"'s engine: a game under way keeps the one it has.
        set.UciEngine = answer->Engine.empty() ? Settings{}.UciEngine : answer->Engine;
        set.UciThreads = std::clamp(answer->EngineThreads, 0, MaxUciThreads);
        set.UciHashMegabytes = std::clamp(answer->EngineHashMegabytes, 0, MaxUciHashMegabytes);
        if (Core.Ports.Engine)
            Core.Ports.Engine->ChooseOutsideEngine(
                {set.UciEngine, set.UciThreads, set.UciHashMegabytes});
        if (set.BackgroundMusic)
            StartMusic();
        else
            StopMusic();
    } else {
        set.BoardBackground = startColour;
    }
    Core.RedrawBoard(true);
}

void ShellControls::ToggleMoveSound() {
    Core.Setting.MoveSound = !Core.Setting.MoveSound;
}

void ShellControls::StartMusic() {
    // A piece already playing goes on: the second open fails.
    if (MusicOpen) return;
    MusicOpen = Core.Ports.MusicPlayer->Play([this] { Control.AsEvent([this] { MusicEnded(); }); });
}

void ShellControls::StopMusic() {
    if (MusicOpen) Core.Ports.MusicPlayer->Close();
    MusicOpen = false;
}

void ShellControls::MusicEnded() {
    StopMusic();
    if (Core.Setting.BackgroundMusic) StartMusic();
}

} // namespace xq
