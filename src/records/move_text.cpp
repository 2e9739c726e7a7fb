/*
 * Builds the short Chinese reading of a move from its two squares: piece, file number or
 * front/rear marker, direction, then a distance or target file. DescribeMove takes its words from
 * the shared table behind Words() and asks the board which side is at the bottom, since that
 * decides both which way is forward and from which edge files are counted. The board is only read.
 */
#include "records/move_text.h"

#include "records/move_code.h"
#include "records/notation_text.h"

#include <cstdlib>

namespace xq {

namespace {

std::string Number(i16 side, int n) {
    return side == Red ? ChineseNumeral(n) : std::string(1, static_cast<char>('0' + n));
}

} // namespace

std::string DescribeMove(const Position& board, int from, int to) {
    if (!IsSquare(from) || !IsSquare(to)) return {};
    const i16 kind = board.BoardKind[from];
    const i16 side = board.BoardColor[from];
    if (kind < Soldier || kind > King || (side != Red && side != Black)) return {};
    const NotationWords& w = Words();
    const bool bottom = board.BottomSide() == side;
    // The side at the bottom has its right hand at column 8, which becomes file 1 (9 - 8); the
    // side at the top has it at column 0, also file 1 (0 + 1).
    const auto columnNumber = [bottom](int column) { return bottom ? 9 - column : column + 1; };
    const int fr = RowOf(from), fc = ColumnOf(from), tr = RowOf(to), tc = ColumnOf(to);
    const std::string& name = w.DescribeNames[static_cast<std::size_t>(kind)];

    std::string text;
    if (kind == Chariot || kind == Cannon || kind == Horse || kind == Soldier) {
        int count = 0;
        int topmost = -1;
        for (int row = 0; row < Rows; ++row) {
            const int s = SquareAt(row, fc);
            if (board.BoardKind[s] == kind && board.BoardColor[s] == side) {
                ++count;
                if (topmost < 0) topmost = row;
            }
        }
        if (count < 2) {
            text = name + Number(side, columnNumber(fc));
        } else {
            // The topmost piece is in front for the side at the bottom, but nearest its own edge,
            // so at the rear, for the side at the top.
            const bool isTop = topmost == fr;
            text = (isTop == bottom ? w.Front : w.Rear) + name;
        }
    } else {
        text = name + Number(side, columnNumber(fc));
    }

    const std::string& up = bottom ? w.Forward : w.Backward;
    const std::string& down = bottom ? w.Backward : w.Forward;
    if (kind == Chariot || kind == Cannon || kind == King) {
        if (fr == tr)
            text += w.Sideways + Number(side, columnNumber(tc));
        else
            text += (fr > tr ? up : down) + Number(side, kind == King ? 1 : std::abs(fr - tr));
    } else if (kind == Soldier) {
        if (fr == tr)
            text += w.Sideways + Number(side, columnNumber(tc));
        else
            text += w.Forward + Number(side, std::abs(fr - tr));
    } else {
        // Horses, advisors and elephants change row and file together, so the target file is
        // written instead of a distance.
        text += (to < from ? up : down) + Number(side, columnNumber(tc));
    }
    return text;
}

} // namespace xq
