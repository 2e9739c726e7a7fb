// The computer's moves, take-back, draw, resignation, leaving and the end of a game.
#include "flow/chess_form.h"
#include "flow/texts.h"
#include "records/record_file.h"

#include <algorithm>
#include <span>

namespace xq {

void TChessForm::StartComputerMove() {
    MyTurn = false;
    EngineIdle = false;
    EngineTask = 1;
    ThinkTicks = 0;
    const Game& g = *Position;
    const bool useBook = !SetupGame && HandicapList.empty() && g.PlyCount < 16;
    // The search plays the top side with side code 0; it gets a copy with the
    // codes exchanged when the computer is Red, so the board on screen keeps its colours.
    auto copy = std::make_unique<Game>(g);
    if (ComputerColor == Red) {
        copy->SwapColors();
        // The counters are kept by side code: they follow the exchange.
        std::swap_ranges(copy->PieceCounts.begin(), copy->PieceCounts.begin() + 7,
                         copy->PieceCounts.begin() + 7);
    }
    Ports.Engine->Start(*copy, useBook, ThinkTicks, [this](ComputerMove r) { ThinkDone(r); });
}

void TChessForm::NewComputerGame(bool keepColour) {
    Game& g = *Position;
    // Ending the game resets the colour to Red; after a computer win the human
    // takes the other colour, and that choice must survive the reset.
    const int colour = MyColor;
    FinishGame(-1);
    if (keepColour) MyColor = colour;
    ResetToPreGame(true);
    g.ClearBoard();
    g.SetBottomHalf(static_cast<i16>(MyColor));
    g.SetTopHalf(MyColor == Black);
    ColourNames(MyColor == Red);
    g.ClearHistory();
    RedrawBoard(false);
}

void TChessForm::ThinkDone(ComputerMove result) {
    Game& g = *Position;
    if (EngineTask != 1) {
        g.ClearBoard();
        EngineIdle = true;
        RedrawBoard(false);
        return;
    }
    RefreshMoveCounters();
    ThinkTicks = 0;
    if (result.From < 0 || !IsSquare(result.From) || !IsSquare(result.To)) {
        EngineIdle = true;
        if (Ports.Dialog->Question(ShowText(texts::HumanWon))) NewComputerGame(false);
        return;
    }
    g.PushHistory(result.From, result.To, -1);
    Ports.Sounds->Play(g.IsEmpty(result.To) ? "chess_move" : "chess_eat");
    MovePiece(result.From, result.To);
    RedrawBoard(true);
    if (g.IsInCheck(MyColor)) Ports.Sounds->Play("JiangJun");
    PlaceTurnMarker(true);
    MyTurn = true;
    EngineIdle = true;
    if (g.HasNoMove(ComputerColor) && Ports.Dialog->Question(ShowText(texts::ComputerWon))) {
        MyColor = 1 - MyColor;
        NewComputerGame(true);
    }
}

void TChessForm::RepentLabelClick() {
    Game& g = *Position;
    if (g.PlyCount == 0) return;
    const bool computerIdle = Mode == PlayMode::Computer && EngineIdle;
    if (Mode != PlayMode::SameMachine && !computerIdle) return;
    TakeBackCooldown = 0;
    const int last = g.MoveHistory[g.PlyCount - 1].To;
    const int mover = g.BoardColor[last];
    g.PopHistory();
    if (Mode == PlayMode::SameMachine) {
        MyColor = 1 - MyColor;
        PlaceTurnMarker(g.BottomSide() == MyColor);
    } else {
        MyTurn = true;
        if (mover == ComputerColor) g.PopHistory();
        PlaceTurnMarker(MyTurn);
    }
    RedrawBoard(true);
    if (Mode == PlayMode::Computer && g.PlyCount == 0 && ComputerColor == Red) StartComputerMove();
    RefreshMoveCounters();
}

void TChessForm::DrawLabelClick() {
    const bool computerIdle = Mode == PlayMode::Computer && EngineIdle;
    if (Mode != PlayMode::SameMachine && !computerIdle) return;
    if (!Ports.Dialog->Question(ShowText(texts::ReallyDraw))) return;
    HintLine(ShowText(texts::Handshake));
    PendingResult = 10;
    Ports.Sounds->Play("chess_end");
    ResetToPreGame(false);
}

void TChessForm::FailLabelClick() {
    const bool computerIdle = Mode == PlayMode::Computer && EngineIdle;
    if (!((GameOn && StartAgreed) || Mode == PlayMode::SameMachine || computerIdle)) return;
    if (!Ports.Dialog->Question(ShowText(texts::ReallyResign))) return;
    HintLine(ShowText(texts::ResignHint));
    StartAgreed = false;
    if (Mode == PlayMode::Network) ++Setting.LossCount;
    PendingResult = Mode == PlayMode::SameMachine ? 10 : 0;
    MyColor = 1 - MyColor;
    Ports.Sounds->Play("chess_end");
    ResetToPreGame(false);
}

void TChessForm::EndLabelClick() {
    if (!EngineIdle) return;
    const ConfirmRequest ask{ShowText(texts::ReallyQuitGame), ShowText(texts::PleaseConfirm),
                             ShowText(texts::Really), ShowText(texts::Mistake)};
    if (!Ports.Dialog->Confirm(ask)) return;
    PeerConnected = false;
    Mode = PlayMode::None;
    Role = NetRole::Server;
    FinishGame(-1);
    ResetToPreGame(true);
    for (MenuItem item : {MenuItem::XuPan, MenuItem::BaiJu, MenuItem::Save})
        View.Menu(item) = false;
    View.EndLabel.Enabled = false;
    View.MyLabel.Caption.clear();
    View.EnemyLabel.Caption.clear();
    if (SetupMode) SetupMode = SetupGame = false;
    Ports.Sounds->Play("chess_end");
    HintLine(ShowText(texts::YouLeft));
}

void TChessForm::FinishGame(int result) {
    Game& g = *Position;
    switch (result) {
    case 0:
        Ports.Dialog->Message(ShowText(texts::YouLost));
        break;
    case 1:
        Ports.Dialog->Message(ShowText(texts::YouWon));
        break;
    case 2:
        Ports.Dialog->Message(ShowText(texts::Handshake));
        break;
    default:
        break;
    }
    if (g.PlyCount > 0 && Ports.Dialog->Question(ShowText(texts::SaveGame))) SaveRecordFile();
    g.ClearHistory();
    StartPosition.clear();
    if (!StartAgreed) g.ClearBoard();
    if (PeerConnected) g.SetBottomHalf(static_cast<i16>(MyColor));
    if (Mode == PlayMode::SameMachine || Mode == PlayMode::Computer) {
        View.NewLabel.Caption = ShowText(texts::StartGame);
        MyColor = Red;
        g.SetBottomHalf(Red);
        g.SetTopHalf(false);
    }
    RedrawBoard(false);
    MyClock = OpponentClock = 0;
    ShowClocks();
    View.MyBuFaLabel1.Caption = View.EnemyBuFaLabel1.Caption = "0";
}

} // namespace xq

namespace xq {

void TChessForm::BaoCunClick() {
    if (BookMode) StartPosition = Position->BoardToText();
    SaveRecordFile();
}

bool TChessForm::SaveRecordFile() {
    const auto name = Ports.Dialog->SaveFileName();
    if (!name) return false;
    const Game& g = *Position;
    const std::span<const HistoryEntry> plies(g.MoveHistory.data(), BookMode ? 0 : g.PlyCount);
    if (xq::SaveRecordFile(*name, StartPosition, plies)) return true;
    Ports.Dialog->Message(ShowText(texts::SaveFailed));
    return false;
}

} // namespace xq
