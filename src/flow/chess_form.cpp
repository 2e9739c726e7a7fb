#include "flow/chess_form.h"

namespace xq {

TChessForm::TChessForm(FormPorts ports, Settings settings, Environment environment)
    : Core(ports, settings, std::move(environment)), Flow(Core, *this), Moves(Core, *this),
      Computer(Core, *this), End(Core, *this), Records(Core), Arrange(Core, *this),
      Shell(Core, *this), Clock(Core) {
    FormControls& v = Core.View;
    Core.CaptionLabels();
    Core.ShowClocks();
    v.MyBuFaLabel1.Caption = v.EnemyBuFaLabel1.Caption = "0";
    // The arrangement menu at start: only "交换棋子" is usable.
    v.MenuEnabled.fill(false);
    v.Menu(MenuItem::Swap) = true;
    Core.Position->ClearBoard();
}

TChessForm::~TChessForm() = default;

void TChessForm::ChessTimerTimer() {
    PlayState& s = Core.State;
    if (s.PendingResult >= 0) {
        const int result = s.PendingResult;
        s.PendingResult = ResultTaken;
        FinishGame(result);
    }
    if (s.Mode == PlayMode::Computer && !s.MyTurn) ++s.ThinkTicks;
    if (++TickCount < 10) return;
    TickCount = 0;
    Clock.OnSecond();
}

void TChessForm::TalkComboKeyDown(std::string_view text) {
    // Sending needs a peer; without one the box is only emptied.
    (void)text;
}

void TChessForm::TalkComboClick(std::string_view text) {
    (void)text;
}

} // namespace xq
