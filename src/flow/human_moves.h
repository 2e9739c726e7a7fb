#pragma once
// The human's move: from a press on the board to the drop.
#include "flow/form_links.h"

namespace xq {

class FormCore;

enum class MouseButton { LeftButton, RightButton, MiddleButton };

class HumanMoves {
  public:
    HumanMoves(FormCore& core, GameControl& control) : Core(core), Control(control) {}

    void ChessImageMouseMove(int x, int y);
    void ChessPanelMouseDown(int x, int y, MouseButton button);
    void ChessPanelDragOver(int x, int y);
    void ChessPanelEndDrag(int x, int y, bool onBoard);

  private:
    FormCore& Core;
    GameControl& Control;
};

} // namespace xq
