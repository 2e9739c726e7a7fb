#include "flow/control_rules.h"

#include "game/game.h"

namespace xq {

namespace {

// Plies played by each colour, told by who made the last one.
std::pair<int, int> MovesBySide(const Game& g) {
    int red = 0, black = 0;
    if (g.PlyCount <= 0) return {0, 0};
    const int last = g.BoardColor[g.MoveHistory[static_cast<std::size_t>(g.PlyCount - 1)].To];
    for (int i = 0; i < g.PlyCount; ++i) {
        const bool sameAsLast = (g.PlyCount - 1 - i) % 2 == 0;
        const int mover = sameAsLast ? last : 1 - last;
        (mover == Red ? red : black) += 1;
    }
    return {red, black};
}

} // namespace

bool MayStartOrChoose(const PlayState& s) {
    switch (s.Stage) {
    case Phase::Idle:
    case Phase::Setup:
    case Phase::Study:
    case Phase::Replay:
        return true;
    case Phase::PreGame:
        return !s.ArrangementAsked && !s.PeerArranging;
    case Phase::Connecting:
    case Phase::Playing:
    case Phase::Watching:
        return false;
    }
    return false;
}

bool MayUseResearchRoom(const PlayState& s) {
    switch (s.Stage) {
    case Phase::Idle:
    case Phase::Study:
    case Phase::Replay:
        return true;
    case Phase::Connecting:
        // A watcher gives the room up as soon as it asks to watch.
        return s.Role != NetRole::Watcher;
    default:
        return false;
    }
}

bool MayArrange(const PlayState& s) {
    return s.Stage == Phase::PreGame && s.Seated() && !s.ArrangementAsked && !s.PeerArranging;
}

bool MayGiveAway(const PlayState& s, const Game& g) {
    const int square = s.PopupSquare;
    if (!MayArrange(s) || !IsSquare(square) || g.IsEmpty(square) || g.BoardKind[square] == King)
        return false;
    // At one machine either side's pieces; with a peer only one's own.
    return s.Local() || g.BoardColor[square] == g.BottomSide();
}

bool MayStepForward(const PlayState& s, const Game&) {
    return (s.BookMode() || s.ReplayMode()) && !s.StepDue && !s.RecordEnded;
}

bool MayStepBack(const PlayState& s, const Game& g) {
    return (s.BookMode() || s.ReplayMode()) && !s.StepDue && g.PlyCount > 0;
}

bool MayAskTiShi(const PlayState& s) {
    return s.Stage == Phase::Playing && s.Local() && s.MyTurn && s.EngineIdle && s.TiShiReady &&
           !s.TiShiSearching && !s.PendingResult && !s.DragActive;
}

ControlStates ControlsFor(const PlayState& s, const Game& g) {
    ControlStates c;
    const bool playing = s.Stage == Phase::Playing;
    c.New = MayStartOrChoose(s);
    c.NewStartsGame = s.Seated();
    // "结束" ends a way of play: there is none to end before one is chosen or after it ended.
    c.End = s.Mode != PlayMode::None && s.Stage != Phase::Idle && s.Stage != Phase::Study &&
            s.Stage != Phase::Replay;
    c.Fail = playing;
    c.Draw = playing && s.DrawCooldown == 0;
    c.Repent = playing && s.TakeBackCooldown == 0;
    c.XuanShu = c.Read = MayUseResearchRoom(s);
    c.Next = MayStepForward(s, g);
    c.Back = MayStepBack(s, g);
    c.StepTimer = s.StepDue;

    const bool arrange = MayArrange(s);
    auto menu = [&c](MenuItem item) -> bool& { return c.Menu[static_cast<std::size_t>(item)]; };
    menu(MenuItem::XuPan) = arrange;
    menu(MenuItem::BaiJu) = arrange;
    // Sides are swapped before the first move only; at start the item is offered
    // as the way into a game.
    menu(MenuItem::Swap) = (arrange && (s.Local() || g.PlyCount == 0)) || s.Stage == Phase::Idle;
    menu(MenuItem::RangZi) = MayGiveAway(s, g);
    menu(MenuItem::ChongLaiRangZi) = arrange && !s.Handicap.empty();
    menu(MenuItem::Save) = playing || s.BookMode();
    c.TiShi = menu(MenuItem::TiShi) = MayAskTiShi(s);

    c.TurnMarkerVisible = playing || s.Stage == Phase::Watching;
    if (s.Stage == Phase::Watching) {
        c.TurnMarkerMine = s.HostToMove;
        c.MeRed = s.HostRed;
    } else if (s.Local()) {
        const int bottom = g.BottomSide();
        // At one machine the first name is the bottom side's, whoever moves.
        c.TurnMarkerMine = s.Mode == PlayMode::SameMachine ? s.MyColor == bottom : s.MyTurn;
        c.MeRed = bottom == Red;
    } else {
        c.TurnMarkerMine = s.MyTurn;
        c.MeRed = s.MyColor == Red;
    }
    // A watcher's board is laid from positions: it counts the moves it saw.
    const auto [red, black] = s.Stage == Phase::Watching
                                  ? std::pair{s.WatchedRedMoves, s.WatchedBlackMoves}
                                  : MovesBySide(g);
    c.MyMoves = c.MeRed ? red : black;
    c.EnemyMoves = c.MeRed ? black : red;
    return c;
}

} // namespace xq
