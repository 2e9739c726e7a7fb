/*
 * Ties the form to the transport's events for its lifetime and runs the timer's work: network
 * first, then a waiting result, the research room, the hint and, on every tenth tick, the clocks.
 */
#include "flow/chess_form.h"

namespace xq {

TChessForm::TChessForm(FormPorts ports, Settings settings, Environment environment)
    : Core(ports, settings, std::move(environment)), Flow(Core, *this, *this), Moves(Core, *this),
      Path(Core, *this, *this), Computer(Core, *this), End(Core, *this, *this), Records(Core),
      Arrange(Core, *this, *this), Shell(Core, *this, *this), Room(Core, *this),
      Clock(Core, *this, *this), Net(Core, *this), Messages(Core, *this, *this),
      Talk(Core, *this, *this), Results(Core), TiShi(Core, *this) {
    // Socket events are forwarded to the parts, so this waits until all are constructed.
    Core.Ports.Net->SetEvents(this);
    Core.CaptionLabels();
    Core.Position->ClearBoard();
    Core.ShowControls();
}

TChessForm::~TChessForm() {
    Core.Ports.Net->SetEvents(nullptr);
}

void TChessForm::ChessTimerTimer() {
    Event e(*this);
    PlayState& s = Core.State;
    ++Core.Ticks;
    Net.OnTick();
    if (s.PendingResult) {
        const GameOutcome outcome = *s.PendingResult;
        // Emptied before FinishGame, or a tick arriving while its boxes are open would finish the
        // same game again.
        s.PendingResult.reset();
        // The result's boxes keep events flowing; a start request meanwhile
        // finds the board of the game just ended.
        s.AnnouncingResult = true;
        FinishGame(outcome);
        s.AnnouncingResult = false;
    }
    if (s.ClearChoicesPending) Room.ClearUsedChoices();
    TiShi.OnTick();
    if (s.Mode == PlayMode::Computer && !s.MyTurn) ++s.ThinkTicks;
    // Ticks one to nine stop here; e's destructor still updates the controls.
    if (++TickCount < 10) return;
    TickCount = 0;
    Clock.OnSecond();
}

} // namespace xq
