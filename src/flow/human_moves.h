#pragma once
// The human's move: from a press on the board to the drop.
namespace xq {

class FormCore;
class TChessForm;

enum class MouseButton { LeftButton, RightButton, MiddleButton };

class HumanMoves {
  public:
    HumanMoves(FormCore& core, TChessForm& form) : Core(core), Form(form) {}

    void ChessImageMouseMove(int x, int y);
    void ChessPanelMouseDown(int x, int y, MouseButton button);
    void ChessPanelDragOver(int x, int y);
    void ChessPanelEndDrag(int x, int y, bool onBoard);

  private:
    FormCore& Core;
    TChessForm& Form;
};

} // namespace xq
