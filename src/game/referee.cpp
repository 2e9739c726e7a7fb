// Referee questions asked about the board as it is shown, with either side at
// the bottom. The generator works in the engine's frame, so each question is
// asked of a working copy turned into that frame; the shown game is only read.
#include "game/game.h"

#include <algorithm>

namespace xq {

namespace {

// One working copy per thread, so that a question costs no allocation and
// games in different threads may be asked at once.
Game& WorkingCopy() {
    thread_local Game copy;
    return copy;
}

} // namespace

Game& Game::InEngineFrame(bool rotated) const {
    Game& copy = WorkingCopy();
    static_cast<Position&>(copy) = *this;
    copy.Ply = 0;
    copy.Screen = Screening::Full;
    copy.Rules = Rules;
    copy.PlyCount = PlyCount;
    std::copy_n(MoveHistory.begin(), PlyCount, copy.MoveHistory.begin());
    if (!rotated) return copy;
    copy.RotateBoard();
    copy.KingSquare = {static_cast<i16>(89 - KingSquare[1]), static_cast<i16>(89 - KingSquare[0])};
    // The repetition rule compares the candidate with the history: both in one frame.
    for (int i = 0; i < PlyCount; ++i) {
        HistoryEntry& e = copy.MoveHistory[static_cast<std::size_t>(i)];
        e.From = static_cast<i16>(89 - e.From);
        e.To = static_cast<i16>(89 - e.To);
    }
    return copy;
}

bool Game::IsLegalMove(int from, int to, int side) const {
    return RefusalUnder(from, to, side, Screening::Full) == MoveRefusal::None;
}

MoveRefusal Game::RefusalUnder(int from, int to, int side, Screening screen) const {
    if (!IsSquare(from) || !IsSquare(to) || from == to) return MoveRefusal::NotAMove;
    if (BoardColor[from] == BoardColor[to]) return MoveRefusal::NotAMove;
    const bool rotated = BottomSide() == Black;
    Game& copy = InEngineFrame(rotated);
    copy.SideToMove = static_cast<i16>(side);
    copy.SideJustMoved = static_cast<i16>(1 - side);
    copy.Screen = screen;
    copy.GenerateMoves();
    copy.Screen = Screening::Full;
    const int wantFrom = rotated ? 89 - from : from;
    const int wantTo = rotated ? 89 - to : to;
    for (int i = copy.PlyStart[0]; i < copy.PlyEnd[0]; ++i)
        if (copy.MoveList[i].From == wantFrom && copy.MoveList[i].To == wantTo)
            return MoveRefusal::None;
    return MoveRefusal::NotAMove;
}

MoveRefusal Game::RefusalOf(int from, int to, int side) const {
    if (IsLegalMove(from, to, side)) return MoveRefusal::None;
    // Lift the refusals one by one to find the one that removed the move.
    if (RefusalUnder(from, to, side, Screening::Off) != MoveRefusal::None)
        return MoveRefusal::NotAMove;
    if (RefusalUnder(from, to, side, Screening::CheckOnly) == MoveRefusal::None)
        return MoveRefusal::Repetition;
    return IsInCheck(side) ? MoveRefusal::IgnoresCheck : MoveRefusal::ExposesKing;
}

bool Game::IsInCheck(int side) const {
    if (side != Red && side != Black) return false;
    if (BottomSide() != Black) return KingAttacked(side);
    // The attack patterns are the engine frame's, where the lower half is side
    // code 1: with Black at the bottom the colours are read the other way.
    Game& copy = InEngineFrame(false);
    copy.SwapColors();
    return copy.KingAttacked(1 - side);
}

bool Game::HasNoMove(int topSide) const {
    Game& copy = InEngineFrame(false);
    if (topSide == Red) copy.SwapColors();
    copy.SideToMove = Red;
    copy.SideJustMoved = Black;
    copy.GenerateMoves();
    return copy.PlyEnd[0] == copy.PlyStart[0];
}

} // namespace xq
