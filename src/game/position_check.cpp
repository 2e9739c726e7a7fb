#include "game/position_check.h"

#include "game/game.h"

#include <memory>

namespace xq {

PositionFault PositionFaultOf(const Position& board, i16 sideToMove) {
    // The referee's check test works on a game; a copy leaves the board alone.
    auto game = std::make_unique<Game>();
    static_cast<Position&>(*game) = board;
    game->FindKings();
    const int top = game->KingSquare[0];
    const int bottom = game->KingSquare[1];
    if (!IsSquare(top) || !IsSquare(bottom) || game->BoardKind[top] != King ||
        game->BoardKind[bottom] != King || game->BoardColor[top] == game->BoardColor[bottom])
        return PositionFault::None;
    if (ColumnOf(top) == ColumnOf(bottom)) {
        bool open = true;
        for (int s = top + Columns; s < bottom && open; s += Columns) open = game->IsEmpty(s);
        if (open) return PositionFault::KingsFacing;
    }
    if ((sideToMove == Red || sideToMove == Black) && game->IsInCheck(1 - sideToMove))
        return PositionFault::WaitingSideInCheck;
    return PositionFault::None;
}

std::string_view PositionFaultReason(PositionFault fault) {
    switch (fault) {
    case PositionFault::KingsFacing:
        return "the kings face each other on an open file";
    case PositionFault::WaitingSideInCheck:
        return "the side not to move is in check (its king could be taken)";
    case PositionFault::None:
        break;
    }
    return {};
}

} // namespace xq
