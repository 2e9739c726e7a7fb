#pragma once
// What the main window's logic needs from the outside world. The Qt layer
// implements these; tests use scripted fakes.
#include "engine/analyser.h"
#include "engine/search.h"
#include "engine/thinker.h"
#include "flow/time_control.h"
#include "game/game.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xq {

// Texts handed to these interfaces are bytes in the program's code page
// (GBK, or Big5 when the window shows Big5).

enum class PlayChoice { Network, Computer, SameMachine };
enum class NetChoice { Server, Client, Watcher };

struct ModeRequest {
    std::string ComputerName;
    bool Big5 = false;
    int Level = 1; // the computer level chosen last, 1..3
    // Which levels the computer can play; "高级" needs its engine installed.
    std::array<bool, 3> LevelAvailable{true, false, false};
    bool AsianRules = false; // the rules chosen last for games at this machine
    TimeControl Control{};   // the time control chosen last
};

struct ModeAnswer {
    PlayChoice Play = PlayChoice::Network;
    NetChoice Role = NetChoice::Server;
    std::string Name;
    int Level = 1; // "初级", "中级", "高级"
    // Against the computer, at one machine and as a host (proposed to the peer): the Asian
    // rules instead of the program's own.
    bool AsianRules = false;
    // The time control of the next games; nothing keeps the one chosen last.
    std::optional<TimeControl> Control{};
};

// A confirmation with caller-given button captions, title and style.
struct ConfirmRequest {
    std::string Text;
    std::string Title;
    std::string YesCaption;
    std::string NoCaption;
};

struct InputRequest {
    std::string Title;
    std::string Prompt;
    std::string Default;
};

struct NoticeRequest {
    std::string Text;
    std::string Title;
    std::string ButtonCaption;
};

// The values the settings dialog edits; colours are Windows values, blue * 65536 + green * 256 +
// red.
struct SettingsChoice {
    bool MoveSound = true;
    bool BackgroundMusic = false;
    bool ShowHints = true;
    std::int32_t BoardBackground = 0;
    bool ComputerJudgesDraw = false;
    bool AsianRules = false; // the rules of games against the computer and at one machine
    // "高级"'s engine: its program (empty: the default one), threads and table
    // megabytes (0: the engine's own).
    std::string Engine{};
    std::int32_t EngineThreads = 0;
    std::int32_t EngineHashMegabytes = 0;
};

// Modal boxes: each call returns when the user has answered. The real program
// runs a nested event loop meanwhile, so socket and timer events may reach the
// form while a box is open; the form re-checks its state after every answer.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // One-button message box.
    virtual void Message(const std::string& text) = 0;
    // Yes/No question; true for Yes.
    virtual bool Question(const std::string& text) = 0;
    virtual bool Confirm(const ConfirmRequest& request) = 0;
    // The mode dialog; nothing when it was not closed with OK.
    virtual std::optional<ModeAnswer> ChooseMode(const ModeRequest& request) = 0;
    // A file name to save a record under; nothing when cancelled.
    virtual std::optional<std::string> SaveFileName() = 0;
    // A record file ("*.cnc") to open; nothing when cancelled.
    virtual std::optional<std::string> OpenFileName() = 0;
    // A line of text, such as the host's address; nothing when cancelled.
    virtual std::optional<std::string> InputText(const InputRequest& request) = 0;
    // A plain box with a title and one button of the caller's, such as the tally.
    virtual void Notice(const NoticeRequest& request) = 0;
    // The settings dialog, shown modally with the current values. preview applies a
    // board colour at once while the dialog is open; nothing when it was cancelled.
    virtual std::optional<SettingsChoice>
    EditSettings(const SettingsChoice& current, std::function<void(std::int32_t)> preview) = 0;
    // The research room's book menu beside "选书"; returns at once, and the
    // chosen book comes as a BookClick.
    virtual void PopUpBookMenu() = 0;
};

// Record files: the form reads and writes them only through this port.
class Files {
  public:
    virtual ~Files() = default;
    // The whole file, at most maxBytes; nothing, with the reason in whyNot, when it
    // cannot be read (missing, not a regular file, too large).
    virtual std::optional<std::string> Read(const std::string& path, std::size_t maxBytes,
                                            std::string& whyNot) = 0;
    // Replaces the file with bytes, never leaving half a file behind; false, with the
    // reason in whyNot, when it cannot be written.
    virtual bool Write(const std::string& path, std::string_view bytes, std::string& whyNot) = 0;
};

// The system clipboard's text, in UTF-8.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual void SetText(const std::string& utf8) = 0;
    // The clipboard's text; empty when it holds none.
    virtual std::string Text() const = 0;
};

// The connecting dialog: shown while this machine waits for its peer. Show
// returns at once; closed runs when the dialog closes, with byUser true for
// Esc and false when the form closed it because the peer answered.
class ConnectingDialog {
  public:
    virtual ~ConnectingDialog() = default;
    virtual void Show(std::function<void(bool byUser)> closed) = 0;
    // Closes the dialog if it is shown; closed runs before this returns.
    virtual void Close() = 0;
    virtual bool IsShown() const = 0;
};

// A connection of the host's listening socket; the numbers are never reused
// while the transport lives.
using ConnectionId = int;

// Why the client connection could not be made.
enum class ConnectFailure { None, Refused, NoSuchHost, TimedOut, Unreachable, Other };

// The transport's events, delivered on the UI thread, never from inside a call
// of the transport (a write or close made by a handler reports back later).
class TransportEvents {
  public:
    virtual ~TransportEvents() = default;
    virtual void ServerSocket1ClientConnect(ConnectionId connection) = 0;
    virtual void ServerSocket1ClientRead(ConnectionId connection, std::string_view bytes) = 0;
    virtual void ServerSocket1ClientDisconnect(ConnectionId connection) = 0;
    virtual void ServerSocket1ClientError(ConnectionId connection) = 0;
    virtual void ClientSocket1Connect() = 0;
    virtual void ClientSocket1Read(std::string_view bytes) = 0;
    virtual void ClientSocket1Disconnect() = 0;
    virtual void ClientSocket1Error() = 0;
};

// The network: one listening socket with its accepted connections, and one
// client connection.
class Transport {
  public:
    virtual ~Transport() = default;
    virtual void SetEvents(TransportEvents* events) = 0;

    // Starts listening; false with a reason to show when the port cannot be opened.
    virtual bool Listen(int port, std::string& whyNot) = 0;
    virtual bool Listening() const = 0;
    // Closes the listening socket and every connection it accepted.
    virtual void StopListening() = 0;
    // The open accepted connections, oldest first.
    virtual std::vector<ConnectionId> Connections() const = 0;
    // The peer's dotted IPv4 address, or empty.
    virtual std::string PeerAddress(ConnectionId connection) const = 0;
    virtual void Write(ConnectionId connection, std::string_view bytes) = 0;
    virtual void Close(ConnectionId connection) = 0;

    // The client side: connects to a host name or address ("[::1]" too); the
    // outcome comes as ClientSocket1Connect or ClientSocket1Error.
    virtual void Connect(const std::string& host, int port) = 0;
    // Why the last ClientSocket1Error came.
    virtual ConnectFailure ClientFailure() const { return ConnectFailure::Other; }
    virtual bool ClientOpen() const = 0; // connecting or connected
    virtual void WriteToServer(std::string_view bytes) = 0;
    virtual void Disconnect() = 0;
};

// Beep: once a second in the last ten seconds of a byo-yomi period.
enum class SoundEffect { Move, Capture, Check, End, Beep };
inline constexpr std::array<SoundEffect, 5> AllSoundEffects = {
    SoundEffect::Move, SoundEffect::Capture, SoundEffect::Check, SoundEffect::End,
    SoundEffect::Beep};

// The effect's sound file, "<name>.wav".
constexpr std::string_view EffectName(SoundEffect effect) {
    switch (effect) {
    case SoundEffect::Move:
        return "chess_move";
    case SoundEffect::Capture:
        return "chess_eat";
    case SoundEffect::Check:
        return "JiangJun";
    case SoundEffect::End:
        return "chess_end";
    case SoundEffect::Beep:
        return "clock_beep";
    }
    return {};
}

class Sound {
  public:
    virtual ~Sound() = default;
    virtual void Play(SoundEffect effect) = 0;
};

// The background music, "mid.mid" played through a synthesizer.
class Music {
  public:
    virtual ~Music() = default;
    // Starts the piece from its beginning; ended runs on the UI thread when it has
    // played to its end. False when it cannot play (no device, sound font or
    // file); nothing is open then.
    virtual bool Play(std::function<void()> ended) = 0;
    // Stops and closes it; ended does not run for a closed piece.
    virtual void Close() = 0;
};

// The tray icon and the window's icon, which call the player when it is his turn.
class Attention {
  public:
    virtual ~Attention() = default;
    // The tray icon's blinking (cycling through its pictures every second).
    virtual void SetTrayBlinking(bool on) = 0;
    // The window's task-bar icon: picture 0 plain, 1 lit.
    virtual void SetWindowIconFrame(int frame) = 0;
};

// The built-in books: record id N gives the record's text (ASCII), id
// 10000 + N its title (GBK); the empty text for an id that holds nothing.
class BookLibrary {
  public:
    virtual ~BookLibrary() = default;
    virtual std::string LoadBookRecord(int id) const = 0;
};

// A monotonic clock in milliseconds for the game clocks: suspending the
// machine or changing the date moves it not at all.
class TimeSource {
  public:
    virtual ~TimeSource() = default;
    virtual long long NowMs() const = 0;
};

class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    // Width in pixels of code-page bytes in the window's 8-point chat font.
    virtual int Width(std::string_view bytes) const = 0;
    // Code-page bytes as the pane shows them: the window's translation of a
    // whole text, which must be looked up before the text is cut into lines.
    virtual std::string Shown(std::string_view bytes) const { return std::string(bytes); }
};

// The computer opponent (`Thinker`, `ComputerMove`) is declared beside its
// levels in engine/thinker.h: "初级", "中级" and "高级" behind one interface,
// their results handed to the UI thread.

} // namespace xq
