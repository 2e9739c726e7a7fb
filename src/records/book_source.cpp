/*
 * Compiles a text of hand-written book entries into the character records that ReadBookTree reads.
 * CompileBookSource gathers the lines of one entry into a RawRecord and passes it to CompileRecord
 * at "end". There the position is set up, RecordCompiler plays the written moves and turns each
 * into a code, and LayOutBookRecord flattens the resulting tree behind the 90 board characters.
 * The finished record is then read back and compared with the tree it came from. The first error
 * stops the whole compilation and is reported with the source name and a line number.
 */
#include "records/book_source.h"

#include "game/fen.h"
#include "records/book_record.h"
#include "records/book_store.h"
#include "records/move_code.h"
#include "records/notation_text.h"
#include "records/record_file.h"
#include "text/codec.h"

#include <cstdio>
#include <map>
#include <memory>

namespace xq {

namespace {

constexpr int MaxMarkers = 1000; // three digits

struct Numeral {
    int Value;
    i16 Side;
};

// Chinese numerals are Red's, digits (ASCII or full-width) Black's.
std::optional<Numeral> ReadNumeral(std::string_view glyph) {
    bool chinese = false;
    const auto n = NumberOfGlyph(glyph, &chinese);
    if (!n) return std::nullopt;
    return Numeral{*n, chinese ? Red : Black};
}

char Cased(char upper, i16 side) {
    return side == Red ? upper : static_cast<char>(upper - 'A' + 'a');
}

// Neither Q nor H is used for a piece, so a code that begins with one of them can only carry a
// front/rear marker. '\0' stands for a kind without a letter, which EncodeMove refuses.
char LetterOfKind(i16 kind) {
    switch (kind) {
    case Chariot:
        return 'C';
    case Horse:
        return 'M';
    case Cannon:
        return 'P';
    case Elephant:
        return 'X';
    case Advisor:
        return 'S';
    case King:
        return 'J';
    case Soldier:
        return 'B';
    default:
        return '\0';
    }
}

// The sides count columns in opposite directions: column 0 is 9 for Red and 1 for Black, column 8
// is 1 for Red and 9 for Black.
int ColumnNumber(i16 side, int column) {
    return side == Red ? 9 - column : column + 1;
}

int CountInColumn(const Position& board, int column, i16 kind, i16 side) {
    int n = 0;
    for (int row = 0; row < Rows; ++row) {
        const int s = SquareAt(row, column);
        if (board.BoardKind[s] == kind && board.BoardColor[s] == side) ++n;
    }
    return n;
}

// Accepts "12." and "3...", but neither a bare "12" nor "1.h2e2": a move number must be set apart
// from its move by white space.
bool IsMoveNumber(std::string_view token) {
    std::size_t i = 0;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
    if (i == 0 || i == token.size()) return false;
    for (; i < token.size(); ++i)
        if (token[i] != '.') return false;
    return true;
}

// "h2e2" or "h2-e2".
bool ReadIccs(std::string_view token, int& from, int& to) {
    // The out parameters may be overwritten even when the answer is false, so a caller must not
    // rely on them then.
    std::string plain(token);
    if (plain.size() == 5 && plain[2] == '-') plain.erase(2, 1);
    if (plain.size() != 4) return false;
    from = ParseSquareName(plain.substr(0, 2));
    to = ParseSquareName(plain.substr(2, 2));
    return from >= 0 && to >= 0;
}

using SourceLine = CodeLine;
using SourceNode = CodeNode;

std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> out;
    std::string current;
    const auto flush = [&] {
        if (!current.empty()) out.push_back(std::move(current));
        // A moved-from string has no guaranteed content; clearing it makes sure the next token
        // starts empty.
        current.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            flush();
        } else if (c == '(' || c == ')') {
            // A parenthesis is a token of its own even without spaces around it: "(h2e2)" gives
            // three tokens.
            flush();
            out.emplace_back(1, c);
        } else {
            current += c;
        }
    }
    flush();
    return out;
}

// A recursive parser over the token list. Next is shared by all nesting levels, so a nested
// ParseLine carries on where the outer one stopped and the outer one resumes behind it. Failures
// return at once through every level, which leaves the message of the first one in Why.
class RecordCompiler {
  public:
    explicit RecordCompiler(std::vector<std::string> tokens) : Toks(std::move(tokens)) {}

    // Parses the whole move text from the position in game.
    bool Parse(Game& game, i16 side, SourceLine& main) {
        if (!ParseLine(game, side, main, false)) return false;
        if (Next < Toks.size()) return Fail("unmatched \")\"");
        return true;
    }

    const std::string& Error() const { return Why; }

  private:
    bool Fail(std::string why) {
        Why = std::move(why);
        return false;
    }

    // Plays the line's moves on game and appends them to line. A nested line stops with Next still
    // on its ")", and the caller steps over it; the main line ends where the tokens do.
    bool ParseLine(Game& game, i16 side, SourceLine& line, bool nested) {
        // An alternative replaces the last move, so it must start from the board before that move.
        // Several alternatives in a row all start from this same board, since each plays on its
        // own copy. It is null until the first move, which is why "(" is refused while the line
        // has no nodes.
        std::unique_ptr<Game> before; // the position before the line's last move
        i16 sideBefore = side;
        while (Next < Toks.size()) {
            const std::string& token = Toks[Next];
            if (token == ")") {
                if (!nested) return Fail("unmatched \")\"");
                return true;
            }
            if (token == "(") {
                if (line.Nodes.empty())
                    return Fail("an alternative must follow the move it replaces");
                ++Next;
                SourceLine alternative;
                auto from = std::make_unique<Game>(*before);
                if (!ParseLine(*from, sideBefore, alternative, true)) return false;
                if (Next >= Toks.size()) return Fail("missing \")\"");
                ++Next;
                SourceNode& replaced = line.Nodes.back();
                // Has to come before the comparisons below, which read the first node of the new
                // alternative and of those already stored.
                if (alternative.Nodes.empty()) return Fail("an empty alternative");
                if (alternative.Nodes.front().Code == replaced.Code)
                    return Fail("an alternative repeats the move it replaces (" + replaced.Code +
                                ")");
                for (const SourceLine& other : replaced.Alternatives)
                    if (other.Nodes.front().Code == alternative.Nodes.front().Code)
                        return Fail("two alternatives begin with the same move (" + replaced.Code +
                                    ")");
                // Each alternative becomes one marker, and ExamineCursor accepts at most 19 in a
                // run. With 18 stored another still fits (18 + 1 < 20); with 19 it is refused.
                if (replaced.Alternatives.size() + 1 >= MaxBranchChoices)
                    return Fail("more than 19 alternatives to one move");
                replaced.Alternatives.push_back(std::move(alternative));
                continue;
            }
            ++Next;
            if (IsMoveNumber(token)) continue;
            int from = 0, to = 0;
            std::string code;
            if (!Resolve(game, token, side, code, from, to)) return false;
            before = std::make_unique<Game>(game);
            // Taken after Resolve, which replaces NoSide with the side that really moved. An
            // alternative to the first move is thereby bound to the same side as the move it
            // replaces.
            sideBefore = side;
            game.PushHistory(from, to, -1);
            game.MovePiece(from, to);
            // Swaps the sides by arithmetic, which relies on Red and Black being 0 and 1 in some
            // order.
            side = static_cast<i16>(1 - side);
            line.Nodes.push_back({code, {}});
        }
        if (nested) return Fail("missing \")\"");
        return true;
    }

    // The code, from and to of one written move; side is the side to move
    // (NoSide before the first move, which then decides it).
    bool Resolve(Game& game, const std::string& token, i16& side, std::string& code, int& from,
                 int& to) {
        // Coordinates are tried first, then Chinese notation. Both ways end with the same results:
        // a code, two squares and a move found legal on the board before it is played. A token of
        // the wrong side is refused, except that with NoSide the first move settles whose turn it
        // is.
        if (ReadIccs(token, from, to)) {
            if (game.IsEmpty(from)) return Fail(token + ": no piece on " + token.substr(0, 2));
            const i16 mover = game.BoardColor[from];
            if (side != NoSide && mover != side) return Fail(token + ": not that side's turn");
            side = mover;
            if (!game.IsLegalMove(from, to, side)) return Fail(token + ": illegal move");
            // The code depends on which pieces stand in the column, so it must be made before the
            // caller moves the piece.
            auto encoded = EncodeMove(game, from, to);
            if (!encoded) return Fail(token + ": no code names this move");
            code = *encoded;
            return true;
        }
        auto chinese = ChineseToCode(token);
        if (!chinese) return Fail(token + ": not a move");
        code = *chinese;
        const i16 mover = CodeSide(code);
        if (side != NoSide && mover != side) return Fail(token + ": not that side's turn");
        side = mover;
        MoveSquares squares;
        std::string text;
        if (!DecodeMove(game, code, squares, text)) return Fail(token + ": no such piece or move");
        from = squares.From();
        to = squares.To();
        if (!game.IsLegalMove(from, to, side)) return Fail(token + ": illegal move");
        const bool frontRear = code[0] == 'Q' || code[0] == 'q' || code[0] == 'H' || code[0] == 'h';
        // Front and rear only have a meaning when the mover's column holds at least two pieces of
        // its kind and side.
        if (frontRear && CountInColumn(game, ColumnOf(from), game.BoardKind[from], side) < 2)
            return Fail(token + ": no two such pieces stand in one column");
        return true;
    }

    std::vector<std::string> Toks;
    std::size_t Next = 0;
    std::string Why;
};

} // namespace

// Appends to record, which must already hold the position. Lines are written breadth first: the
// main line up to its "END.", then the queued alternatives in the order of their numbers. If A has
// the alternative B D, and D has the alternative C, the result is T000 A END. V000 B T001 D END.
// V001 C END. On failure the record is left half written.
bool LayOutBookRecord(const SourceLine& main, std::string& record, std::string& why) {
    struct Pending {
        int Number;
        const SourceLine* Line;
    };
    // The entries point into the caller's tree, which is not changed here, so they stay valid
    // while the queue grows.
    std::vector<Pending> queue;
    int markers = 0;
    const auto emitLine = [&](const SourceLine& line) {
        for (const SourceNode& node : line.Nodes) {
            for (const SourceLine& alternative : node.Alternatives) {
                // Numbers run from 0 to 999. One more would give "T1000", five characters, and
                // shift every token behind it out of step.
                if (markers >= MaxMarkers) return false;
                char marker[16];
                std::snprintf(marker, sizeof marker, "T%03d", markers);
                record += marker;
                // The number is raised only after the marker is written, so T and its later V
                // carry the same one.
                queue.push_back({markers++, &alternative});
            }
            record += node.Code;
        }
        record += RecordEnd;
        return true;
    };
    if (!emitLine(main)) {
        why = "more than 1000 alternatives";
        return false;
    }
    // Goes by index because emitLine adds the alternatives of the line being written to this same
    // queue, which may move its storage.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        char marker[16];
        std::snprintf(marker, sizeof marker, "V%03d", queue[i].Number);
        record += marker;
        if (!emitLine(*queue[i].Line)) {
            why = "more than 1000 alternatives";
            return false;
        }
    }
    return true;
}

namespace {

// Compares codes, the number and order of alternatives, and the length of each line. A line that
// did not reach its "END." never matches, so a reading fault at any depth shows up here.
bool SameTree(const SourceLine& source, const BookLine& read) {
    if (!read.Ended || source.Nodes.size() != read.Nodes.size()) return false;
    for (std::size_t i = 0; i < source.Nodes.size(); ++i) {
        const SourceNode& a = source.Nodes[i];
        const BookNode& b = read.Nodes[i];
        if (a.Code != b.Move.Code || a.Alternatives.size() != b.Alternatives.size()) return false;
        for (std::size_t j = 0; j < a.Alternatives.size(); ++j)
            if (!SameTree(a.Alternatives[j], b.Alternatives[j])) return false;
    }
    return true;
}

bool InSomeBook(i32 id) {
    for (const Book& book : BookTable())
        if (id >= book.FirstId && id <= book.LastId) return true;
    return false;
}

// One entry as written, before any check except that of its id. The two Uses flags record that a
// "fen" or "board" line occurred, even if nothing followed the word.
struct RawRecord {
    int Line = 0;
    i32 Id = 0;
    std::string Title;
    std::string Fen;
    std::string Board;
    bool UsesFen = false;
    bool UsesBoard = false;
    std::string Moves;
};

Result<CompiledBookRecord> CompileRecord(const RawRecord& raw, const std::string& where) {
    using R = Result<CompiledBookRecord>;
    const auto fail = [&](const std::string& why) { return R::Failure(where + ": " + why); };
    if (!InSomeBook(raw.Id)) return fail("record id " + std::to_string(raw.Id) + " is in no book");
    // The length is counted in characters, not bytes, so a Chinese title may have 40 of them too.
    const auto glyphs = SplitGlyphs(raw.Title);
    if (glyphs.empty() || glyphs.size() > 40) return fail("a title has 1 to 40 characters");
    auto title = Convert(raw.Title, CodePage::Gbk, false);
    if (!title) return fail("the title cannot be written in GBK");

    auto game = std::make_unique<Game>();
    game->ClearBoard();
    i16 side = NoSide;
    std::string board;
    // Equal flags mean that both forms were given or neither was.
    if (raw.UsesFen == raw.UsesBoard) return fail("give the position once, as board or fen");
    if (raw.UsesFen) {
        auto fen = ParseFen(raw.Fen);
        if (!fen) return fail("bad FEN: " + fen.Error());
        static_cast<Position&>(*game) = fen->Board;
        // A FEN says who moves first. A board does not, so side stays NoSide there and the first
        // written move decides.
        side = fen->SideToMove;
        board = game->BoardToText();
    } else {
        if (raw.Board.size() != SquareCount) return fail("a board has 90 characters");
        for (char c : raw.Board) {
            i16 s = NoSide, k = Empty;
            if (!CharPiece(c, s, k)) return fail(std::string("bad board character ") + c);
        }
        board = raw.Board;
        game->TextToBoard(board);
    }
    game->CountPieces();
    // Looks at what actually stands on the stored king square, so a king of the wrong colour in
    // either half is refused as well.
    const auto kingOf = [&](int half, i16 wanted) {
        const int s = game->KingSquare[static_cast<std::size_t>(half)];
        return game->BoardKind[s] == King && game->BoardColor[s] == wanted;
    };
    if (!kingOf(0, Black) || !kingOf(1, Red))
        return fail("the position needs Black's king at the top and Red's at the bottom");

    RecordCompiler compiler(Tokens(raw.Moves));
    SourceLine main;
    if (!compiler.Parse(*game, side, main)) return fail(compiler.Error());

    CompiledBookRecord out;
    out.Id = raw.Id;
    out.TitleUtf8 = raw.Title;
    out.Title = *title;
    out.SourceLine = raw.Line;
    // The board text was saved before the moves were parsed. Parsing has played them, so game no
    // longer shows the start position.
    out.Record = board;
    std::string why;
    if (!LayOutBookRecord(main, out.Record, why)) return fail(why);
    // The limit covers the position and all variations together, not just the main line.
    if (out.Record.size() > BookRecordLimit)
        return fail("the record has " + std::to_string(out.Record.size()) +
                    " characters, more than 2999");
    // Compares what a reader of the record will see with what was written. This also refuses an
    // alternative to the first move of another alternative: it would be laid out as "V000T001",
    // and ExamineCursor wants a move right behind a V marker. Such a move has to be given as a
    // further alternative to the replaced move.
    auto tree = ReadBookTree(out.Record);
    if (!tree || !SameTree(main, tree->Main))
        return fail("the compiled record does not read back as written");
    return out;
}

std::string_view Trim(std::string_view s) {
    // '\r' counts as blank so that source files with CRLF line ends read the same.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// "word rest": the first word and what follows it.
std::pair<std::string_view, std::string_view> Split(std::string_view line) {
    const auto space = line.find_first_of(" \t");
    if (space == std::string_view::npos) return {line, {}};
    return {line.substr(0, space), Trim(line.substr(space))};
}

} // namespace

// Translates the four characters by themselves, without a board: either piece, column, action,
// number or front/rear, piece, action, number. Whether such a piece and move exist is settled only
// when Resolve decodes the code.
std::optional<std::string> ChineseToCode(std::string_view utf8) {
    const auto g = SplitGlyphs(utf8);
    if (g.size() != 4) return std::nullopt;
    const auto action = ActionOfGlyph(g[2]);
    const auto target = ReadNumeral(g[3]);
    if (!action || !target) return std::nullopt;
    // The side comes from the last numeral, the only one present in both forms.
    const i16 side = target->Side;
    std::string code;
    // A "middle" place is not taken as a marker; it goes to the other branch, where its first
    // character has to name a piece.
    if (const auto place = PlaceOfGlyph(g[0]); place && *place != FilePlace::Middle) {
        const auto kind = KindOfGlyph(g[1]);
        if (!kind || (*kind != Chariot && *kind != Cannon && *kind != Horse && *kind != Soldier))
            return std::nullopt;
        code += Cased(*place == FilePlace::Front ? 'Q' : 'H', side);
        code += Cased(LetterOfKind(*kind), side);
    } else {
        const auto kind = KindOfGlyph(g[0]);
        const auto column = ReadNumeral(g[1]);
        // Both numerals must be of one script; a Chinese column with a digit target would belong
        // to neither side.
        if (!kind || !column || column->Side != side) return std::nullopt;
        code += Cased(LetterOfKind(*kind), side);
        code += static_cast<char>('0' + column->Value);
    }
    code += static_cast<char>('0' + *action);
    code += static_cast<char>('0' + target->Value);
    return code;
}

// Builds the possible codes for a move and returns the first that DecodeMove turns back into
// exactly these two squares. A Red cannon going from column 7 to column 4 within its row, alone of
// its kind in the column, becomes "P205": columns 2 and 5, action 0 for sideways.
std::optional<std::string> EncodeMove(Game& game, int from, int to) {
    if (!IsSquare(from) || !IsSquare(to) || from == to || game.IsEmpty(from)) return std::nullopt;
    const i16 kind = game.BoardKind[from];
    const i16 side = game.BoardColor[from];
    const char letter = LetterOfKind(kind);
    if (letter == '\0' || (side != Red && side != Black)) return std::nullopt;
    const int fr = RowOf(from), fc = ColumnOf(from), tr = RowOf(to), tc = ColumnOf(to);
    // Rows count downwards from Black's end, so Red advances towards lower rows.
    const bool forward = side == Red ? tr < fr : tr > fr;
    char action = '0';
    int number = ColumnNumber(side, tc);
    if (fr != tr) {
        action = forward ? '1' : '2';
        const bool straight = kind == Chariot || kind == Cannon || kind == King || kind == Soldier;
        // Moves along a column give the number of rows instead of the target column: a Red chariot
        // from row 9 to row 5 in column 0 is "C914". Horses, elephants and advisors change column
        // as well and keep the target column.
        if (straight) number = kind == King ? 1 : std::abs(fr - tr);
    }
    std::vector<std::string> candidates;
    const bool pairable = kind == Chariot || kind == Horse || kind == Cannon || kind == Soldier;
    // Front and rear are tried before the plain column form, which does not tell two like pieces
    // in one column apart.
    if (pairable && CountInColumn(game, fc, kind, side) >= 2) {
        for (char marker : {'Q', 'H'})
            candidates.push_back({Cased(marker, side), Cased(letter, side), action,
                                  static_cast<char>('0' + number)});
    }
    candidates.push_back({Cased(letter, side), static_cast<char>('0' + ColumnNumber(side, fc)),
                          action, static_cast<char>('0' + number)});
    for (const std::string& code : candidates) {
        MoveSquares squares;
        std::string text;
        // With three or more soldiers in a column, front and rear may both name another one.
        // Comparing the squares prevents a code for the wrong piece; if none fits, there is no
        // code.
        if (DecodeMove(game, code, squares, text) && squares.From() == from && squares.To() == to)
            return code;
    }
    return std::nullopt;
}

// Works line by line, with raw holding the entry between "record" and "end". Outside an entry only
// a "record" line is accepted. A source without entries gives an empty list, not a failure.
Result<std::vector<CompiledBookRecord>> CompileBookSource(std::string_view source,
                                                          std::string_view name) {
    using R = Result<std::vector<CompiledBookRecord>>;
    std::vector<CompiledBookRecord> out;
    std::optional<RawRecord> raw;
    bool inBoard = false;
    int lineNumber = 0;
    const auto where = [&](int line) { return std::string(name) + ":" + std::to_string(line); };
    while (!source.empty()) {
        const auto eol = source.find('\n');
        std::string_view line = source.substr(0, eol);
        source.remove_prefix(eol == std::string_view::npos ? source.size() : eol + 1);
        ++lineNumber;
        // A '#' starts a comment anywhere in a line, so titles, boards and FENs cannot contain
        // one.
        if (const auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        const auto [word, rest] = Split(line);
        if (!raw) {
            if (word != "record") return R::Failure(where(lineNumber) + ": expected \"record\"");
            const auto [id, title] = Split(rest);
            RawRecord r;
            r.Line = lineNumber;
            try {
                std::size_t used = 0;
                r.Id = std::stoi(std::string(id), &used);
                // stoi stops quietly at the first character that is no digit: for "12a" it reads
                // 12 and uses two of three characters. Throwing here sends that case to the same
                // message as an empty or too large id.
                if (used != id.size()) throw 0;
            } catch (...) {
                return R::Failure(where(lineNumber) + ": a record id is a number");
            }
            r.Title = std::string(title);
            raw = r;
            continue;
        }
        // Tested before the board lines, so "end" closes the entry even when the board is still
        // short; CompileRecord then reports its length.
        if (word == "end" && rest.empty()) {
            auto compiled = CompileRecord(*raw, where(raw->Line));
            if (!compiled) return R::Failure(compiled.Error());
            for (const CompiledBookRecord& earlier : out)
                if (earlier.Id == compiled->Id)
                    return R::Failure(where(raw->Line) + ": record " + std::to_string(raw->Id) +
                                      " is given twice");
            out.push_back(std::move(*compiled));
            raw.reset();
            inBoard = false;
            continue;
        }
        // A board may be spread over several lines. Until 90 cells are collected, each further
        // line counts as cells whatever its first word. A line is taken whole, so one that runs
        // past 90 makes the length check in CompileRecord fail.
        if (word == "board" || (inBoard && raw->Board.size() < SquareCount)) {
            const std::string_view cells = word == "board" ? rest : line;
            raw->UsesBoard = true;
            inBoard = true;
            for (char c : cells)
                if (c != ' ' && c != '\t') raw->Board += c;
            continue;
        }
        inBoard = false;
        if (word == "fen") {
            raw->UsesFen = true;
            raw->Fen = std::string(rest);
            continue;
        }
        raw->Moves += line;
        // The line break keeps the last move of this line apart from the first of the next when
        // the text is cut into tokens.
        raw->Moves += '\n';
    }
    if (raw) return R::Failure(where(raw->Line) + ": record without \"end\"");
    return out;
}

} // namespace xq
