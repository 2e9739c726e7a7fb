#include "engine/computer_frame.h"

namespace xq {

ComputerFrame MakeComputerFrame(const Game& shown, i16 side) {
    ComputerFrame frame;
    frame.View = std::make_unique<Game>(shown);
    Game& g = *frame.View;
    g.CountPieces();
    if (g.BottomSide() == side) {
        g.RotateBoard();
        for (int k = 0; k < g.PlyCount; ++k) {
            HistoryEntry& e = g.MoveHistory[k];
            e.From = static_cast<i16>(89 - e.From);
            e.To = static_cast<i16>(89 - e.To);
        }
        frame.Turned = true;
    }
    if (side == Red) g.SwapColors();
    g.CountPieces();
    g.Ply = 0;
    g.SideToMove = 0;
    g.SideJustMoved = 1;
    return frame;
}

} // namespace xq
