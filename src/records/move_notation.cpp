#include "records/move_notation.h"

#include "game/fen.h"
#include "records/move_text.h"
#include "records/notation_text.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace xq {

namespace {

// Where a piece stands among the pieces of its kind and side on its file,
// counted from the front (the side nearest the opponent).
struct Standing {
    int File = 0;        // the side's own file number, 1..9 from its right
    int Index = 0;       // 0 for the front piece
    int Count = 0;       // pieces of the kind and side on the file
    int TandemFiles = 0; // files holding two or more of them
};

int FileNumber(i16 side, int column) {
    return side == Red ? 9 - column : column + 1;
}

int ColumnOfFile(i16 side, int number) {
    return side == Red ? 9 - number : number - 1;
}

bool IsOf(const Position& board, int square, i16 kind, i16 side) {
    return board.BoardKind[square] == kind && board.BoardColor[square] == side;
}

// Rows of the file from the side's front to its back.
int RowFromFront(i16 side, int i) {
    return side == Red ? i : Rows - 1 - i;
}

Standing StandingOf(const Position& board, int square) {
    const i16 kind = board.BoardKind[square];
    const i16 side = board.BoardColor[square];
    Standing s;
    s.File = FileNumber(side, ColumnOf(square));
    for (int i = 0; i < Rows; ++i) {
        const int at = SquareAt(RowFromFront(side, i), ColumnOf(square));
        if (!IsOf(board, at, kind, side)) continue;
        if (at == square) s.Index = s.Count;
        ++s.Count;
    }
    for (int column = 0; column < Columns; ++column) {
        int n = 0;
        for (int row = 0; row < Rows; ++row) n += IsOf(board, SquareAt(row, column), kind, side);
        if (n >= 2) ++s.TandemFiles;
    }
    return s;
}

bool Tandem(i16 kind) {
    return kind == Chariot || kind == Horse || kind == Cannon || kind == Soldier;
}

bool Straight(i16 kind) {
    return kind == Chariot || kind == Cannon || kind == King || kind == Soldier;
}

// 0 sideways, 1 forward, 2 backward; and the number written after it.
std::pair<int, int> ActionAndNumber(i16 kind, i16 side, int from, int to) {
    const int fr = RowOf(from), tr = RowOf(to);
    if (fr == tr) return {0, FileNumber(side, ColumnOf(to))};
    const bool forward = side == Red ? tr < fr : tr > fr;
    const int number = Straight(kind) ? std::abs(fr - tr) : FileNumber(side, ColumnOf(to));
    return {forward ? 1 : 2, number};
}

constexpr std::string_view WxfLetters = "PAEHCRK"; // by kind

std::string ChineseMove(const Position& board, int from, int to) {
    const NotationGlyphs& g = Glyphs();
    const i16 kind = board.BoardKind[from];
    const i16 side = board.BoardColor[from];
    const auto k = static_cast<std::size_t>(kind);
    const std::string_view name = side == Red ? g.RedNames[k] : g.BlackNames[k];
    const auto number = [&](int n) {
        return std::string(side == Red ? g.Numerals[static_cast<std::size_t>(n)]
                                       : g.WideDigits[static_cast<std::size_t>(n)]);
    };
    const Standing s = StandingOf(board, from);
    std::string text;
    if (Tandem(kind) && s.Count >= 2) {
        std::string place;
        if (s.Count >= 4)
            place = g.Numerals[static_cast<std::size_t>(s.Index + 1)];
        else if (s.Index == 0)
            place = g.Front;
        else if (s.Index == s.Count - 1)
            place = g.Rear;
        else
            place = g.Middle;
        text = place + (kind == Soldier && s.TandemFiles >= 2 ? number(s.File) : std::string(name));
    } else {
        text = std::string(name) + number(s.File);
    }
    const auto [action, n] = ActionAndNumber(kind, side, from, to);
    text += g.Actions[static_cast<std::size_t>(action)];
    text += number(n);
    return text;
}

std::string WxfMove(const Position& board, int from, int to) {
    const i16 kind = board.BoardKind[from];
    const i16 side = board.BoardColor[from];
    const char letter = WxfLetters[static_cast<std::size_t>(kind)];
    const char file = static_cast<char>('0' + FileNumber(side, ColumnOf(from)));
    const Standing s = StandingOf(board, from);
    std::string text;
    if (!Tandem(kind) || s.Count < 2) {
        text = {letter, file};
    } else if (kind == Soldier && s.TandemFiles >= 2) {
        // Pawns doubled on two files: the file first, then which of them.
        const char mark = s.Index == 0 ? '+' : s.Index == s.Count - 1 ? '-' : file;
        text = {file, mark};
    } else if (s.Count >= 4) {
        // Four or five pawns on one file: ++ and -- for the outermost.
        if (s.Index == 0)
            text = "++";
        else if (s.Index == s.Count - 1)
            text = "--";
        else if (s.Index == 1)
            text = {letter, '+'};
        else if (s.Index == s.Count - 2)
            text = {letter, '-'};
        else
            text = {letter, file};
    } else {
        const char mark = s.Index == 0 ? '+' : s.Index == s.Count - 1 ? '-' : file;
        text = {letter, mark};
    }
    const auto [action, n] = ActionAndNumber(kind, side, from, to);
    text += action == 0 ? '.' : action == 1 ? '+' : '-';
    text += static_cast<char>('0' + n);
    return text;
}

// Which of the pieces on a file a written move names.
enum class Place {
    Any,      // the file only (WXF's middle pawn of three, or the one that can move)
    Front,    // 前, + (of two or three)
    Rear,     // 后, - (of two or three)
    Middle,   // 中
    Nth,      // 一..五 from the front
    WxfPlus,  // +: the front one, the second of four or five
    WxfMinus, // -: the rear one, the second last of four or five
    Foremost, // ++ of four or five
    Rearmost, // -- of four or five
};

struct Written {
    std::optional<i16> Kind; // nothing: any kind (pawns implied by the form)
    int File = 0;            // 0: any file
    Place Where = Place::Any;
    int Nth = 0;
    int Action = 0;
    int Number = 0;
};

bool PlaceFits(const Written& w, const Standing& s) {
    switch (w.Where) {
    case Place::Any:
        return true;
    case Place::Front:
        return s.Count >= 2 && s.Index == 0;
    case Place::Rear:
        return s.Count >= 2 && s.Index == s.Count - 1;
    case Place::Middle:
        return s.Count >= 3 && s.Count % 2 == 1 && s.Index == s.Count / 2;
    case Place::Nth:
        return s.Count >= 2 && s.Index == w.Nth - 1;
    case Place::WxfPlus:
        return s.Count >= 4 ? s.Index == 1 : s.Count >= 2 && s.Index == 0;
    case Place::WxfMinus:
        return s.Count >= 4 ? s.Index == s.Count - 2 : s.Count >= 2 && s.Index == s.Count - 1;
    case Place::Foremost:
        return s.Count >= 4 && s.Index == 0;
    case Place::Rearmost:
        return s.Count >= 4 && s.Index == s.Count - 1;
    }
    return false;
}

// The square the written move sends a piece on from to; -1 when off the board.
int TargetOf(const Written& w, i16 kind, i16 side, int from) {
    const int fr = RowOf(from), fc = ColumnOf(from);
    const int ahead = side == Red ? -1 : 1;
    int tr = fr, tc = fc;
    if (w.Action == 0) {
        if (!Straight(kind)) return -1;
        tc = ColumnOfFile(side, w.Number);
        if (tc == fc) return -1;
    } else if (Straight(kind)) {
        tr = fr + (w.Action == 1 ? ahead : -ahead) * w.Number;
    } else {
        tc = ColumnOfFile(side, w.Number);
        const int delta = std::abs(tc - fc);
        int rows = 0;
        if (kind == Horse) rows = delta == 1 ? 2 : delta == 2 ? 1 : 0;
        if (kind == Elephant) rows = delta == 2 ? 2 : 0;
        if (kind == Advisor) rows = delta == 1 ? 1 : 0;
        if (rows == 0) return -1;
        tr = fr + (w.Action == 1 ? ahead : -ahead) * rows;
    }
    if (!OnBoard(tr, tc)) return -1;
    return SquareAt(tr, tc);
}

std::optional<i16> KindOfWxfLetter(char c) {
    switch (c) {
    case 'K':
    case 'k':
    case 'G':
    case 'g':
        return King;
    case 'A':
    case 'a':
        return Advisor;
    case 'E':
    case 'e':
    case 'B':
    case 'b':
        return Elephant;
    case 'H':
    case 'h':
    case 'N':
    case 'n':
        return Horse;
    case 'R':
    case 'r':
        return Chariot;
    case 'C':
    case 'c':
        return Cannon;
    case 'P':
    case 'p':
    case 'S':
    case 's':
        return Soldier;
    default:
        return std::nullopt;
    }
}

bool IsDigit1to9(char c) {
    return c >= '1' && c <= '9';
}

std::optional<int> WxfAction(char c) {
    if (c == '.' || c == '=') return 0;
    if (c == '+') return 1;
    if (c == '-') return 2;
    return std::nullopt;
}

bool IsFileLetter(char c) {
    return (c >= 'a' && c <= 'i') || (c >= 'A' && c <= 'I');
}

bool IsRankDigit(char c) {
    return c >= '0' && c <= '9';
}

// "h2e2", "H2-E2".
std::optional<BoardMove> ParseIccs(std::string_view t) {
    if (t.size() != 4 && !(t.size() == 5 && t[2] == '-')) return std::nullopt;
    const std::string_view a = t.substr(0, 2);
    const std::string_view b = t.substr(t.size() - 2);
    if (!IsFileLetter(a[0]) || !IsRankDigit(a[1]) || !IsFileLetter(b[0]) || !IsRankDigit(b[1]))
        return std::nullopt;
    const auto lower = [](std::string_view s) {
        std::string out(s);
        if (out[0] <= 'I') out[0] = static_cast<char>(out[0] - 'A' + 'a');
        return out;
    };
    return MoveBetween(ParseSquareName(lower(a)), ParseSquareName(lower(b)));
}

std::optional<Written> ParseWxf(std::string_view t) {
    if (t.size() != 4) return std::nullopt;
    const auto action = WxfAction(t[2]);
    if (!action || !IsDigit1to9(t[3])) return std::nullopt;
    Written w;
    w.Action = *action;
    w.Number = t[3] - '0';
    const char a = t[0], b = t[1];
    if (const auto kind = KindOfWxfLetter(a)) {
        w.Kind = *kind;
        if (IsDigit1to9(b))
            w.File = b - '0';
        else if (b == '+')
            w.Where = Place::WxfPlus;
        else if (b == '-')
            w.Where = Place::WxfMinus;
        else
            return std::nullopt;
    } else if (IsDigit1to9(a)) {
        w.Kind = Soldier;
        w.File = a - '0';
        if (b == '+')
            w.Where = Place::WxfPlus;
        else if (b == '-')
            w.Where = Place::WxfMinus;
        else if (b != a)
            return std::nullopt;
    } else if ((a == '+' || a == '-') && KindOfWxfLetter(b)) {
        // "+R.3": the marker before the letter, as some files write it.
        w.Kind = *KindOfWxfLetter(b);
        w.Where = a == '+' ? Place::WxfPlus : Place::WxfMinus;
    } else if ((a == '+' || a == '-') && a == b) {
        w.Kind = Soldier;
        w.Where = a == '+' ? Place::Foremost : Place::Rearmost;
    } else {
        return std::nullopt;
    }
    return w;
}

std::optional<Written> ParseChinese(std::string_view t) {
    const auto g = SplitGlyphs(t);
    if (g.size() != 4) return std::nullopt;
    Written w;
    const auto action = ActionOfGlyph(g[2]);
    const auto number = NumberOfGlyph(g[3]);
    if (!action || !number) return std::nullopt;
    w.Action = *action;
    w.Number = *number;
    const auto placeWord = [&](std::string_view glyph) -> bool {
        if (const auto p = PlaceOfGlyph(glyph)) {
            w.Where = *p == FilePlace::Front  ? Place::Front
                      : *p == FilePlace::Rear ? Place::Rear
                                              : Place::Middle;
            return true;
        }
        bool chinese = false;
        const auto n = NumberOfGlyph(glyph, &chinese);
        if (!n || !chinese || *n > 5) return false;
        w.Where = Place::Nth;
        w.Nth = *n;
        return true;
    };
    if (const auto kind = KindOfGlyph(g[0])) {
        // 车二进一, or the older 车前进一.
        w.Kind = *kind;
        if (const auto file = NumberOfGlyph(g[1]))
            w.File = *file;
        else if (!PlaceOfGlyph(g[1]) || !placeWord(g[1]))
            return std::nullopt;
    } else if (placeWord(g[0])) {
        if (const auto named = KindOfGlyph(g[1]))
            w.Kind = *named; // 前车进一, 二兵平四
        else if (const auto file = NumberOfGlyph(g[1])) {
            w.Kind = Soldier; // 前七进一: pawns doubled on two files
            w.File = *file;
        } else {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    return w;
}

// Drops annotations and check marks written after a move.
std::string_view Bare(std::string_view t) {
    while (!t.empty() && (t.back() == '!' || t.back() == '?' || t.back() == '#'))
        t.remove_suffix(1);
    return t;
}

std::string_view SideName(i16 side) {
    return side == Red ? "Red" : "Black";
}

} // namespace

std::optional<Notation> NotationNamed(std::string_view name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "chinese" || lower == "chn" || lower == "zh") return Notation::Chinese;
    if (lower == "iccs") return Notation::Iccs;
    if (lower == "wxf") return Notation::Wxf;
    return std::nullopt;
}

std::string_view NotationName(Notation notation) {
    switch (notation) {
    case Notation::Iccs:
        return "ICCS";
    case Notation::Wxf:
        return "WXF";
    default:
        return "Chinese";
    }
}

std::string WriteMove(const Position& board, int from, int to, Notation notation) {
    if (!IsSquare(from) || !IsSquare(to) || from == to) return {};
    const i16 kind = board.BoardKind[from];
    const i16 side = board.BoardColor[from];
    if (kind < Soldier || kind > King || (side != Red && side != Black)) return {};
    switch (notation) {
    case Notation::Iccs: {
        std::string text = SquareName(from) + "-" + SquareName(to);
        for (char& c : text)
            if (c >= 'a' && c <= 'i') c = static_cast<char>(c - 'a' + 'A');
        return text;
    }
    case Notation::Wxf:
        return WxfMove(board, from, to);
    default:
        return ChineseMove(board, from, to);
    }
}

std::optional<Notation> NotationOfMove(std::string_view text) {
    text = Bare(text);
    if (ParseIccs(text)) return Notation::Iccs;
    std::string_view wxf = text;
    while (wxf.size() > 4 && (wxf.back() == '+')) wxf.remove_suffix(1);
    if (ParseWxf(wxf)) return Notation::Wxf;
    std::string_view chinese = text;
    while (!chinese.empty() && chinese.back() == '+') chinese.remove_suffix(1);
    if (ParseChinese(chinese)) return Notation::Chinese;
    return std::nullopt;
}

Result<BoardMove> ReadMove(Game& game, std::string_view text, i16 side) {
    using R = Result<BoardMove>;
    const std::string quoted = "\"" + std::string(text) + "\"";
    text = Bare(text);
    if (side != Red && side != Black) return R::Failure(quoted + ": no side to move");
    game.FindKings();
    if (const auto iccs = ParseIccs(text)) {
        if (game.IsEmpty(iccs->From) || game.BoardColor[iccs->From] != side)
            return R::Failure(quoted + ": no " + std::string(SideName(side)) + " piece on " +
                              SquareName(iccs->From));
        if (!game.IsLegalMove(iccs->From, iccs->To, side))
            return R::Failure(quoted + ": an illegal move");
        return *iccs;
    }
    std::string_view trimmed = text;
    while (trimmed.size() > 4 && trimmed.back() == '+') trimmed.remove_suffix(1);
    std::optional<Written> w = ParseWxf(trimmed);
    if (!w) {
        trimmed = text;
        while (!trimmed.empty() && trimmed.back() == '+') trimmed.remove_suffix(1);
        w = ParseChinese(trimmed);
    }
    if (!w) return R::Failure(quoted + ": not a move in Chinese, ICCS or WXF notation");

    struct Match {
        int From, To;
        Standing S;
    };
    std::vector<Match> fits;
    bool someShape = false; // a piece of the description stands there
    for (int square = 0; square < SquareCount; ++square) {
        const i16 kind = game.BoardKind[square];
        if (game.BoardColor[square] != side || kind < Soldier || kind > King) continue;
        if (w->Kind && *w->Kind != kind) continue;
        const Standing s = StandingOf(game, square);
        if (w->File != 0 && s.File != w->File) continue;
        if (!PlaceFits(*w, s)) continue;
        someShape = true;
        const int to = TargetOf(*w, kind, side, square);
        if (to < 0 || !game.IsLegalMove(square, to, side)) continue;
        fits.push_back({square, to, s});
    }
    if (fits.size() > 1) {
        // A bare file with three or five pawns on it names the middle one.
        std::vector<Match> middle;
        for (const Match& m : fits)
            if (m.S.Count >= 3 && m.S.Count % 2 == 1 && m.S.Index == m.S.Count / 2)
                middle.push_back(m);
        if (w->Where == Place::Any && middle.size() == 1) fits = middle;
    }
    if (fits.size() == 1) return MoveBetween(fits[0].From, fits[0].To);
    if (fits.size() > 1)
        return R::Failure(quoted + ": names more than one move of " + std::string(SideName(side)));
    if (!someShape)
        return R::Failure(quoted + ": " + std::string(SideName(side)) + " has no such piece");
    return R::Failure(quoted + ": an illegal move for " + std::string(SideName(side)));
}

std::string ShownMove(const Position& board, int from, int to, Notation notation) {
    if (notation == Notation::Chinese) return DescribeMove(board, from, to);
    if (board.BottomSide() != Black) return WriteMove(board, from, to, notation);
    Position upright = board;
    upright.RotateBoard();
    upright.FindKings();
    return WriteMove(upright, SquareCount - 1 - from, SquareCount - 1 - to, notation);
}

} // namespace xq
