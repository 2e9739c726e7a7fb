#include "game/fen.h"

#include "game/position_check.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace xq {

namespace {

// Kind of a FEN letter (either case), or -1.
int FenKind(char c) {
    switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'p':
        return Soldier;
    case 'a':
        return Advisor;
    case 'b':
    case 'e':
        return Elephant;
    case 'n':
    case 'h':
        return Horse;
    case 'c':
        return Cannon;
    case 'r':
        return Chariot;
    case 'k':
        return King;
    default:
        return -1;
    }
}

constexpr std::string_view FenLetters = "pabncrk"; // by kind 0..6

} // namespace

Result<FenPosition> ParseFenLayout(std::string_view fen) {
    using R = Result<FenPosition>;
    while (!fen.empty() && std::isspace(static_cast<unsigned char>(fen.front())))
        fen.remove_prefix(1);
    const std::size_t space = fen.find(' ');
    const std::string_view placement = fen.substr(0, space);
    std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : fen.substr(space);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);

    FenPosition out;
    Position& b = out.Board;
    int row = 0;
    int column = 0;
    int kings[2] = {0, 0};
    for (char c : placement) {
        if (c == '/') {
            if (column != Columns)
                return R::Failure("FEN rank " + std::to_string(row + 1) + " does not have 9 files");
            if (++row >= Rows) return R::Failure("FEN has more than 10 ranks");
            column = 0;
        } else if (c >= '1' && c <= '9') {
            column += c - '0';
            if (column > Columns)
                return R::Failure("FEN rank " + std::to_string(row + 1) + " has more than 9 files");
        } else {
            const int kind = FenKind(c);
            if (kind < 0)
                return R::Failure(std::string("FEN has an unknown piece letter '") + c + "'");
            if (column >= Columns)
                return R::Failure("FEN rank " + std::to_string(row + 1) + " has more than 9 files");
            const i16 side = std::isupper(static_cast<unsigned char>(c)) ? Red : Black;
            const int square = SquareAt(row, column++);
            if (kind == King) {
                if (!Contains(PalaceSquares[side == Red ? 1 : 0], square))
                    return R::Failure("FEN places a king outside its palace");
                ++kings[side];
            }
            b.Put(square, side, static_cast<i16>(kind));
        }
    }
    if (row != Rows - 1 || column != Columns)
        return R::Failure("FEN placement must have 10 ranks of 9 files");
    if (kings[Red] != 1 || kings[Black] != 1)
        return R::Failure("FEN must have exactly one king of each side");

    const std::string_view side = rest.substr(0, rest.find(' '));
    if (side.empty() || side == "w" || side == "r")
        out.SideToMove = Red;
    else if (side == "b")
        out.SideToMove = Black;
    else
        return R::Failure("FEN side to move must be w, r or b");
    b.CountPieces();
    return out;
}

Result<FenPosition> ParseFen(std::string_view fen) {
    auto parsed = ParseFenLayout(fen);
    if (!parsed) return parsed;
    if (auto why = UnreachableReason(parsed->Board))
        return Result<FenPosition>::Failure("FEN position cannot occur in a game: " + *why);
    if (const PositionFault fault = PositionFaultOf(parsed->Board, parsed->SideToMove);
        fault != PositionFault::None)
        return Result<FenPosition>::Failure("FEN position cannot occur in a game: " +
                                            std::string(PositionFaultReason(fault)));
    return parsed;
}

std::optional<std::string> UnreachableReason(const Position& board) {
    static constexpr std::array<int, 7> StartCounts{5, 2, 2, 2, 2, 2, 1};
    static constexpr std::array<const char*, 7> Names{"soldiers", "advisors", "elephants", "horses",
                                                      "cannons",  "chariots", "kings"};
    static constexpr std::array<const char*, 7> Name{"soldier", "advisor", "elephant", "horse",
                                                     "cannon",  "chariot", "king"};
    // Why each kind that is bound to some squares cannot stand off them.
    static constexpr std::array<const char*, 7> Bound{
        "behind its start rank or beside its file before the river",
        "outside its palace's five points",
        "off its own half's seven points",
        "",
        "",
        "",
        "outside its palace"};
    std::array<std::array<int, 7>, 2> counts{};
    for (int s = 0; s < SquareCount; ++s) {
        const int kind = board.BoardKind[s];
        const int side = board.BoardColor[s];
        if (kind < Soldier || kind > King || (side != Red && side != Black)) continue;
        if (++counts[side][kind] > StartCounts[kind])
            return std::string(side == Red ? "Red" : "Black") + " has more " + Names[kind] +
                   " than a side starts with";
        if (!board.CanStandOn(s, s))
            return std::string("a ") + (side == Red ? "red " : "black ") + Name[kind] + " on " +
                   SquareName(s) + " stands where its kind never can (" + Bound[kind] + ")";
    }
    return {};
}

std::string WriteFen(const Position& board, i16 sideToMove) {
    std::string out;
    for (int row = 0; row < Rows; ++row) {
        int gap = 0;
        for (int column = 0; column < Columns; ++column) {
            const int s = SquareAt(row, column);
            const int kind = board.BoardKind[s];
            if (kind < 0 || kind > King) {
                ++gap;
                continue;
            }
            if (gap) out += static_cast<char>('0' + gap);
            gap = 0;
            const char letter = FenLetters[kind];
            out += board.BoardColor[s] == Red ? static_cast<char>(std::toupper(letter)) : letter;
        }
        if (gap) out += static_cast<char>('0' + gap);
        if (row + 1 < Rows) out += '/';
    }
    out += sideToMove == Black ? " b - - 0 1" : " w - - 0 1";
    return out;
}

std::string SquareName(int square) {
    if (!IsSquare(square)) return "??";
    return {static_cast<char>('a' + ColumnOf(square)),
            static_cast<char>('0' + (9 - RowOf(square)))};
}

int ParseSquareName(std::string_view name) {
    if (name.size() != 2) return -1;
    const int file = name[0] - 'a';
    const int rank = name[1] - '0';
    if (file < 0 || file >= Columns || rank < 0 || rank >= Rows) return -1;
    return SquareAt(9 - rank, file);
}

std::string MoveName(int from, int to) {
    return SquareName(from) + SquareName(to);
}

} // namespace xq
