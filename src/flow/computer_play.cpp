// The computer's side of a game.
#include "flow/computer_play.h"

#include "flow/form_core.h"

#include "engine/computer_frame.h"
#include "flow/clocks.h"
#include "flow/texts.h"

#include <algorithm>
#include <iterator>

namespace xq {

ComputerPlay::~ComputerPlay() {
    Stop();
}

void ComputerPlay::Prepare() {
    PlayState& s = Core.State;
    if (!Core.Ports.Engine) return;
    s.EngineTask = EngineJob::Prepare;
    s.EngineIdle = false;
    Core.Ports.Engine->Prepare([this] { Control.AsEvent([this] { ThinkDone({}); }); });
}

void ComputerPlay::Stop() {
    PlayState& s = Core.State;
    if (s.EngineIdle || !Core.Ports.Engine) return;
    Core.Ports.Engine->Stop();
    s.EngineIdle = true;
}

void ComputerPlay::StartComputerMove() {
    PlayState& s = Core.State;
    // The clocks are brought up to the board first: the human's move is charged,
    // and a flag that fell meanwhile ends the game before any think.
    Control.GameClock().Follow();
    if (!s.GameOn()) return;
    s.MyTurn = false;
    s.EngineIdle = false;
    s.EngineTask = EngineJob::Move;
    s.ThinkTicks = 0;
    const Game& g = *Core.Position;
    const bool useBook = !s.SetupGame && s.Handicap.empty() && g.PlyCount < 16;
    // The search plays the top side with side code 0; it gets a copy with the
    // codes exchanged when the computer is Red, so the board on screen keeps its colours.
    auto copy = std::make_unique<Game>(g);
    if (s.ComputerColor == Red) {
        copy->SwapColors();
        // The counters are kept by side code: they follow the exchange.
        std::swap_ranges(copy->PieceCounts.begin(), copy->PieceCounts.begin() + 7,
                         copy->PieceCounts.begin() + 7);
    }
    s.ThinkStartMs = Core.Ports.Time->NowMs();
    // The clock says how long it may think.
    Core.Ports.Engine->SetMoveBudget(Control.GameClock().ComputerBudgetMs(ComputerMoveMs));
    Core.Ports.Engine->Start(*copy, useBook, s.ThinkTicks, [this](ComputerMove r) {
        Control.AsEvent([this, r] { ThinkDone(r); });
    });
}

void ComputerPlay::NewComputerGame(bool keepColour) {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    // Ending the game resets the colour to Red; after a computer win the human
    // takes the other colour, and that choice must survive the reset.
    const int colour = s.MyColor;
    Control.FinishGame(GameOutcome::Unannounced);
    if (keepColour) s.MyColor = colour;
    Control.ResetToPreGame(true);
    g.ClearBoard();
    g.SetBottomHalf(static_cast<i16>(s.MyColor));
    g.SetTopHalf(s.MyColor == Black);
    g.ClearHistory();
    Core.RedrawBoard(false);
}

void ComputerPlay::ThinkDone(ComputerMove result) {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    if (s.EngineTask != EngineJob::Move) {
        // The start-up preparation has ended.
        g.ClearBoard();
        s.EngineIdle = true;
        s.EngineTask = EngineJob::None;
        Core.RedrawBoard(false);
        Control.PreparationEnded();
        return;
    }
    s.ThinkTicks = 0;
    if (result.FellBack) FellBack(result.Fault);
    // A move the rules refuse is no move: the computer's turn stays open.
    if (!IsSquare(result.From) || !IsSquare(result.To) ||
        !Control.MoveMade(Mover::Computer, result)) {
        s.EngineIdle = true;
        // Only the referee says that the computer has no move, never an
        // engine's empty answer: the computer's side in the frame of its
        // opponent, where HasNoMove looks at the side in the bottom half.
        if (!MakeComputerFrame(g, static_cast<i16>(1 - s.ComputerColor)).View->HasNoMove(Black))
            return;
        if (Core.Ports.Dialog->Question(Core.ShowText(texts::HumanWon))) NewComputerGame(false);
        return;
    }
    // Its time over the move goes into the record ("用时").
    const auto ply = static_cast<std::size_t>(g.PlyCount - 1);
    s.ThinkMs.resize(ply, -1);
    s.ThinkMs.push_back(Core.Ports.Time->NowMs() - s.ThinkStartMs);
    s.EngineIdle = true;
    if (g.HasNoMove(s.ComputerColor) &&
        Core.Ports.Dialog->Question(Core.ShowText(texts::ComputerWon))) {
        s.MyColor = 1 - s.MyColor;
        NewComputerGame(true);
    }
}

void ComputerPlay::FellBack(EngineFault fault) {
    // By EngineFault: an unknown reason, then each fault in its order.
    static constexpr std::string_view Hints[] = {
        texts::TopLevelFellBack, texts::TopLevelNotStarted,  texts::TopLevelDied,
        texts::TopLevelNoAnswer, texts::TopLevelNotAnEngine, texts::TopLevelBadMove};
    static_assert(std::size(Hints) == static_cast<std::size_t>(EngineFault::BadMove) + 1);
    Core.Hint(Hints[static_cast<std::size_t>(fault)]);
}

} // namespace xq
