#include "records/move_code.h"

#include "records/notation_text.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace xq {

namespace {

struct Cell {
    int Row;
    int Column;
};

// Piece letters of the codes, upper case; the kind at the same index.
constexpr std::string_view Letters = "CMPXSJB";
constexpr i16 LetterKinds[] = {Chariot, Horse, Cannon, Elephant, Advisor, King, Soldier};

std::optional<i16> KindOfLetter(char c) {
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    const auto at = Letters.find(upper);
    if (at == std::string_view::npos) return std::nullopt;
    return LetterKinds[at];
}

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

// A number as the side writes it: Chinese numerals for Red, digits for Black.
std::string Number(i16 side, int n) {
    if (n < 1 || n > 9) return {};
    return side == Red ? ChineseNumeral(n) : std::string(1, static_cast<char>('0' + n));
}

// Board column of a column number in the side's own numbering (Red at the bottom).
int BoardColumn(i16 side, int number) {
    return side == Red ? 9 - number : number - 1;
}

bool ActionAllowed(i16 kind, int action) {
    switch (kind) {
    case Chariot:
    case Cannon:
    case King:
        return action >= 0 && action <= 2;
    case Soldier:
        return action == 0 || action == 1;
    case Horse:
    case Elephant:
    case Advisor:
        return action == 1 || action == 2;
    default:
        return false;
    }
}

// The target of a piece on from, or nothing when the code does not give one
// that lies on the board.
std::optional<Cell> Target(i16 kind, i16 side, int action, int d3, Cell from) {
    if (!ActionAllowed(kind, action)) return std::nullopt;
    const int ahead = side == Red ? -1 : 1; // row step toward the opponent
    Cell to = from;
    switch (kind) {
    case Chariot:
    case Cannon:
    case King:
    case Soldier:
        if (action == 0)
            to.Column = BoardColumn(side, d3);
        else
            to.Row = from.Row + (action == 1 ? ahead : -ahead) * d3;
        break;
    default: {
        to.Column = BoardColumn(side, d3);
        const int delta = std::abs(to.Column - from.Column);
        int distance = 0;
        if (kind == Horse && delta == 2) distance = 1;
        if (kind == Horse && delta == 1) distance = 2;
        if (kind == Elephant && delta == 2) distance = 2;
        if (kind == Advisor && delta == 1) distance = 1;
        if (distance == 0) return std::nullopt;
        to.Row = from.Row + (action == 1 ? ahead : -ahead) * distance;
        break;
    }
    }
    if (!OnBoard(to.Row, to.Column)) return std::nullopt;
    return to;
}

bool Holds(const Game& game, int row, int column, i16 kind, i16 side) {
    const int s = SquareAt(row, column);
    return game.BoardKind[s] == kind && game.BoardColor[s] == side;
}

// First piece of kind and side in a column, scanning down (rows 0..9) or up.
std::optional<Cell> ScanColumn(const Game& game, int column, i16 kind, i16 side, bool down) {
    if (column < 0 || column >= Columns) return std::nullopt;
    for (int i = 0; i < Rows; ++i) {
        const int row = down ? i : Rows - 1 - i;
        if (Holds(game, row, column, kind, side)) return Cell{row, column};
    }
    return std::nullopt;
}

// The piece a front/rear code names: the first met scanning the columns from
// the left and each column in the given row order; for soldiers, the first
// one with another soldier of its side further along the same column.
std::optional<Cell> ScanFrontRear(const Game& game, i16 kind, i16 side, bool down) {
    for (int column = 0; column < Columns; ++column) {
        for (int i = 0; i < Rows; ++i) {
            const int row = down ? i : Rows - 1 - i;
            if (!Holds(game, row, column, kind, side)) continue;
            if (kind != Soldier) return Cell{row, column};
            for (int j = i + 1; j < Rows; ++j) {
                const int further = down ? j : Rows - 1 - j;
                if (Holds(game, further, column, kind, side)) return Cell{row, column};
            }
        }
    }
    return std::nullopt;
}

bool Legal(Game& game, Cell from, Cell to, i16 side) {
    return game.IsLegalMove(SquareAt(from.Row, from.Column), SquareAt(to.Row, to.Column), side);
}

// Action and number words, shared by plain and front/rear codes.
void AppendActionAndNumber(std::string& text, i16 kind, i16 side, int action, int d3) {
    const NotationWords& w = Words();
    if (ActionAllowed(kind, action))
        text += action == 0 ? w.Sideways : action == 1 ? w.Forward : w.Backward;
    const bool kingStep = kind == King && (action == 1 || action == 2);
    text += Number(side, kingStep ? 1 : d3);
}

} // namespace

std::string ChineseNumeral(int n) {
    if (n < 1 || n > 9) return {};
    return Words().Numerals[static_cast<std::size_t>(n)];
}

bool DecodeMove(Game& game, std::string_view code, MoveSquares& squares, std::string& moveText) {
    moveText.clear();
    char c[4] = {};
    for (std::size_t i = 0; i < 4 && i < code.size(); ++i) c[i] = code[i];
    const int action = c[2] - '0';
    const int d3 = c[3] - '0';
    const NotationWords& w = Words();

    std::optional<Cell> from;
    std::optional<Cell> to;
    i16 side = Red;
    i16 kind = Empty;

    if (c[0] == 'Q' || c[0] == 'q' || c[0] == 'H' || c[0] == 'h') {
        const bool front = c[0] == 'Q' || c[0] == 'q';
        moveText = front ? w.Front : w.Rear;
        const auto named = KindOfLetter(c[1]);
        if (!named ||
            (*named != Chariot && *named != Cannon && *named != Horse && *named != Soldier))
            return false;
        kind = *named;
        side = IsUpper(c[1]) ? Red : Black;
        moveText += w.RedNames[static_cast<std::size_t>(kind)];
        AppendActionAndNumber(moveText, kind, side, action, d3);
        // Red advances up the screen, so its front piece is the upper one.
        const bool down = (side == Red) == front;
        from = ScanFrontRear(game, kind, side, down);
        if (from) to = Target(kind, side, action, d3, *from);
    } else {
        const auto named = KindOfLetter(c[0]);
        if (!named) return false;
        kind = *named;
        side = IsUpper(c[0]) ? Red : Black;
        const int d2 = c[1] - '0';
        const auto k = static_cast<std::size_t>(kind);
        moveText = side == Red ? w.RedNames[k] : w.BlackNames[k];
        moveText += Number(side, d2);
        AppendActionAndNumber(moveText, kind, side, action, d3);
        const int column = BoardColumn(side, d2);
        if (column < 0 || column >= Columns) return false;
        squares.fromColumn = column;
        from = ScanColumn(game, column, kind, side, true);
        if (from) to = Target(kind, side, action, d3, *from);
        // The upper piece when it can make the move, else the lowest one.
        if (from && kind != King && !(to && Legal(game, *from, *to, side))) {
            from = ScanColumn(game, column, kind, side, false);
            to = from ? Target(kind, side, action, d3, *from) : std::nullopt;
        }
    }

    if (!from) return false;
    squares.fromColumn = from->Column;
    squares.fromRow = from->Row;
    // Zero steps, or sideways onto its own file: no move at all.
    if (!to || (to->Column == from->Column && to->Row == from->Row)) return false;
    squares.toColumn = to->Column;
    squares.toRow = to->Row;
    return true;
}

bool FindBookMove(Game& game, int from, int to, std::string_view record, i32& cursor, int count,
                  std::span<const i32> positions) {
    const auto n =
        std::min<std::size_t>(count > 0 ? static_cast<std::size_t>(count) : 0, positions.size());
    for (std::size_t i = 0; i < n; ++i) {
        const i32 at = positions[i];
        if (at < 1 || static_cast<std::size_t>(at) > record.size()) continue;
        MoveSquares squares;
        std::string text;
        if (!DecodeMove(game, record.substr(static_cast<std::size_t>(at) - 1, 4), squares, text))
            continue;
        if (squares.From() == from && squares.To() == to) {
            cursor = at + 4;
            return true;
        }
    }
    return false;
}

} // namespace xq
