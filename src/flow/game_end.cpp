// Take-back, draw, resignation, leaving and the end of a game.
#include "flow/game_end.h"

#include "flow/form_core.h"

#include "engine/computer_frame.h"
#include "engine/strong_eval.h"
#include "flow/clocks.h"
#include "flow/texts.h"
#include "game/asian_rules.h"

#include <cstdlib>

namespace xq {

namespace {

// Half a pawn: within it the computer calls the position even.
constexpr int EvenMargin = 50;

// Whether either side still has a piece that can give mate; kings, advisors
// and elephants alone never can.
bool AnyAttacker(const Game& g) {
    for (int s = 0; s < SquareCount; ++s) {
        const int kind = g.BoardKind[s];
        if (kind == Chariot || kind == Horse || kind == Cannon || kind == Soldier) return true;
    }
    return false;
}

// The computer's static evaluation of the board from its own side, with no
// search, so it costs nothing on the UI thread.
int ComputerScore(const Game& g, int computerColor) {
    const ComputerFrame frame = MakeComputerFrame(g, static_cast<i16>(computerColor));
    // The board alone: the frame puts the computer to move, and the bonus for
    // having the move says nothing about whether the game is even.
    return EvaluateStrong(*frame.View) - TunedWeights.Mover;
}

} // namespace

bool GameEnd::ComputerAcceptsDraw() const {
    const Game& g = *Core.Position;
    if (!AnyAttacker(g)) return true;
    return std::abs(ComputerScore(g, Core.State.ComputerColor)) <= EvenMargin;
}

bool GameEnd::ComputerIdle() const {
    return Core.State.Mode == PlayMode::Computer && Core.State.EngineIdle;
}

void GameEnd::RepentLabelClick() {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    if (g.PlyCount == 0) return;
    if (s.Mode == PlayMode::Network) {
        if (s.PeerConnected && s.GameOn() && s.StartAgreed) Peer.SendTakeBackRequest();
        return;
    }
    if (s.Mode != PlayMode::SameMachine && !ComputerIdle()) return;
    s.TakeBackCooldown = 0;
    const int last = g.MoveHistory[g.PlyCount - 1].To;
    const int mover = g.BoardColor[last];
    g.PopHistory();
    if (s.Mode == PlayMode::SameMachine) {
        s.MyColor = 1 - s.MyColor;
    } else {
        s.MyTurn = true;
        if (mover == s.ComputerColor) g.PopHistory();
    }
    // Hints of the plies taken back were for positions that are gone.
    std::erase_if(s.TiShis, [&](const GivenTiShi& h) { return h.Ply > g.PlyCount; });
    Core.RedrawBoard(true);
    if (s.Mode == PlayMode::Computer && g.PlyCount == 0 && s.ComputerColor == Red)
        Control.StartComputerMove();
}

void GameEnd::DrawLabelClick() {
    PlayState& s = Core.State;
    if (s.Mode == PlayMode::Network) {
        if (s.PeerConnected && s.GameOn() && s.StartAgreed) Peer.SendDrawOffer();
        return;
    }
    if (s.Mode != PlayMode::SameMachine && !ComputerIdle()) return;
    if (!Core.Ports.Dialog->Question(Core.ShowText(texts::ReallyDraw))) return;
    // The box kept events flowing; with the setting on, the computer looks
    // at the board before it shakes hands.
    if (s.Mode == PlayMode::Computer && Core.Setting.ComputerJudgesDraw) {
        if (!ComputerIdle()) return;
        if (!ComputerAcceptsDraw()) {
            Core.Hint(texts::ComputerRefusesDraw);
            return;
        }
    }
    Core.Hint(texts::Handshake);
    s.PendingResult = GameOutcome::Unannounced;
    Core.PlaySoundEffect(SoundEffect::End);
    Control.ResetToPreGame(false);
}

void GameEnd::FailLabelClick() {
    PlayState& s = Core.State;
    if (!((s.GameOn() && s.StartAgreed) || s.Mode == PlayMode::SameMachine || ComputerIdle()))
        return;
    if (!Core.Ports.Dialog->Question(Core.ShowText(texts::ReallyResign))) return;
    // The box kept events flowing: the game may have ended meanwhile.
    if (s.Mode == PlayMode::Network && !(s.GameOn() && s.StartAgreed)) return;
    if (s.PeerConnected) Peer.SendResign();
    Core.Hint(texts::ResignHint);
    s.StartAgreed = false;
    if (s.Mode == PlayMode::Network) ++Core.Setting.LossCount;
    s.PendingResult =
        s.Mode == PlayMode::SameMachine ? GameOutcome::Unannounced : GameOutcome::Lost;
    s.MyColor = 1 - s.MyColor;
    Core.PlaySoundEffect(SoundEffect::End);
    Control.ResetToPreGame(false);
}

void GameEnd::EndLabelClick() {
    PlayState& s = Core.State;
    if (!s.EngineIdle) return;
    const ConfirmRequest ask{Core.ShowText(texts::ReallyQuitGame),
                             Core.ShowText(texts::PleaseConfirm), Core.ShowText(texts::Really),
                             Core.ShowText(texts::Mistake)};
    if (!Core.Ports.Dialog->Confirm(ask)) return;
    s.PeerConnected = false;
    s.Mode = PlayMode::None;
    s.Role = NetRole::Server;
    FinishGame(GameOutcome::Unannounced);
    Control.ResetToPreGame(true);
    Core.View.MyLabel.Caption.clear();
    Core.View.EnemyLabel.Caption.clear();
    if (Peer.Serving())
        Peer.StopServing();
    else
        Peer.Disconnect();
    Core.PlaySoundEffect(SoundEffect::End);
    Core.Hint(texts::YouLeft);
}

std::string GameEnd::RulingWords(const Ruling& r) const {
    const bool redLoses = r.Culprit == Red;
    const std::string culprit = Core.ShowText(redLoses ? texts::RedSide : texts::BlackSide);
    switch (r.Reason) {
    case RulingReason::PerpetualCheck:
        return culprit + Core.ShowText(texts::RulingPerpetualCheck);
    case RulingReason::PerpetualChase: {
        std::string chased;
        if (r.ChasedKind >= Soldier && r.ChasedKind <= Chariot)
            chased = Core.ShowText(redLoses ? texts::BlackShort : texts::RedShort) +
                     Core.ShowText(redLoses ? texts::BlackPieceNames[r.ChasedKind]
                                            : texts::RedPieceNames[r.ChasedKind]);
        return culprit + Core.ShowText(texts::RulingChases) + chased +
               Core.ShowText(texts::RulingLoses);
    }
    case RulingReason::CheckAndChase:
        return culprit + Core.ShowText(texts::RulingCheckAndChase) +
               Core.ShowText(texts::RulingLoses);
    case RulingReason::Repetition:
        return Core.ShowText(texts::RulingRepetition);
    case RulingReason::MoveLimit:
        return Core.ShowText(texts::RulingMoveLimit);
    case RulingReason::NoAttackers:
        return Core.ShowText(texts::RulingNoAttackers);
    case RulingReason::NoMove:
    case RulingReason::None:
        break;
    }
    return {};
}

void GameEnd::EndByRuling(const Ruling& ruling) {
    PlayState& s = Core.State;
    const std::string words = RulingWords(ruling);
    if (words.empty()) return;
    Core.HintLine(words);
    Core.PlaySoundEffect(SoundEffect::End);
    // The words are the announcement; the next tick offers to save the record.
    s.PendingResult = GameOutcome::Unannounced;
    // A network game's next start is asked for again, as after a resignation.
    if (s.Mode == PlayMode::Network) s.StartAgreed = false;
    Control.ResetToPreGame(false);
    Core.Ports.Dialog->Message(words);
}

void GameEnd::FinishGame(GameOutcome outcome) {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    switch (outcome) {
    case GameOutcome::Lost:
        Core.Ports.Dialog->Message(Core.ShowText(texts::YouLost));
        break;
    case GameOutcome::Won:
        Core.Ports.Dialog->Message(Core.ShowText(texts::YouWon));
        break;
    case GameOutcome::Drawn:
        Core.Ports.Dialog->Message(Core.ShowText(texts::Handshake));
        break;
    case GameOutcome::Unannounced:
        break;
    }
    if (g.PlyCount > 0 && Core.Ports.Dialog->Question(Core.ShowText(texts::SaveGame)))
        Control.SaveRecordFile();
    if (g.PlyCount > 0) Control.KeepFinishedGame();
    g.ClearHistory();
    s.StartPosition.clear();
    if (!s.StartAgreed) g.ClearBoard();
    if (s.PeerConnected) g.SetBottomHalf(static_cast<i16>(s.MyColor));
    if (s.Local()) {
        s.MyColor = Red;
        g.SetBottomHalf(Red);
        g.SetTopHalf(false);
    }
    Core.RedrawBoard(false);
    s.MyClock = s.OpponentClock = 0;
}

} // namespace xq
