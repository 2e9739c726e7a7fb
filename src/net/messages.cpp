/*
 * Turns typed network messages into framed bytes and received messages back into typed values. The
 * builders all end in Frame, and the overloads for the two variants only dispatch to the one for
 * the type they hold. On the way in, ParseMessage walks the keyword table of the receiver; the
 * first keyword that matches picks the payload parser and ends the search, and the game codes are
 * tried only when none matches. Terms and end notes travel as extra text behind parts of fixed
 * length. Nothing is kept between calls.
 */
#include "net/messages.h"

#include "game/position.h"
#include "game/types.h"
#include "net/protocol.h"

#include <cassert>
#include <span>
#include <utility>

namespace xq {
namespace {

// Closes the plies of a resume record: Build writes it and ParseResumeRequest stops at it.
constexpr std::string_view RecordEnd = "END.";

// Removes nothing from the payload itself: a MsgEnd inside it would make CutMessage end the
// message early, so callers strip free text before they pass it in.
std::string Frame(std::string_view keyword, std::string_view payload = {}) {
    std::string out;
    out.reserve(MsgHead.size() + keyword.size() + payload.size() + 1);
    out.append(MsgHead).append(keyword).append(payload);
    out.push_back(MsgEnd);
    return out;
}

char Flag(bool on) {
    return on ? '1' : '0';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The two digits go last because ParsePosition finds them from the end, which lets Text be longer
// than the board.
std::string PositionPayload(const WatcherPosition& m) {
    std::string out = StripControlBytes(m.Text);
    out.push_back(Flag(m.HostRed));
    out.push_back(Flag(m.HostToMove));
    return out;
}

// ---- Payload parsers ------------------------------------------------------

bool IsBoardText(std::string_view text) {
    // Only the first 90 characters are judged; callers deal with whatever follows. The side and
    // kind that CharPiece fills in are not used, just its verdict on the character.
    if (text.size() < SquareCount) return false;
    for (char c : text.substr(0, SquareCount)) {
        i16 side = NoSide;
        i16 kind = Empty;
        if (!CharPiece(c, side, kind)) return false;
    }
    return true;
}

std::optional<WatcherPosition> ParsePosition(std::string_view payload) {
    // The board text, anything, then the host's colour digit and turn digit.
    if (payload.size() < SquareCount + 2 || !IsBoardText(payload)) return std::nullopt;
    // Both digits are taken from the end, so a note or terms behind the board stay in Text. With
    // 90 squares, "OVER2-" and "10", Text keeps 96 characters, the host is red and is not to move.
    // A digit other than '0' counts as true.
    const char color = payload[payload.size() - 2];
    const char turn = payload.back();
    if (!IsDigit(color) || !IsDigit(turn)) return std::nullopt;
    return WatcherPosition{std::string(payload.substr(0, payload.size() - 2)), color != '0',
                           turn != '0'};
}

// The digits are already in the receiver's frame, so they are not turned here. A sender's move
// from 0 to 9 arrives as "8988" and gives 89 to 80. Text after the fourth digit that is not a
// valid term is skipped and does not spoil the move.
std::optional<Move> ParseMove(std::string_view payload) {
    if (payload.size() < 4) return std::nullopt;
    const auto from = FromReceiverDigits(payload[0], payload[1]);
    const auto to = FromReceiverDigits(payload[2], payload[3]);
    if (!from || !to) return std::nullopt;
    return Move{MoveBetween(*from, *to), ReadTerms(payload.substr(4))};
}

std::optional<StartRequest> ParseStartRequest(std::string_view payload) {
    // Whole groups of three count from the end; one or two characters left
    // over at the front belong to no group and are ignored.
    const std::size_t leftover = payload.size() % 3;
    // An empty payload gives an empty, valid request: a start without handicap. Seven characters
    // leave one over, so groups begin at 1 and 4. One bad group refuses the whole request, since a
    // partial handicap would leave the two boards different.
    StartRequest request;
    for (std::size_t at = leftover; at < payload.size(); at += 3) {
        const auto square = FromSenderDigits(payload[at], payload[at + 1]);
        const char kind = payload[at + 2];
        if (!square || !IsDigit(kind)) return std::nullopt;
        request.Removed.push_back({*square, kind - '0'});
    }
    return request;
}

// A bad board refuses the record, but a fault among the plies only sets Damaged and keeps the
// plies read so far, so the caller can tell the two apart.
std::optional<ResumeRequest> ParseResumeRequest(std::string_view payload) {
    if (!IsBoardText(payload)) return std::nullopt;
    ResumeRequest request;
    request.Board = std::string(payload.substr(0, SquareCount));
    std::string_view rest = payload.substr(SquareCount);
    // The end mark is tested before each ply because 'E' and 'N' are also valid square characters
    // and would otherwise be read as a move. Each round consumes two bytes or leaves the loop, so
    // it ends on any input.
    while (!rest.starts_with(RecordEnd)) {
        const auto from = rest.size() >= 2 ? FromSquareChar(rest[0]) : std::nullopt;
        const auto to = rest.size() >= 2 ? FromSquareChar(rest[1]) : std::nullopt;
        // Exactly 300 plies followed by the end mark are accepted; a 301st sets Damaged and is not
        // stored. A rest shorter than two bytes, including an empty one, also lands here.
        if (!from || !to || request.Plies.size() == MaxResumePlies) {
            request.Damaged = true;
            break;
        }
        request.Plies.push_back(MoveBetween(*from, *to));
        rest.remove_prefix(2);
    }
    return request;
}

// Expects the payload with the code already cut off, as MatchKeyword leaves it.
std::optional<GameMessage> ParseGamePayload(GameCode code, std::string_view payload) {
    switch (code) {
    case GameCode::Move:
        if (auto m = ParseMove(payload)) return GameMessage{*m};
        return std::nullopt;
    case GameCode::StartRequest:
        if (auto m = ParseStartRequest(payload)) return GameMessage{std::move(*m)};
        return std::nullopt;
    case GameCode::ResumeRequest:
        if (auto m = ParseResumeRequest(payload)) return GameMessage{std::move(*m)};
        return std::nullopt;
    default:
        // The other codes carry nothing; whatever follows them is not read.
        return GameMessage{GameSignal{code}};
    }
}

// Splits "first FieldSep rest"; nothing without a FieldSep.
std::optional<std::pair<std::string, std::string>> SplitFields(std::string_view payload) {
    // Only the first separator splits; later ones stay in the second part.
    const auto sep = payload.find(FieldSep);
    if (sep == std::string_view::npos) return std::nullopt;
    return std::pair{std::string(payload.substr(0, sep)), std::string(payload.substr(sep + 1))};
}

using PayloadParser = std::optional<WireMessage> (*)(std::string_view payload);

// Ties a keyword to the function that reads what follows it. The parsers are lambdas without
// captures, so they convert to plain function pointers and the tables can be constexpr.
struct KeywordEntry {
    std::string_view Keyword;
    PayloadParser Parse;
};

// Gives every table lambda the same return type; the type of the value selects the alternative of
// WireMessage.
std::optional<WireMessage> Wrap(auto value) {
    return WireMessage{std::move(value)};
}

// The entries defined on their own from here on are shared by both tables, so a keyword reads the
// same on either side. A greeting or chat text may be empty and is still a message.
constexpr KeywordEntry EnemyEntry{
    "Enemy", [](std::string_view p) { return Wrap(ChallengerHello{std::string(p)}); }};
constexpr KeywordEntry WatcherEntry{
    "Watcher", [](std::string_view p) { return Wrap(WatcherHello{std::string(p)}); }};
constexpr KeywordEntry TalkEneEntry{
    "TalkEne", [](std::string_view p) { return Wrap(ChallengerTalk{std::string(p)}); }};

// Unusable pairs are dropped by ReadTerms, so this can yield a message with an empty list but
// never a failure.
constexpr KeywordEntry TermsEntry{
    "Terms", [](std::string_view p) { return Wrap(TermsMessage{ReadTerms(p)}); }};

// The host's order: "Enemy", "Watcher", "TalkWat", "TalkEne", then "Terms".
constexpr std::array<KeywordEntry, 5> HostKeywords{{
    EnemyEntry,
    WatcherEntry,
    {"TalkWat",
     [](std::string_view p) {
         // The whole payload is text here, even if it holds a FieldSep; the name stays unset.
         return Wrap(WatcherTalk{std::nullopt, std::string(p)});
     }},
    TalkEneEntry,
    TermsEntry,
}};

// The joining side's order; "ToWQiMian" comes last and only for a watcher.
constexpr std::array<KeywordEntry, 13> JoiningKeywords{{
    {"Server", [](std::string_view p) { return Wrap(HostGreeting{std::string(p)}); }},
    {"Client",
     [](std::string_view p) -> std::optional<WireMessage> {
         // Both the separator and a usable position are required, or the welcome is dropped as a
         // whole.
         auto fields = SplitFields(p);
         if (!fields) return std::nullopt;
         auto position = ParsePosition(fields->second);
         if (!position) return std::nullopt;
         return Wrap(WatcherWelcome{std::move(fields->first), std::move(*position)});
     }},
    WatcherEntry,
    {"TalkWat",
     [](std::string_view p) -> std::optional<WireMessage> {
         // A relayed line without a separator has no name to show and is refused, unlike the same
         // keyword at the host.
         auto fields = SplitFields(p);
         if (!fields) return std::nullopt;
         return Wrap(WatcherTalk{std::move(fields->first), std::move(fields->second)});
     }},
    TalkEneEntry,
    {"HaveOne", [](std::string_view) { return Wrap(ChallengerTaken{}); }},
    {"NotBegin", [](std::string_view) { return Wrap(NotBegun{}); }},
    {"TalkSer", [](std::string_view p) { return Wrap(HostTalk{std::string(p)}); }},
    {"QuitWat", [](std::string_view p) { return Wrap(WatcherQuit{std::string(p)}); }},
    {"QuitCli", [](std::string_view) { return Wrap(ChallengerQuit{}); }},
    {"QuitSer", [](std::string_view) { return Wrap(HostQuit{}); }},
    TermsEntry,
    {"ToWQiMian",
     [](std::string_view p) -> std::optional<WireMessage> {
         if (auto position = ParsePosition(p)) return Wrap(std::move(*position));
         return std::nullopt;
     }},
}};

} // namespace

// ---- Builders ---------------------------------------------------------------

std::string Build(const HostGreeting& m) {
    return Frame("Server", StripControlBytes(m.Name));
}
std::string Build(const ChallengerHello& m) {
    return Frame("Enemy", StripControlBytes(m.Name));
}
std::string Build(const WatcherHello& m) {
    return Frame("Watcher", StripControlBytes(m.Name));
}
std::string Build(const ChallengerTaken&) {
    return Frame("HaveOne");
}
std::string Build(const NotBegun&) {
    return Frame("NotBegin");
}
// FieldSep is added after the name is stripped, so stripping cannot take it away.
std::string Build(const WatcherWelcome& m) {
    std::string payload = StripControlBytes(m.OpponentName);
    payload.push_back(FieldSep);
    payload += PositionPayload(m.Position);
    return Frame("Client", payload);
}
std::string Build(const WatcherPosition& m) {
    return Frame("ToWQiMian", PositionPayload(m));
}
std::string Build(const ChallengerTalk& m) {
    return Frame("TalkEne", StripControlBytes(m.Text));
}
std::string Build(const HostTalk& m) {
    return Frame("TalkSer", StripControlBytes(m.Text));
}
// The presence of Name decides the form: without it no separator is written, which is what the
// host expects; with it, even when empty, the separator is written for the joining side.
std::string Build(const WatcherTalk& m) {
    std::string payload;
    if (m.Name) {
        payload = StripControlBytes(*m.Name);
        payload.push_back(FieldSep);
    }
    payload += StripControlBytes(m.Text);
    return Frame("TalkWat", payload);
}
std::string Build(const HostQuit&) {
    return Frame("QuitSer");
}
std::string Build(const ChallengerQuit&) {
    return Frame("QuitCli");
}
std::string Build(const WatcherQuit& m) {
    return Frame("QuitWat", StripControlBytes(m.Name));
}

std::string Build(const TermsMessage& m) {
    return Frame("Terms", WriteTerms(m.Terms));
}

// Terms follow the four digits directly; their leading ';' is what lets ReadTerms find them.
std::string Build(const Move& m) {
    return Frame(CodeOf(GameCode::Move),
                 ReceiverDigits(m.From) + ReceiverDigits(m.To) + WriteTerms(m.Terms));
}

// Three characters per piece: column, row and kind in the sender's frame, which ParseStartRequest
// turns. The kind must fit one digit to keep the groups aligned.
std::string Build(const StartRequest& m) {
    std::string payload;
    for (const auto& piece : m.Removed) {
        assert(piece.Kind >= 0 && piece.Kind <= 9);
        payload += SenderDigits(piece.Square);
        payload.push_back(static_cast<char>('0' + piece.Kind));
    }
    return Frame(CodeOf(GameCode::StartRequest), payload);
}

// The board is not brought to length here. The reader expects plies from the 91st character on, so
// Board must hold 90 characters after stripping.
std::string Build(const ResumeRequest& m) {
    std::string payload = StripControlBytes(m.Board);
    for (const auto& ply : m.Plies) {
        payload.push_back(SquareChar(ply.From));
        payload.push_back(SquareChar(ply.To));
    }
    payload += RecordEnd;
    return Frame(CodeOf(GameCode::ResumeRequest), payload);
}

std::string Build(const GameSignal& m) {
    return Frame(CodeOf(m.Code));
}

std::string Build(const GameMessage& m) {
    return std::visit([](const auto& v) { return Build(v); }, m);
}

// A game message passes through two visits, this one and the one for GameMessage, but is framed
// once, in the innermost overload. Each alternative needs its own Build: without one, the value
// would convert back to WireMessage and this function would call itself without end.
std::string Build(const WireMessage& m) {
    return std::visit([](const auto& v) { return Build(v); }, m);
}

// Adds no end mark: the text must bring its own "END.", or the receiver marks the record as
// damaged.
std::string BuildResumeRequest(std::string_view recordText) {
    return Frame(CodeOf(GameCode::ResumeRequest), StripControlBytes(recordText));
}

// ---- Parsers ----------------------------------------------------------------

std::optional<GameMessage> ParseGameMessage(std::string message) {
    // The index becomes the GameCode, so GameCodes and the enum must keep the same order; "ddd" at
    // index 1 is TakeBackRequest.
    for (std::size_t i = 0; i < GameCodes.size(); ++i) {
        // The first code that matches decides, even when its payload is unusable.
        if (MatchKeyword(message, GameCodes[i]))
            return ParseGamePayload(static_cast<GameCode>(i), message);
    }
    return std::nullopt;
}

std::optional<WireMessage> ParseMessage(std::string message, Receiver receiver) {
    std::span<const KeywordEntry> keywords;
    if (receiver == Receiver::Host) {
        keywords = HostKeywords;
    } else {
        keywords = JoiningKeywords;
        // Drops the last entry for a challenger, which is why "ToWQiMian" must stay at the end of
        // the table.
        if (receiver != Receiver::Watcher) keywords = keywords.first(keywords.size() - 1);
    }
    for (const auto& entry : keywords) {
        // A match cuts the message down to its payload, and its parser has the final word: an
        // unusable payload is not tried against later keywords. A failed match leaves the message
        // whole for the next one.
        if (MatchKeyword(message, entry.Keyword)) return entry.Parse(message);
    }
    auto game = ParseGameMessage(std::move(message));
    if (!game) return std::nullopt;
    return WireMessage{std::move(*game)};
}

// After the 90 squares: "OVER", the kind ('1' resignation, '2' draw, '3' a
// flag fall), the loser ('H' host, 'C' challenger, '-' none).
constexpr std::string_view EndMark = "OVER";

// The board is cut or padded to exactly 90 characters, because EndNoteOf looks for the mark at
// that offset and checks the total length. A draw gives "OVER2-", a host who resigns "OVER1H", a
// challenger whose flag fell "OVER3C". HostLost is ignored for a draw, and nobody is left to move,
// so the turn is false.
WatcherPosition EndedPosition(std::string board, bool hostRed, const GameEndNote& note) {
    board.resize(SquareCount, '0');
    board += EndMark;
    board += note.Kind == GameEndKind::Resignation ? '1'
             : note.Kind == GameEndKind::Draw      ? '2'
                                                   : '3';
    board += note.Kind == GameEndKind::Draw ? '-' : note.HostLost ? 'H' : 'C';
    return WatcherPosition{std::move(board), hostRed, false};
}

// Written terms begin with ';' and an end note with 'O', so neither is taken for the other. If no
// term is valid, the text is the bare board.
WatcherPosition PositionWithTerms(std::string board, bool hostRed, bool hostToMove,
                                  const TermList& terms) {
    board.resize(SquareCount, '0');
    board += WriteTerms(terms);
    return WatcherPosition{std::move(board), hostRed, hostToMove};
}

TermList TermsOf(const WatcherPosition& position) {
    // Also guards the substr below, which throws when the text is shorter than the board.
    if (position.Text.size() <= SquareCount) return {};
    return ReadTerms(std::string_view(position.Text).substr(SquareCount));
}

bool IsTermKey(std::string_view key) {
    if (key.empty() || key.size() > 8) return false;
    for (char c : key)
        if (c < 'a' || c > 'z') return false;
    return true;
}

// An empty value is valid. Bytes from 0x80 up are refused whether char is signed or not: they are
// negative and below 0x20, or above 0x7E.
bool IsTermValue(std::string_view value) {
    if (value.size() > 40) return false;
    for (char c : value)
        if (c < 0x20 || c > 0x7E || c == ';' || c == '=') return false;
    return true;
}

// Does not apply MaxTerms; a reader keeps the first eight valid pairs, so the order of the list
// matters when there are more.
std::string WriteTerms(const TermList& terms) {
    std::string out;
    for (const Term& t : terms) {
        if (!IsTermKey(t.Key) || !IsTermValue(t.Value)) continue;
        out += ';';
        out += t.Key;
        out += '=';
        out += t.Value;
    }
    return out;
}

TermList ReadTerms(std::string_view text) {
    TermList terms;
    // Counts accepted pairs only, so broken ones do not use up the limit. From ";tc=5;x;flag="
    // come "tc" with "5" and "flag" with an empty value; "x" has no '=' and is passed over.
    while (terms.size() < MaxTerms) {
        const auto start = text.find(';');
        if (start == std::string_view::npos) break;
        text.remove_prefix(start + 1);
        // The next ';' stays in text, where the following round finds it as its start. For the
        // last pair find gives npos and substr takes the rest.
        const std::string_view pair = text.substr(0, text.find(';'));
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = pair.substr(0, eq);
        // A second '=' falls into the value, which IsTermValue then refuses.
        const std::string_view value = pair.substr(eq + 1);
        if (IsTermKey(key) && IsTermValue(value))
            terms.push_back({std::string(key), std::string(value)});
    }
    return terms;
}

// With duplicate keys the first one wins. A key with an empty value gives an empty string, not
// nothing.
std::optional<std::string> TermValue(const TermList& terms, std::string_view key) {
    for (const Term& t : terms)
        if (t.Key == key) return t.Value;
    return std::nullopt;
}

std::optional<GameEndNote> EndNoteOf(const WatcherPosition& position) {
    const std::string_view text = position.Text;
    // Text no longer holds the two position digits, so an ended position has exactly 90 + 4 + 2 =
    // 96 characters.
    if (text.size() != SquareCount + EndMark.size() + 2) return std::nullopt;
    if (text.substr(SquareCount, EndMark.size()) != EndMark) return std::nullopt;
    const char kind = text[text.size() - 2];
    const char loser = text.back();
    // Kind and loser must agree: a draw with a loser, or a resignation without one, is no note at
    // all.
    if (kind == '2' && loser == '-') return GameEndNote{GameEndKind::Draw, false};
    if ((kind == '1' || kind == '3') && (loser == 'H' || loser == 'C'))
        return GameEndNote{kind == '1' ? GameEndKind::Resignation : GameEndKind::Flag,
                           loser == 'H'};
    return std::nullopt;
}

} // namespace xq
