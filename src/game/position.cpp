#include "game/position.h"

#include <algorithm>

namespace xq {

namespace {

constexpr std::string_view RedChars = "7432615";   // by kind 0..6
constexpr std::string_view BlackChars = "KHGFJEI"; // by kind 0..6

// Back row from column 0 to 8.
constexpr std::array<i16, 9> BackRow{Chariot, Horse,    Elephant, Advisor, King,
                                     Advisor, Elephant, Horse,    Chariot};

} // namespace

char PieceChar(i16 side, i16 kind) {
    if (kind < 0 || kind > King || (side != Red && side != Black)) return 'N';
    return side == Red ? RedChars[kind] : BlackChars[kind];
}

bool CharPiece(char c, i16& side, i16& kind) {
    if (c == 'N') {
        side = NoSide;
        kind = Empty;
        return true;
    }
    if (auto at = RedChars.find(c); at != std::string_view::npos) {
        side = Red;
        kind = static_cast<i16>(at);
        return true;
    }
    if (auto at = BlackChars.find(c); at != std::string_view::npos) {
        side = Black;
        kind = static_cast<i16>(at);
        return true;
    }
    return false;
}

void Position::ClearBoard() {
    BoardColor.fill(NoSide);
    BoardKind.fill(Empty);
}

void Position::ClearTopHalf() {
    for (int s = 0; s < 45; ++s) Clear(s);
}

void Position::SetTopHalf(bool redOnTop) {
    ClearTopHalf();
    const i16 side = redOnTop ? Red : Black;
    for (int c = 0; c < 9; ++c) Put(c, side, BackRow[c]);
    Put(19, side, Cannon);
    Put(25, side, Cannon);
    for (int s : {27, 29, 31, 33, 35}) Put(s, side, Soldier);
}

void Position::SetBottomHalf(i16 side) {
    for (int s = 45; s < SquareCount; ++s) Clear(s);
    for (int c = 0; c < 9; ++c) Put(81 + c, side, BackRow[c]);
    Put(64, side, Cannon);
    Put(70, side, Cannon);
    for (int s : {54, 56, 58, 60, 62}) Put(s, side, Soldier);
}

void Position::RotateBoard() {
    for (int i = 0; i < 45; ++i) {
        std::swap(BoardColor[i], BoardColor[89 - i]);
        std::swap(BoardKind[i], BoardKind[89 - i]);
    }
}

void Position::SwapColors() {
    for (auto& c : BoardColor)
        if (c != NoSide) c = static_cast<i16>(1 - c);
}

void Position::FindKings() {
    for (int half = 0; half < 2; ++half) {
        for (i16 s : PalaceSquares[half]) {
            if (BoardKind[s] == King) {
                KingSquare[half] = s;
                break;
            }
        }
    }
}

i16 Position::BottomSide() const {
    const int lower = std::max(KingSquare[0], KingSquare[1]);
    return IsSquare(lower) ? BoardColor[lower] : NoSide;
}

void Position::CountPieces() {
    PieceCounts.fill(0);
    for (int s = 0; s < SquareCount; ++s)
        if (BoardKind[s] != Empty && BoardColor[s] != NoSide)
            ++PieceCounts[BoardColor[s] * 7 + BoardKind[s]];
    FindKings();
}

bool Position::CanStandOn(int piece, int destination) const {
    if (!IsSquare(destination)) return false;
    int side = 0;
    int kind = 0;
    if (piece >= 0) {
        if (!IsSquare(piece)) return false;
        side = BoardColor[piece];
        kind = BoardKind[piece];
    } else if (piece >= -100) {
        side = Black;
        kind = -piece - 1;
    } else {
        side = Red;
        kind = -piece - 101;
    }
    if (side != Red && side != Black) return false;
    switch (kind) {
    case Chariot:
    case Horse:
    case Cannon:
        return true;
    case King:
        return Contains(PalaceSquares[side], destination);
    case Advisor:
        return Contains(AdvisorSquares[side], destination);
    case Elephant:
        return Contains(ElephantSquares[side], destination);
    case Soldier:
        if (Contains(SoldierSquares[side], destination)) return true;
        return side == Red ? destination < 45 : destination > 44;
    default:
        return false;
    }
}

std::string Position::BoardToText() const {
    std::string text(SquareCount, 'N');
    for (int s = 0; s < SquareCount; ++s) text[s] = PieceChar(BoardColor[s], BoardKind[s]);
    return text;
}

bool Position::TextToBoard(std::string_view text) {
    if (text.size() < SquareCount) return false;
    for (int s = 0; s < SquareCount; ++s) {
        i16 side = NoSide;
        i16 kind = Empty;
        if (CharPiece(text[s], side, kind)) Put(s, side, kind);
    }
    return true;
}

} // namespace xq
