// The human's move: from a press on the board to the drop.
#include "flow/human_moves.h"

#include "flow/form_core.h"

#include "flow/texts.h"

namespace xq {

void HumanMoves::ChessImageMouseMove(int x, int y) {
    const PlayState& s = Core.State;
    if (s.DragActive) return;
    const int square = PixelToSquare(x, y, Core.CellSize);
    const Game& g = *Core.Position;
    if (g.IsEmpty(square))
        Core.View.Cursor = BoardCursor::Arrow;
    else if (s.SetupMode() || g.BoardColor[square] == s.MyColor)
        Core.View.Cursor = BoardCursor::Hand;
}

void HumanMoves::ChessPanelMouseDown(int x, int y, MouseButton button) {
    PlayState& s = Core.State;
    // A second button pressed during a drag must not change the square being
    // dragged: the drop would move another piece.
    if (s.DragActive) return;
    const Game& g = *Core.Position;
    s.PopupSquare = PixelToSquare(x, y, Core.CellSize);
    if (s.ChoicePending || s.Watching()) return;
    // A right press only chooses the square the menu works on ("让掉" follows it).
    if (button == MouseButton::RightButton) return;
    if (!s.SetupMode() && !s.MyTurn) {
        const bool replayOnly = !s.PeerConnected && !s.Local() && s.ReplayMode();
        if (!replayOnly) return;
    }
    if (!(s.BookMode() || (s.GameOn() && (s.StartAgreed || s.Local())) || s.SetupMode() ||
          s.ReplayMode()))
        return;
    if ((s.SetupMode() && !g.IsEmpty(s.PopupSquare)) || g.BoardColor[s.PopupSquare] == s.MyColor) {
        s.DragActive = true;
        Core.DragShown = false;
    }
}

void HumanMoves::ChessPanelDragOver(int, int) {
    if (!Core.State.DragActive) return;
    Core.DragShown = true; // the lifted piece's cell shows the clean board
}

void HumanMoves::ChessPanelEndDrag(int x, int y, bool onBoard) {
    Game& g = *Core.Position;
    PlayState& s = Core.State;
    if (!onBoard) {
        const int square = s.PopupSquare;
        if (s.SetupMode() && s.DragActive && g.BoardKind[square] != King && !g.IsEmpty(square)) {
            const int index = g.BoardColor[square] * 7 + g.BoardKind[square];
            if (g.PieceCounts[index] > 0) --g.PieceCounts[index];
            g.Clear(square);
        }
        Core.RedrawBoard(true);
        s.DragActive = false;
        return;
    }
    if (!s.DragActive) return;
    Core.View.Cursor = BoardCursor::Arrow;
    s.DragActive = false;
    const int to = PixelToSquare(x, y, Core.CellSize);
    const int from = s.PopupSquare;

    if (s.BookMode()) {
        Control.BookDrop(from, to);
        return;
    }
    if (s.ReplayMode()) {
        Control.ReplayDrop(from, to);
        return;
    }

    if (s.SetupMode() && to != from) {
        if (Control.SetupKingCrossing(from, to)) return;
        if (g.CanStandOn(from, to) && g.IsEmpty(to))
            g.MovePiece(from, to);
        else if (g.IsEmpty(to))
            Core.RefusalTip(texts::RefusedPieceSquare);
        Core.RedrawBoard(false);
        return;
    }

    if (Control.MoveMade(Mover::Human, from, to)) return;
    // A refused drop puts the piece back and says why.
    if (to != from) Core.MoveRefusalTip(g.RefusalOf(from, to, s.MyColor));
    Core.RedrawBoard(true);
}

} // namespace xq
