#pragma once
// What the window's controls show, worked out from the play state and the
// board alone. The form applies it after every event; no flow ever reads a
// control to decide anything.
#include "flow/controls.h"
#include "flow/play_state.h"

namespace xq {

class Game;

struct ControlStates {
    bool New = false, Draw = false, Repent = false, Fail = false, End = false;
    bool Next = false, Back = false, Read = false, XuanShu = false;
    bool TiShi = false;
    std::array<bool, static_cast<int>(MenuItem::Count)> Menu{};
    // "开战" rather than "新局" on the first label.
    bool NewStartsGame = false;
    bool TurnMarkerVisible = false;
    bool TurnMarkerMine = true;
    // The colour of this player's name (the bottom name at one machine).
    bool MeRed = true;
    int MyMoves = 0, EnemyMoves = 0;
    bool StepTimer = false;
};

ControlStates ControlsFor(const PlayState& state, const Game& game);

// The handlers ask the same rules the controls show.
bool MayStartOrChoose(const PlayState& state);
bool MayUseResearchRoom(const PlayState& state);
bool MayArrange(const PlayState& state);
// The pressed square holds a piece that "让掉" may give away.
bool MayGiveAway(const PlayState& state, const Game& game);
// The research room: a step forward or back is possible now.
bool MayStepForward(const PlayState& state, const Game& game);
bool MayStepBack(const PlayState& state, const Game& game);
// "提示": against the computer or at one machine, on the human's turn, the
// hint's engine there and not busy with a hint already.
bool MayAskTiShi(const PlayState& state);

} // namespace xq
