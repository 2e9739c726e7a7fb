// The way into a game: the mode dialog, the pre-game and in-game control
// states, and "开战".
#include "flow/chess_form.h"
#include "flow/texts.h"

namespace xq {

// Carries a click on the start label through to a running local game, and returns the form to its
// waiting state when a game is over. While no local mode is set the click opens the mode dialog,
// which prepares names, colours and labels; a later click, with the mode set, starts the play.
// Starting locks the arrangement controls first and then reads from the board which colour sits at
// the bottom, since names, marker, turn and the computer's colour depend on it. The mouse handlers
// read GameOn, MyTurn and MyColor, so flags and labels have to change together.
void TChessForm::NewLabelClick() {
    if (!EngineIdle || !View.NewLabel.Enabled) return;
    Game& g = *Position;
    if (SetupMode) {
        // Setup lets the kings be dragged as well, so they are located again before the check
        // test.
        g.FindKings();
        // Only the top side is tested. If its king stands in check, setup mode stays on and the
        // click ends with a hint.
        if (g.IsInCheck(1 - g.BottomSide())) {
            HintLine(ShowText(texts::SetupWrong));
            return;
        }
        EndSetup();
    }
    if (PeerConnected) return; // network games come with the network roles
    if (Mode == PlayMode::Computer || Mode == PlayMode::SameMachine) {
        StartLocalGame();
        return;
    }
    ChooseWayOfPlay();
}

void TChessForm::ChooseWayOfPlay() {
    Game& g = *Position;
    g.ClearHistory();
    const auto answer = Ports.Dialog->ChooseMode({Env.ComputerName, Env.Big5Display});
    // A cancelled dialog leaves mode, board and labels alone; the move history is already empty by
    // then.
    if (!answer) return;

    // Each branch below enables the label again, the network one just before it returns.
    View.NewLabel.Enabled = false;
    PlaceTurnMarker(true);
    View.EnemyLabel.Caption.clear();
    g.ClearBoard();

    switch (answer->Play) {
    case PlayChoice::Computer:
        Mode = PlayMode::Computer;
        Role = NetRole::Server;
        OpponentName = ShowText(texts::Computer);
        MyName = answer->Name.empty() ? ShowText(texts::LonelyMaster) : answer->Name;
        SetNames(MyName, OpponentName);
        MyColor = Red;
        g.SetTopHalf(false);
        MyTurn = true;
        View.NewLabel.Enabled = true;
        Pane.Clear();
        for (std::string_view tip : texts::ComputerTips) Tip(ShowText(tip));
        break;
    case PlayChoice::SameMachine:
        Mode = PlayMode::SameMachine;
        Role = NetRole::Server;
        MyColor = Red;
        g.SetTopHalf(false);
        View.NewLabel.Caption = ShowText(texts::StartGame);
        View.EndLabel.Enabled = true;
        MyName = ShowText(texts::RedSide);
        OpponentName = ShowText(texts::BlackSide);
        SetNames(MyName, OpponentName);
        View.NewLabel.Enabled = true;
        Pane.Clear();
        for (std::string_view tip : texts::SameMachineTips) Tip(ShowText(tip));
        break;
    case PlayChoice::Network:
        // Not available in this version: back to where the click found us.
        View.NewLabel.Enabled = true;
        View.TurnMarkerVisible = false;
        HintLine(ShowText(texts::NetworkUnavailable));
        RedrawBoard(false);
        return;
    }

    g.ClearHistory();
    // The network branch has returned and both others set MyColor to Red, so Red is what gets
    // passed here.
    g.SetBottomHalf(static_cast<i16>(MyColor));
    RedrawBoard(false);
    View.NewLabel.Caption = ShowText(texts::StartGame);
    // ChessPanelMouseDown accepts a drag in book or replay mode even when no game is on, so both
    // must be off while the start is awaited.
    BookMode = ReplayMode = ChoicePending = false;
    for (LabelState* label :
         {&View.XuanShuLabel, &View.NextLabel, &View.BackLabel, &View.ReadLabel})
        label->Enabled = false;
    View.Menu(MenuItem::Swap) = View.Menu(MenuItem::XuPan) = View.Menu(MenuItem::BaiJu) = true;
    View.EndLabel.Enabled = true;
}

// Needs Mode to be Computer or SameMachine. BeginGameControls sets turn, marker and name colours
// from the old MyColor; they are then set again from the bottom side, which setup or a swap may
// have changed. With Black at the bottom the marker goes to the other side and the computer gets 1
// - Black, which is Red.
void TChessForm::StartLocalGame() {
    Game& g = *Position;
    BeginGameControls();
    g.CountPieces();
    const int bottom = g.BottomSide();
    ColourNames(bottom == Red);
    if (Mode == PlayMode::Computer)
        SetNames(MyName, OpponentName);
    else if (bottom == Red)
        SetNames(ShowText(texts::RedSide), ShowText(texts::BlackSide));
    else
        SetNames(ShowText(texts::BlackSide), ShowText(texts::RedSide));
    PlaceTurnMarker(bottom == Red);
    // Taken before StartComputerMove can change the board.
    StartPosition = g.BoardToText();
    ComputerColor = 1 - bottom;
    if (Mode == PlayMode::Computer) {
        MyColor = bottom;
        // Red opens the game, so a human playing Black waits and the computer is started at once.
        MyTurn = bottom == Red;
        if (bottom == Black) StartComputerMove();
    } else {
        // At one machine MyColor is the side to move, not a fixed player: it starts as Red
        // wherever Red sits, and MyTurn stays true for both.
        MyTurn = true;
        MyColor = Red;
    }
}

// With clearBoard false the pieces and StartAgreed stay as they are and only the controls go back.
void TChessForm::ResetToPreGame(bool clearBoard) {
    Game& g = *Position;
    if (clearBoard) {
        g.ClearBoard();
        RedrawBoard(false);
        StartAgreed = false;
    }
    // A connected watcher does not count as playing and gets the book and file labels back.
    const bool playing = (PeerConnected && Role != NetRole::Watcher) ||
                         Mode == PlayMode::Computer || Mode == PlayMode::SameMachine;
    if (playing) {
        View.XuanShuLabel.Enabled = View.ReadLabel.Enabled = false;
        if (clearBoard) g.SetBottomHalf(static_cast<i16>(MyColor));
    } else {
        View.XuanShuLabel.Enabled = View.ReadLabel.Enabled = true;
        View.NewLabel.Caption = ShowText(texts::NewGame);
    }
    DrawCooldown = TakeBackCooldown = 0;
    MyTurn = GameOn = SetupGame = ChoicePending = false;
    View.Menu(MenuItem::XuPan) = true;
    View.Menu(MenuItem::Save) = false;
    HandicapList.clear();
    MyClock = OpponentClock = 0;
    ShowClocks();
    View.TurnMarkerVisible = false;
    for (MenuItem item : {MenuItem::BaiJu, MenuItem::Swap, MenuItem::RangZi})
        View.Menu(item) = true;
    View.NewLabel.Enabled = View.EndLabel.Enabled = true;
    for (LabelState* label :
         {&View.NextLabel, &View.BackLabel, &View.DrawLabel, &View.FailLabel, &View.RepentLabel})
        label->Enabled = false;
}

// Closes the arrangement items that ResetToPreGame opens. MyTurn follows MyColor here, so a caller
// that settles the colour later has to set both again.
void TChessForm::BeginGameControls() {
    ChoicePending = SetupMode = false;
    GameOn = true;
    MyTurn = MyColor == Red;
    View.NewLabel.Enabled = false;
    for (MenuItem item : {MenuItem::BaiJu, MenuItem::Swap, MenuItem::XuPan,
                          MenuItem::ChongLaiRangZi, MenuItem::RangZi})
        View.Menu(item) = false;
    for (LabelState* label :
         {&View.XuanShuLabel, &View.NextLabel, &View.BackLabel, &View.ReadLabel})
        label->Enabled = false;
    View.Menu(MenuItem::Save) = true;
    for (LabelState* label : {&View.DrawLabel, &View.FailLabel, &View.RepentLabel, &View.EndLabel})
        label->Enabled = true;
    PlaceTurnMarker(MyTurn);
    View.TurnMarkerVisible = true;
    ColourNames(MyColor == Red);
}

void TChessForm::SetArrangementItems(bool enabled) {
    for (MenuItem item : {MenuItem::XuPan, MenuItem::Swap, MenuItem::BaiJu, MenuItem::RangZi})
        View.Menu(item) = enabled;
    View.NewLabel.Enabled = enabled;
}

void TChessForm::EndSetup() {
    SetupMode = false;
    HintLine(ShowText(texts::SetupDone));
    // Pieces may have been taken off during setup, so the counts are made anew from the board.
    Position->CountPieces();
}

} // namespace xq
