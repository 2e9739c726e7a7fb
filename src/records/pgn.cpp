/*
 * Reads PGN text into game records and writes records back as PGN. One reader walks the decoded
 * text character by character, tracking line and column for its fault messages; it either plays
 * each move on a board to check it, or only lists the tags and extent of each game. A listing
 * keeps the decoded text, so that a single game can be read in full later from its offsets. The
 * first fault stops the reader, and what was read up to there is still returned. Writing goes
 * through a list of tokens, which are then wrapped into lines.
 */
#include "records/pgn.h"

#include "game/fen.h"
#include "records/notation_text.h"
#include "records/record_text.h"

#include <cctype>
#include <memory>

namespace xq {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsResult(std::string_view t) {
    return t == "1-0" || t == "0-1" || t == "1/2-1/2" || t == "*";
}

// NAG of an annotation mark, 0 when it is none.
int NagOfMark(std::string_view mark) {
    if (mark == "!") return 1;
    if (mark == "?") return 2;
    if (mark == "!!") return 3;
    if (mark == "??") return 4;
    if (mark == "!?") return 5;
    if (mark == "?!") return 6;
    return 0;
}

// Successive comments on the same move are joined by a space; one that is empty after
// RecordComment adds nothing, not even the space.
void AddComment(std::string& to, std::string_view text) {
    const std::string t = RecordComment(text);
    if (t.empty()) return;
    if (!to.empty()) to += ' ';
    to += t;
}

// Where the reader stands in the line being read and its game.
struct Context {
    // Points into the current record, at its main line or at an entry of an Alternatives vector.
    // Only the innermost open line grows, so the vectors holding the outer lines are not
    // reallocated while a variation is open.
    RecordLine* Line;
    // The board after the last move read on this line, with the history that lets a variation take
    // that move back.
    std::unique_ptr<Game> Position;
    i16 Side;
};

// Good for one run of either List or Read, since both move their results out. The text is held as
// a view and must outlive the reader. A starting line and column other than 1 make faults in an
// excerpt point to its place in the whole text.
class PgnReader {
  public:
    explicit PgnReader(std::string_view text, int line = 1, int column = 1)
        : Text(text), Line(line), Column(column) {}

    // Lists the games by their tags and where they are, their moves skipped.
    PgnListing List() {
        // Read's loop is shared with the full reading; this flag makes it count variations instead
        // of building boards, and fill Listed instead of Out.Games.
        Listing = true;
        PgnGames read = Read();
        Listed.Fault = std::move(read.Fault);
        // A game ends where the next one begins, so the blank lines between two games belong to
        // the earlier one; the last runs to the end of the text.
        for (std::size_t i = 0; i < Listed.Games.size(); ++i)
            Listed.Games[i].End = i + 1 < Listed.Games.size() ? Listed.Games[i + 1].Begin : Text.size();
        return std::move(Listed);
    }

    PgnGames Read() {
        while (!Faulted) {
            SkipSpace();
            if (AtEnd()) break;
            const char c = Text[Pos];
            // A "%" in the first column makes the whole line a remark. Elsewhere it is ordinary
            // move text.
            if (c == '%' && Column == 1) {
                SkipLine();
                continue;
            }
            if (c == '[') {
                // Before any move text a "[" is one more tag of the current game. After it, the
                // "[" opens the next game, so a game without a result is closed here.
                if (Current && InMoves) {
                    if (InVariation()) {
                        Fault("expected \")\" to close a variation before the next game's tags",
                              true);
                        break;
                    }
                    FinishGame();
                }
                if (!Current) StartGame();
                ReadTag();
                continue;
            }
            // Move text without tags before it starts a game of its own.
            if (!Current) StartGame();
            if (!InMoves && !BeginMoves()) break;
            ReadMoveText();
        }
        if (!Faulted && Current) {
            if (InVariation())
                Fault("expected \")\" to close a variation before the end of the file", true);
            else
                FinishGame();
        }
        // Current is still set here only after a fault, as FinishGame clears it. The part read so
        // far is kept, but without the Result tag that FinishGame sets.
        if (Current) Keep();
        return std::move(Out);
    }

  private:
    bool AtEnd() const { return Pos >= Text.size(); }
    // A listing has no stack and counts open brackets. In a full reading the stack's first entry
    // is the main line, so a variation is open from the second entry on.
    bool InVariation() const { return Listing ? Depth > 0 : Stack.size() > 1; }

    // Columns count characters, not bytes: the continuation bytes of a UTF-8 character leave
    // Column alone, so 炮 moves it by one. The caller must have checked AtEnd first.
    void Advance() {
        const char c = Text[Pos++];
        if (c == '\n') {
            ++Line;
            Column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++Column;
        }
    }

    void SkipSpace() {
        while (!AtEnd() && IsSpace(Text[Pos])) Advance();
    }

    void SkipLine() {
        while (!AtEnd() && Text[Pos] != '\n') Advance();
    }

    // A line of 0 means the place where the reader now stands. Nothing is thrown: the flag ends
    // Read's loop once control returns to it, so callers return at once.
    void Fault(std::string what, bool inGame, int line = 0, int column = 0) {
        Out.Fault = PgnFault{line ? line : Line, line ? column : Column, std::move(what)};
        Out.FaultInGame = inGame;
        Faulted = true;
    }

    void StartGame() {
        if (Listing) {
            PgnHeading& h = Listed.Games.emplace_back();
            h.Begin = Pos;
            h.Line = Line;
            h.Column = Column;
        }
        Current = std::make_unique<GameRecord>();
        InMoves = false;
        // FenLine is 0 while the game has no FEN tag, which is why text left in Fen by an earlier
        // game does no harm.
        FenLine = FenColumn = 0;
        Stack.clear();
    }

    // The current game goes to the games read, or its tags to the listing.
    void Keep() {
        if (Listing) {
            Listed.Games.back().Tags = std::move(Current->Tags);
            Listed.Games.back().Result = std::move(Current->Result);
        } else {
            Out.Games.push_back(std::move(*Current));
        }
        Current.reset();
    }

    // A result in the move text wins over the tag; the tag counts only while the result is "*".
    // With the tag "1-0", moves ending in "*" give "1-0", but moves ending in "0-1" give "0-1".
    // The tag is then set to agree.
    void FinishGame() {
        if (Current->Result == "*" && IsResult(Current->Tag("Result")))
            Current->Result = Current->Tag("Result");
        Current->SetTag("Result", Current->Result);
        Keep();
        // The stack's Line pointers lead into the record that Keep has just given away, so they
        // must not be used again.
        Stack.clear();
        InMoves = false;
    }

    void ReadTag() {
        Advance(); // [
        SkipSpace();
        const std::size_t nameStart = Pos;
        while (!AtEnd() &&
               (std::isalnum(static_cast<unsigned char>(Text[Pos])) || Text[Pos] == '_'))
            Advance();
        const std::string name(Text.substr(nameStart, Pos - nameStart));
        if (name.empty()) return Fault("expected a tag name after \"[\"", false);
        SkipSpace();
        // Where the value's opening quote stands, kept so that a fault found later in a FEN can
        // point back to it.
        const int line = Line, column = Column;
        if (AtEnd() || Text[Pos] != '"')
            return Fault("expected the tag's value in quotes after " + name, false);
        Advance();
        std::string value;
        for (;;) {
            if (AtEnd() || Text[Pos] == '\n')
                return Fault("expected the closing quote of the " + name + " tag", false);
            const char c = Text[Pos];
            if (c == '"') break;
            if (c == '\\' && Pos + 1 < Text.size() &&
                (Text[Pos + 1] == '"' || Text[Pos + 1] == '\\')) {
                Advance();
                value += Text[Pos];
                Advance();
                continue;
            }
            value += c;
            Advance();
        }
        Advance(); // "
        // Taken before the spaces are skipped, so a missing "]" is reported right behind the
        // closing quote and not on some later line.
        const int afterLine = Line, afterColumn = Column;
        SkipSpace();
        if (AtEnd() || Text[Pos] != ']')
            return Fault("expected \"]\" to end the " + name + " tag", false, afterLine,
                         afterColumn);
        Advance();
        // Held back until the moves begin and not stored as a tag. The record carries the position
        // itself, from which WritePgn makes the FEN and SetUp tags anew.
        if (name == "FEN") {
            FenLine = line;
            FenColumn = column;
            Fen = value;
            return;
        }
        if (name == "SetUp") return;
        Current->SetTag(name, value);
    }

    // The start position from the tags, and the main line's context.
    bool BeginMoves() {
        InMoves = true;
        // A listing needs no board, so a bad FEN shows up only when the game is read in full.
        if (Listing) {
            Depth = 0;
            return true;
        }
        if (FenLine) {
            auto fen = ParseFen(Fen);
            if (!fen) {
                Fault("the FEN tag: " + fen.Error(), true, FenLine, FenColumn);
                return false;
            }
            Current->Start = fen->Board;
            Current->FirstSide = fen->SideToMove;
            FenLine = 0;
        }
        auto game = std::make_unique<Game>();
        // Only the Position part of the Game is overwritten. The history is then emptied and the
        // kings are found on the new board, before ReadMove and PushHistory work on it.
        static_cast<Position&>(*game) = Current->Start;
        game->ClearHistory();
        game->FindKings();
        Stack.clear();
        Stack.push_back({&Current->Main, std::move(game), Current->FirstSide});
        return true;
    }

    // "$" and its number of up to three digits, which ends the word it is in;
    // -1 after the fault of a "$" alone.
    int SkipNag(int line, int column) {
        Advance();
        int nag = 0;
        const std::size_t start = Pos;
        // Three digits at most keep the number below 1000, so it can't overflow. "$1234" gives
        // 123, and the "4" left over is passed over as a bare number.
        while (!AtEnd() && IsDigit(Text[Pos]) && Pos - start < 3) {
            nag = nag * 10 + (Text[Pos] - '0');
            Advance();
        }
        if (Pos > start) return nag;
        Fault("expected a number after \"$\"", true, line, column);
        return -1;
    }

    // The word at the reader: up to a space or a character of PGN's own.
    std::string_view TakeWord() {
        // Callers have dealt with every stopping character before they come here, so at least one
        // character is taken and Read's loop keeps moving.
        const std::size_t start = Pos;
        while (!AtEnd()) {
            const char d = Text[Pos];
            if (IsSpace(d) || d == '{' || d == '}' || d == '(' || d == ')' || d == '[' || d == ';')
                break;
            Advance();
        }
        return Text.substr(start, Pos - start);
    }

    // Move text passed over as a listing does: comments, variations and results
    // found as the reader finds them, the moves and their numbers not looked at.
    void SkipMoveText() {
        const int line = Line, column = Column;
        const char c = Text[Pos];
        // A comment is passed over whole, so brackets and results inside it are not counted.
        if (c == '{') {
            while (!AtEnd() && Text[Pos] != '}') Advance();
            if (AtEnd())
                return Fault("expected \"}\" to close the comment opened here", true, line, column);
            Advance();
            return;
        }
        if (c == ';') return SkipLine();
        if (c == '(' || c == ')') {
            Advance();
            if (c == ')' && Depth == 0)
                return Fault("\")\" without a variation to close", true, line, column);
            Depth += c == '(' ? 1 : -1;
            return;
        }
        if (c == '$') {
            SkipNag(line, column);
            return;
        }
        if (c == ']' || c == '}') return Fault(std::string("unexpected \"") + c + "\"", true);
        const std::string_view word = TakeWord();
        if (!IsResult(word)) return;
        if (Depth > 0)
            return Fault("expected \")\" to close a variation before the result", true, line,
                         column);
        Current->Result = std::string(word);
        FinishGame();
    }

    void ReadMoveText() {
        if (Listing) return SkipMoveText();
        // Kept before anything is consumed, so a fault points to the start of the item and not to
        // where its end was missed.
        const int line = Line, column = Column;
        Context& top = Stack.back();
        const char c = Text[Pos];
        if (c == '{') {
            Advance();
            const std::size_t start = Pos;
            while (!AtEnd() && Text[Pos] != '}') Advance();
            if (AtEnd())
                return Fault("expected \"}\" to close the comment opened here", true, line, column);
            const std::string_view comment = Text.substr(start, Pos - start);
            Advance();
            AttachComment(top, comment);
            return;
        }
        if (c == ';') {
            Advance();
            const std::size_t start = Pos;
            SkipLine();
            AttachComment(top, Text.substr(start, Pos - start));
            return;
        }
        if (c == '(') {
            Advance();
            if (top.Line->Moves.empty())
                return Fault("a variation must follow the move it replaces", true, line, column);
            // An alternative replaces the last move, so it starts from a copy of the board with
            // that move taken back, and the line it leaves goes on undisturbed. The kings are
            // found again because the move taken back may have been a king's.
            auto game = std::make_unique<Game>(*top.Position);
            game->PopHistory();
            game->FindKings();
            RecordLine& alternative = top.Line->Moves.back().Alternatives.emplace_back();
            // The side that made the replaced move is the other one: after Red's first move
            // top.Side is Black, and the alternative is Red's again. It is worked out before
            // push_back, which may move the stack and leave top dangling.
            const auto side = static_cast<i16>(1 - top.Side);
            Stack.push_back({&alternative, std::move(game), side});
            return;
        }
        if (c == ')') {
            Advance();
            if (Stack.size() < 2)
                return Fault("\")\" without a variation to close", true, line, column);
            // The enclosing line has gained no move since the "(", so its last move is the one
            // this variation belongs to, and the variation is the last of its alternatives.
            Stack.pop_back();
            // "( )" holds no move: nothing to keep, and nothing a written file could show.
            std::vector<RecordLine>& alternatives = Stack.back().Line->Moves.back().Alternatives;
            // A variation that holds a comment but no moves is kept.
            if (alternatives.back().Moves.empty() && alternatives.back().Comment.empty())
                alternatives.pop_back();
            return;
        }
        if (c == '$') {
            const int nag = SkipNag(line, column);
            // A NAG before the first move of a line has nothing to attach to and is dropped; -1
            // means SkipNag has already reported a fault.
            if (nag >= 0 && !top.Line->Moves.empty()) top.Line->Moves.back().Nags.push_back(nag);
            return;
        }
        if (c == ']' || c == '}') return Fault(std::string("unexpected \"") + c + "\"", true);
        Word(TakeWord(), line, column);
    }

    // A comment before the first move belongs to the line itself, a later one to the move it
    // follows.
    void AttachComment(Context& top, std::string_view comment) {
        if (top.Line->Moves.empty())
            AddComment(top.Line->Comment, comment);
        else
            AddComment(top.Line->Moves.back().Comment, comment);
    }

    void Word(std::string_view word, int line, int column) {
        Context& top = Stack.back();
        // Results are tested first because "1-0" and "1/2-1/2" start with digits, as move numbers
        // do.
        if (IsResult(word)) {
            if (Stack.size() > 1)
                return Fault("expected \")\" to close a variation before the result", true, line,
                             column);
            Current->Result = std::string(word);
            FinishGame();
            return;
        }
        // Move numbers: "12.", "12...", "12…", "1．", also joined to the move.
        std::size_t skip = 0;
        while (skip < word.size() && IsDigit(word[skip])) ++skip;
        std::size_t dots = skip;
        for (;;) {
            if (dots < word.size() && word[dots] == '.') {
                ++dots;
            } else if (word.substr(dots, 3) == "…" || word.substr(dots, 3) == "．") {
                // Both of these characters take three bytes in UTF-8.
                dots += 3;
            } else {
                break;
            }
        }
        if (dots > skip) {
            // In "12.C2.5" the number takes three characters, so a fault in the move is reported
            // three columns further on. Counting glyphs makes "12…" three columns as well, though
            // it is five bytes.
            column += static_cast<int>(SplitGlyphs(word.substr(0, dots)).size());
            word.remove_prefix(dots);
        } else if (skip == word.size()) {
            return; // a bare number
        }
        // Nothing is left when the number stood apart from its move, as in "12. C2.5", or when the
        // word was only dots.
        if (word.empty()) return;
        // A mark standing alone, as in "C2.5 !?", goes to the move before it.
        if (const int nag = NagOfMark(word)) {
            if (!top.Line->Moves.empty()) top.Line->Moves.back().Nags.push_back(nag);
            return;
        }
        std::string_view move = word;
        // Marks joined to the move are split off: "C2.5!?" gives the move "C2.5" and NAG 5. A run
        // that NagOfMark doesn't know, such as "!!!", gives 0 and is dropped.
        std::size_t marks = move.size();
        while (marks > 0 && (move[marks - 1] == '!' || move[marks - 1] == '?')) --marks;
        const int nag = NagOfMark(move.substr(marks));
        move = move.substr(0, marks);
        auto squares = ReadMove(*top.Position, move, top.Side);
        if (!squares)
            return Fault("expected a move of " + std::string(top.Side == Red ? "Red" : "Black") +
                             ", got " + squares.Error(),
                         true, line, column);
        // The move goes into the history before the board changes, so that a later "(" can take it
        // back. A refusal is reported as too many moves, and the board and the record stay as they
        // were.
        if (!top.Position->PushHistory(squares->From, squares->To, -1))
            return Fault("too many moves in one game", true, line, column);
        top.Position->MovePiece(squares->From, squares->To);
        RecordMove& m = top.Line->Moves.emplace_back();
        m.From = squares->From;
        m.To = squares->To;
        if (nag) m.Nags.push_back(nag);
        top.Side = static_cast<i16>(1 - top.Side);
    }

    std::string_view Text;
    std::size_t Pos = 0;
    int Line = 1;
    int Column = 1;
    bool Faulted = false;
    PgnGames Out;
    std::unique_ptr<GameRecord> Current;
    bool InMoves = false;
    std::string Fen;
    int FenLine = 0, FenColumn = 0;
    std::vector<Context> Stack;
    // Listing only: the games found, and the variations open.
    bool Listing = false;
    PgnListing Listed;
    int Depth = 0;
};

// Display columns: CJK characters take two.
int Width(std::string_view s) {
    // A character of more than one byte counts as two columns, so "炮二平五" is 8 wide although it is
    // 12 bytes long.
    int w = 0;
    for (std::string_view g : SplitGlyphs(s)) w += g.size() > 1 ? 2 : 1;
    return w;
}

std::string Escaped(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        // Line breaks become spaces because ReadTag takes a line end inside the quotes as a fault.
        if (c == '\n' || c == '\r') c = ' ';
        out += c;
    }
    return out;
}

std::string CommentText(std::string_view comment) {
    std::string out = "{";
    // PGN has no escape inside a comment; a closing brace would end it early.
    for (std::string_view g : SplitGlyphs(comment)) out += g == "}" ? std::string_view("｝") : g;
    return out + "}";
}

// Collects move text as tokens without the spaces between them, so WritePgn alone decides where
// lines break. The brackets of a variation are joined to its first and last tokens and can't be
// parted from them.
struct MoveTextWriter {
    Notation Style;
    int FirstOffset; // 1 when Black moves first
    std::vector<std::string> Tokens;

    void Put(std::string token) { Tokens.push_back(std::move(token)); }

    // board is a copy, so each line plays its own moves without disturbing the line that called
    // it. ply counts the moves from the start of the game and gives the move number.
    void WriteLine(const RecordLine& line, Position board, int ply) {
        // Black's move shows its number only at the start of a line, or after a comment or a
        // variation has broken the flow.
        bool number = true;
        if (!line.Comment.empty()) Put(CommentText(line.Comment));
        for (const RecordMove& m : line.Moves) {
            // With Red first, plies 0 and 1 are both move 1. With Black first the offset makes ply
            // 0 "1..." and ply 1 already "2.", so that each number still starts with Red.
            const int n = (ply + FirstOffset) / 2 + 1;
            const bool red = board.BoardColor[m.From] == Red;
            if (red)
                Put(std::to_string(n) + ".");
            else if (number)
                Put(std::to_string(n) + "...");
            number = false;
            Put(WriteMove(board, m.From, m.To, Style));
            for (int nag : m.Nags) Put("$" + std::to_string(nag));
            if (!m.Comment.empty()) {
                Put(CommentText(m.Comment));
                number = true;
            }
            for (const RecordLine& alternative : m.Alternatives) {
                const std::size_t first = Tokens.size();
                // Called before the move is played on board, with the same ply, because an
                // alternative starts from the same position as the move it replaces.
                WriteLine(alternative, board, ply);
                // An alternative with neither moves nor a comment adds no token, and there is
                // nothing to put brackets around.
                if (Tokens.size() == first) continue;
                Tokens[first] = "(" + Tokens[first];
                Tokens.back() += ")";
                number = true;
            }
            board.MovePiece(m.From, m.To);
            ++ply;
        }
    }
};

} // namespace

std::string PgnFault::Message() const {
    return "line " + std::to_string(Line) + ", column " + std::to_string(Column) + ": " + What;
}

PgnGames ReadPgn(std::string_view bytes) {
    // The reader holds only a view of this text, so the text must live until Read returns.
    const DecodedText text = DecodeRecordText(bytes);
    PgnReader reader(text.Utf8);
    return reader.Read();
}

std::string PgnHeading::Tag(std::string_view name) const {
    // The first tag of that name counts. A missing tag and an empty one both give the empty text.
    for (const RecordTag& t : Tags)
        if (t.Name == name) return t.Value;
    return {};
}

PgnListing ListPgn(std::string_view bytes) {
    DecodedText text = DecodeRecordText(bytes);
    PgnReader reader(text.Utf8);
    PgnListing out = reader.List();
    // Moved only after the reader has finished with its view. The offsets in Games count bytes of
    // this text, not of the bytes passed in.
    out.Utf8 = std::move(text.Utf8);
    return out;
}

PgnGames ReadListedPgn(const PgnListing& listing, std::size_t game) {
    // An index past the end gives no games and no fault.
    if (game >= listing.Games.size()) return {};
    const PgnHeading& h = listing.Games[game];
    const std::string_view text = std::string_view(listing.Utf8).substr(h.Begin, h.End - h.Begin);
    // Starting from the heading's line and column makes a fault name its place in the whole text.
    PgnGames read = PgnReader(text, h.Line, h.Column).Read();
    // The text ends where the next game begins: whatever followed is not this game's.
    if (read.Games.size() > 1) read.Games.resize(1);
    return read;
}

std::string WritePgn(const GameRecord& record, Notation notation) {
    std::string out;
    const auto tag = [&](std::string_view name, std::string_view value) {
        out += "[" + std::string(name) + " \"" + Escaped(value) + "\"]\n";
    };
    const std::string game = record.Tag("Game");
    tag("Game", game.empty() ? "Chinese Chess" : game);
    static constexpr std::string_view Ordered[] = {"Event", "Site",    "Date",  "Round",
                                                   "Red",   "RedTeam", "Black", "BlackTeam"};
    static constexpr std::string_view After[] = {"Opening", "Variation", "ECCO"};
    // Names that have their own place, so that the last loop over the tags doesn't repeat them.
    // Result, FEN, SetUp and Format are written from the record and the notation chosen, and tags
    // of those names are passed over.
    const auto written = [&](std::string_view name) {
        if (name == "Game" || name == "Result" || name == "FEN" || name == "SetUp" ||
            name == "Format")
            return true;
        for (std::string_view n : Ordered)
            if (n == name) return true;
        for (std::string_view n : After)
            if (n == name) return true;
        return false;
    };
    for (std::string_view name : Ordered)
        for (const RecordTag& t : record.Tags)
            if (t.Name == name) tag(name, t.Value);
    tag("Result", record.Result);
    for (std::string_view name : After)
        for (const RecordTag& t : record.Tags)
            if (t.Name == name) tag(name, t.Value);
    for (const RecordTag& t : record.Tags)
        if (!written(t.Name)) tag(t.Name, t.Value);
    // A game from the usual start gets no position tags, and a reader then begins from the initial
    // board.
    if (!record.StartsFromInitial()) {
        tag("SetUp", "1");
        tag("FEN", WriteFen(record.Start, record.FirstSide));
    }
    tag("Format", NotationName(notation));
    out += '\n';

    MoveTextWriter writer{notation, record.FirstSide == Black ? 1 : 0, {}};
    writer.WriteLine(record.Main, record.Start, 0);
    writer.Put(record.Result);
    int column = 0;
    for (const std::string& token : writer.Tokens) {
        const int w = Width(token);
        // The 1 is the space before the token: after 72 columns a token of 7 still fits (80), one
        // of 8 starts a new line. A token wider than 80 is not split, and the test of column
        // avoids an empty line before it.
        if (column > 0 && column + 1 + w > 80) {
            out += '\n';
            column = 0;
        }
        if (column > 0) {
            out += ' ';
            ++column;
        }
        out += token;
        column += w;
    }
    // The blank line lets the text of several games be joined one after another.
    out += "\n\n";
    return out;
}

bool LooksLikePgn(std::string_view bytes) {
    // The start is enough to judge by, so a large file is not decoded as a whole.
    const DecodedText text = DecodeRecordText(bytes.substr(0, 4096));
    std::string_view t = text.Utf8;
    while (!t.empty() && IsSpace(t.front())) t.remove_prefix(1);
    if (t.empty()) return false;
    if (t.front() == '[') {
        std::size_t i = 1;
        while (i < t.size() && t[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i]))) ++i;
        // A tag needs a name and then a quote within four characters. Without a quote, find gives
        // npos, which fails the test, so other text in brackets such as "[section]" is turned
        // down.
        return i > start && t.substr(i).find('"') < 4;
    }
    // Bare move text: a move number or a move first.
    std::size_t end = 0;
    while (end < t.size() && !IsSpace(t[end])) ++end;
    std::string_view word = t.substr(0, end);
    std::size_t d = 0;
    while (d < word.size() && IsDigit(word[d])) ++d;
    // "1." or "1.C2.5" is enough; digits without a dot are left for NotationOfMove to judge.
    if (d > 0 && d < word.size() && word[d] == '.') return true;
    return NotationOfMove(word).has_value();
}

} // namespace xq
