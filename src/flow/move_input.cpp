// The human's move: from a press on the board to the drop.
#include "flow/chess_form.h"

namespace xq {

// Turns mouse events on the board into moves. A press stores its square in PopupSquare and, when
// the state allows that piece to be lifted, sets DragActive; the drop relies on both. In setup a
// drop moves or removes a piece without a turn, while in a game it has to be legal and is then
// recorded, sounded and passed on to the computer or to the other colour.
void TChessForm::ChessImageMouseMove(int x, int y) {
    if (DragActive) return;
    const int square = PixelToSquare(x, y, CellSize);
    const Game& g = *Position;
    if (g.IsEmpty(square))
        View.Cursor = BoardCursor::Arrow;
    else if (SetupMode || g.BoardColor[square] == MyColor)
        View.Cursor = BoardCursor::Hand;
}

void TChessForm::ChessPanelMouseDown(int x, int y, MouseButton button) {
    const Game& g = *Position;
    PopupSquare = PixelToSquare(x, y, CellSize);
    if (ChoicePending || (PeerConnected && Role == NetRole::Watcher)) return;
    if (button == MouseButton::RightButton) {
        if (View.NewLabel.Enabled && !GameOn && !BookMode) {
            const bool local = Mode == PlayMode::Computer || Mode == PlayMode::SameMachine;
            View.Menu(MenuItem::RangZi) =
                local ? !g.IsEmpty(PopupSquare)
                      : g.BoardColor[PopupSquare] == g.BottomSide() && !g.IsEmpty(PopupSquare);
        }
        return;
    }
    if (!SetupMode && !MyTurn) {
        // Out of turn, a press goes on only for a plain replay: no peer, no book and no local
        // game.
        const bool replayOnly = !PeerConnected && !BookMode && Mode != PlayMode::Computer &&
                                Mode != PlayMode::SameMachine && ReplayMode;
        if (!replayOnly) return;
    }
    const bool local = Mode == PlayMode::Computer || Mode == PlayMode::SameMachine;
    if (!(BookMode || (GameOn && (StartAgreed || local)) || SetupMode || ReplayMode)) return;
    if ((SetupMode && !g.IsEmpty(PopupSquare)) || g.BoardColor[PopupSquare] == MyColor) {
        DragActive = true;
        DragShown = false;
    }
}

void TChessForm::ChessPanelDragOver(int, int) {
    if (!DragActive) return;
    DragShown = true; // the lifted piece's cell shows the clean board
}

void TChessForm::MovePiece(int from, int to) {
    Position->MovePiece(from, to);
}

void TChessForm::ChessPanelEndDrag(int x, int y, bool onBoard) {
    Game& g = *Position;
    if (!onBoard) {
        if (SetupMode && DragActive && g.BoardKind[PopupSquare] != King &&
            !g.IsEmpty(PopupSquare)) {
            // Each colour has seven counters, so colour 1 with kind 3 is entry 1 * 7 + 3 = 10. The
            // index has to be read before Clear empties the square.
            const int index = g.BoardColor[PopupSquare] * 7 + g.BoardKind[PopupSquare];
            if (g.PieceCounts[index] > 0) --g.PieceCounts[index];
            g.Clear(PopupSquare);
        }
        RedrawBoard(true);
        DragActive = false;
        return;
    }
    if (!DragActive) return;
    View.Cursor = BoardCursor::Arrow;
    DragActive = false;
    const int to = PixelToSquare(x, y, CellSize);
    RefreshMoveCounters();
    const int from = PopupSquare;

    if (SetupMode && to != from) {
        if (g.CanStandOn(from, to) && g.IsEmpty(to)) MovePiece(from, to);
        RedrawBoard(false);
        return;
    }

    if (!g.IsLegalMove(from, to, MyColor)) {
        RedrawBoard(true);
        return;
    }
    // History and sound come before the move, while the target still shows whether something is
    // captured.
    g.PushHistory(from, to, -1);
    Ports.Sounds->Play(g.IsEmpty(to) ? "chess_move" : "chess_eat");
    MovePiece(from, to);
    // MyColor is still the mover here; at one machine it changes sides only further down.
    if (g.IsInCheck(1 - MyColor)) Ports.Sounds->Play("JiangJun");

    if (Mode == PlayMode::Computer) {
        PlaceTurnMarker(false);
        RedrawBoard(true);
        StartComputerMove();
    } else if (Mode == PlayMode::SameMachine) {
        MyColor = 1 - MyColor;
        RedrawBoard(true);
        PlaceTurnMarker(View.TurnMarkerX != TurnMarkerLeft);
    }
}

} // namespace xq
