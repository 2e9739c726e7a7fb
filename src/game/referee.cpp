// Referee questions asked about the board as it is shown, with either side at
// the bottom. The generator works in the engine's frame, so a board with Black
// at the bottom is turned into it and back.
#include "game/game.h"

namespace xq {

bool Game::IsLegalMove(int from, int to, int side) {
    SideToMove = static_cast<i16>(side);
    SideJustMoved = static_cast<i16>(1 - side);
    Ply = 0;
    if (!IsSquare(from) || !IsSquare(to) || from == to) return false;
    if (BoardColor[from] == BoardColor[to]) return false;

    const bool rotated = BottomSide() == Black;
    const auto savedKings = KingSquare;
    if (rotated) {
        RotateBoard();
        KingSquare = {static_cast<i16>(89 - savedKings[1]), static_cast<i16>(89 - savedKings[0])};
    }
    GenerateMoves();
    if (rotated) {
        RotateBoard();
        KingSquare = savedKings;
    }
    const int wantFrom = rotated ? 89 - from : from;
    const int wantTo = rotated ? 89 - to : to;
    for (int i = PlyStart[0]; i < PlyEnd[0]; ++i)
        if (MoveList[i].From == wantFrom && MoveList[i].To == wantTo) return true;
    return false;
}

MoveRefusal Game::RefusalOf(int from, int to, int side) {
    if (IsLegalMove(from, to, side)) return MoveRefusal::None;
    const auto legalWith = [&](Screening screen) {
        Screen = screen;
        const bool legal = IsLegalMove(from, to, side);
        Screen = Screening::Full;
        return legal;
    };
    if (!legalWith(Screening::Off)) return MoveRefusal::NotAMove;
    if (legalWith(Screening::CheckOnly)) return MoveRefusal::Repetition;
    return IsInCheck(side) ? MoveRefusal::IgnoresCheck : MoveRefusal::ExposesKing;
}

bool Game::IsInCheck(int side) {
    if (side != Red && side != Black) return false;
    if (BottomSide() == Black) {
        SwapColors();
        const bool attacked = KingAttacked(1 - side);
        SwapColors();
        return attacked;
    }
    return KingAttacked(side);
}

bool Game::HasNoMove(int topSide) {
    Ply = 0;
    const bool swapped = topSide == Red;
    if (swapped) SwapColors();
    SideToMove = Red;
    SideJustMoved = Black;
    GenerateMoves();
    if (swapped) SwapColors();
    return PlyEnd[0] == PlyStart[0];
}

} // namespace xq
