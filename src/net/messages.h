#pragma once
// Every message of the network protocol as a typed value, its bytes, and the
// parsing of a received message in the keyword order of each side.
//
// Names and texts are byte strings in the sender's code page (GBK or Big5) and
// are carried unconverted. Squares in parsed values are already in the
// receiver's frame; squares given to a builder are in the sender's frame.
#include "game/types.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace xq {

// ---- Terms -----------------------------------------------------------------
// Extensions that peers of older versions drop unread: short key=value pairs,
// written ";key=value" one after another. A key is 1..8 lower-case letters; a
// value 0..40 bytes of printable ASCII other than ';' and '='. Pairs that break
// these rules are dropped on reading; at most MaxTerms are read.
struct Term {
    std::string Key;
    std::string Value;
    friend bool operator==(const Term&, const Term&) = default;
};
using TermList = std::vector<Term>;
inline constexpr std::size_t MaxTerms = 8;
bool IsTermKey(std::string_view key);
bool IsTermValue(std::string_view value);
// ";k=v;k=v"; pairs that break the rules are left out.
std::string WriteTerms(const TermList& terms);
// The pairs of a text written by WriteTerms; anything else in it is skipped.
TermList ReadTerms(std::string_view text);
// The value of key, if the list has it.
std::optional<std::string> TermValue(const TermList& terms, std::string_view key);

// ---- Connection messages ------------------------------------------------

// "Server": the host greets every new connection with its name.
struct HostGreeting {
    std::string Name;
    friend bool operator==(const HostGreeting&, const HostGreeting&) = default;
};
// "Enemy": a challenger introduces itself to the host.
struct ChallengerHello {
    std::string Name;
    friend bool operator==(const ChallengerHello&, const ChallengerHello&) = default;
};
// "Watcher": a watcher introduces itself, or the host announces a new watcher.
struct WatcherHello {
    std::string Name;
    friend bool operator==(const WatcherHello&, const WatcherHello&) = default;
};
// "HaveOne": the host already has a challenger.
struct ChallengerTaken {
    friend bool operator==(const ChallengerTaken&, const ChallengerTaken&) = default;
};
// "NotBegin": no challenger yet, so nothing to watch.
struct NotBegun {
    friend bool operator==(const NotBegun&, const NotBegun&) = default;
};
// "ToWQiMian": the host's position for its watchers. Text is the board text
// (90 characters; at the start of a set-up game followed by "END."); only its
// first 90 characters are a position.
struct WatcherPosition {
    std::string Text;
    bool HostRed = false;
    bool HostToMove = false;
    friend bool operator==(const WatcherPosition&, const WatcherPosition&) = default;
};
// How a game ended, for the watchers. The host writes it into a position
// between the board and the two digits, the part every watcher skips, so a
// watcher that does not know it just sees the final position once more.
enum class GameEndKind { Resignation, Draw, Flag };
struct GameEndNote {
    GameEndKind Kind = GameEndKind::Draw;
    bool HostLost = false; // the loser of a resignation or a flag fall: the host, or the challenger
    friend bool operator==(const GameEndNote&, const GameEndNote&) = default;
};
// The final position with the note.
WatcherPosition EndedPosition(std::string board, bool hostRed, const GameEndNote& note);
// The note a position carries, if any.
std::optional<GameEndNote> EndNoteOf(const WatcherPosition& position);

// A running position may carry terms in the same skipped part, after the 90
// squares (the clocks of a game under a time control); never an ended one.
WatcherPosition PositionWithTerms(std::string board, bool hostRed, bool hostToMove,
                                  const TermList& terms);
// The terms a position carries; empty when none.
TermList TermsOf(const WatcherPosition& position);

// "Client": the host's welcome of an admitted watcher.
struct WatcherWelcome {
    std::string OpponentName; // the challenger's name
    WatcherPosition Position;
    friend bool operator==(const WatcherWelcome&, const WatcherWelcome&) = default;
};
// "TalkEne": a chat line of the challenger, or of the host to the challenger.
struct ChallengerTalk {
    std::string Text;
    friend bool operator==(const ChallengerTalk&, const ChallengerTalk&) = default;
};
// "TalkSer": a chat line of the host to its watchers.
struct HostTalk {
    std::string Text;
    friend bool operator==(const HostTalk&, const HostTalk&) = default;
};
// "TalkWat": a watcher's chat line. From a watcher to the host it has no name;
// relayed by the host it carries the watcher's name.
struct WatcherTalk {
    std::optional<std::string> Name;
    std::string Text;
    friend bool operator==(const WatcherTalk&, const WatcherTalk&) = default;
};
// "QuitSer", "QuitCli", "QuitWat": someone left.
struct HostQuit {
    friend bool operator==(const HostQuit&, const HostQuit&) = default;
};
struct ChallengerQuit {
    friend bool operator==(const ChallengerQuit&, const ChallengerQuit&) = default;
};
struct WatcherQuit {
    std::string Name;
    friend bool operator==(const WatcherQuit&, const WatcherQuit&) = default;
};

// ---- Game messages --------------------------------------------------------

// The twenty codes in the order a received game message is tested.
enum class GameCode {
    Move,            // "000"
    TakeBackRequest, // "ddd"
    TakeBackAccept,  // "eee"
    TakeBackRefuse,  // "fff"
    DrawOffer,       // "ggg"
    DrawAccept,      // "hhh"
    DrawRefuse,      // "iii"
    Resign,          // "jjj"
    SwapRequest,     // "111"
    SwapAccept,      // "222"
    SwapRefuse,      // "333"
    StartRequest,    // "444"
    StartRefuse,     // "555"
    StartAccept,     // "666"
    ResumeRequest,   // "777"
    ResumeAccept,    // "888"
    ResumeRefuse,    // "999"
    SetupRequest,    // "aaa"
    SetupAccept,     // "bbb"
    SetupRefuse,     // "ccc"
};
inline constexpr std::array<std::string_view, 20> GameCodes{
    "000", "ddd", "eee", "fff", "ggg", "hhh", "iii", "jjj", "111", "222",
    "333", "444", "555", "666", "777", "888", "999", "aaa", "bbb", "ccc"};
constexpr std::string_view CodeOf(GameCode code) {
    return GameCodes[static_cast<std::size_t>(code)];
}

// "000": one move, squares 0..89. Terms ride after the four digits, where
// older peers stop reading (the mover's time left).
struct Move : BoardMove {
    TermList Terms{};
    friend bool operator==(const Move&, const Move&) = default;
};
// A piece taken off before the start: its square and kind.
struct HandicapPiece {
    int Square = 0;
    int Kind = 0;
    friend bool operator==(const HandicapPiece&, const HandicapPiece&) = default;
};
// "444": the sender's handicap, in the order of removal.
struct StartRequest {
    std::vector<HandicapPiece> Removed;
    friend bool operator==(const StartRequest&, const StartRequest&) = default;
};
// A resumed game replays at most this many plies.
inline constexpr std::size_t MaxResumePlies = 300;
// "777": a record: the sender's board text (not turned), then its plies.
// Damaged is set when the record holds more than MaxResumePlies plies, a ply
// byte outside 30..119, or no "END." where a ply would start; Plies then holds
// those read before the fault.
struct ResumeRequest {
    std::string Board;
    std::vector<BoardMove> Plies;
    bool Damaged = false;
    friend bool operator==(const ResumeRequest&, const ResumeRequest&) = default;
};
// Any of the seventeen game messages without a payload (never Move,
// StartRequest or ResumeRequest, which have their own types).
struct GameSignal {
    GameCode Code = GameCode::TakeBackRequest;
    friend bool operator==(const GameSignal&, const GameSignal&) = default;
};

using GameMessage = std::variant<Move, StartRequest, ResumeRequest, GameSignal>;

// "Terms": agreements between the two players that older peers drop whole,
// as a message no keyword of theirs matches: the host's proposal of a time
// control ("tc"), the peer's agreement (the same "tc" back), a flag claim and
// its answer ("flag").
struct TermsMessage {
    TermList Terms;
    friend bool operator==(const TermsMessage&, const TermsMessage&) = default;
};

using WireMessage =
    std::variant<HostGreeting, ChallengerHello, WatcherHello, ChallengerTaken, NotBegun,
                 WatcherWelcome, WatcherPosition, ChallengerTalk, HostTalk, WatcherTalk, HostQuit,
                 ChallengerQuit, WatcherQuit, GameMessage, TermsMessage>;

// ---- Building -------------------------------------------------------------
// Each gives the bytes to write: MsgHead, keyword, payload and MsgEnd. Names,
// chat texts and other texts have the framing bytes removed.

std::string Build(const HostGreeting& m);
std::string Build(const ChallengerHello& m);
std::string Build(const WatcherHello& m);
std::string Build(const ChallengerTaken& m);
std::string Build(const NotBegun& m);
std::string Build(const WatcherWelcome& m);
std::string Build(const WatcherPosition& m);
std::string Build(const ChallengerTalk& m);
std::string Build(const HostTalk& m);
std::string Build(const WatcherTalk& m);
std::string Build(const HostQuit& m);
std::string Build(const ChallengerQuit& m);
std::string Build(const WatcherQuit& m);
std::string Build(const TermsMessage& m);
// Squares and kinds must be in range (0..89, 0..9). A ResumeRequest is always
// written complete, with "END."; its Damaged mark is not sent.
std::string Build(const Move& m);
std::string Build(const StartRequest& m);
std::string Build(const ResumeRequest& m);
std::string Build(const GameSignal& m);
std::string Build(const GameMessage& m);
std::string Build(const WireMessage& m);

// "777" with a record text as read from a file, sent as it is but for the
// framing bytes (which no sound record holds).
std::string BuildResumeRequest(std::string_view recordText);

// ---- Parsing --------------------------------------------------------------

// Who receives: the keyword order differs between the host and the joining
// side, and only a watcher takes positions.
enum class Receiver { Host, Challenger, Watcher };

// A message cut from a connection (MsgEnd removed), matched against the
// keywords of the receiving side in their order, then against the game codes.
// Nothing when no keyword matches or the payload is unusable.
std::optional<WireMessage> ParseMessage(std::string message, Receiver receiver);

// A message matched against the game codes only.
std::optional<GameMessage> ParseGameMessage(std::string message);

} // namespace xq
