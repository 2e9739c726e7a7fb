#pragma once
// The play state of one window: the way of play, whose turn it is, the
// research room's and the network's flags, the clocks and cooldowns. The form
// owns one value of it; its parts change it, the view and tests only read it.
#include "engine/search.h"
#include "flow/phase.h"
#include "flow/time_control.h"

#include <string>
#include <vector>

namespace xq {

enum class PlayMode { None, Network, Computer, SameMachine };
enum class NetRole { Server, Client, Watcher };

// The host's record of one admitted connection: the challenger first, then
// the watchers in order of admission.
struct WatcherNameData {
    int Socket = -1;     // the connection it belongs to
    std::string Address; // the peer's dotted IPv4 address
    std::string Name;    // the name it announced
};

// What the worker thread is doing for the form: nothing, a move, or the
// start-up preparation.
enum class EngineJob { None, Move, Prepare };

// No result waits for the next tick (at start, and once the tick took it).
inline constexpr int NoPendingResult = -1;
inline constexpr int ResultTaken = -2;

struct PlayState {
    PlayMode Mode = PlayMode::None;
    NetRole Role = NetRole::Server;
    bool PeerConnected = false;
    int MyColor = 0; // 1 Red, 0 Black
    bool MyTurn = false;
    int ComputerColor = 0;
    int ComputerLevel = 1; // 1 "初级", 2 "中级", 3 "高级"
    // Changed only through Enter, so that every move between phases is one the flows know.
    Phase Stage = Phase::Idle;
    bool StartAgreed = false;
    // The game on the board began from a set-up position.
    bool SetupGame = false;
    // This side asked the peer for an arrangement (swap, set-up, resume) and
    // waits for the answer; or it agreed to the peer's set-up and waits for
    // the position. The arrangements and "开战" wait meanwhile.
    bool ArrangementAsked = false;
    bool PeerArranging = false;
    // Grows whenever a game starts or ends: a question asked during one game
    // is not answered in another.
    int Round = 0;
    // A question about the peer's request is open on this side.
    bool QuestionOpen = false;
    bool EngineIdle = true;
    EngineJob EngineTask = EngineJob::None;
    std::string MyName, OpponentName, WatcherName;
    std::string StartPosition;
    std::string HandicapList;

    // The end of a game, announced at the next timer tick: 0 lost, 1 won,
    // 2 drawn, 10 ended without a message.
    int PendingResult = NoPendingResult;
    int MyClock = 0;
    int OpponentClock = 0;
    // The time control of the next game, and the countdown clocks of a game
    // under one (Countdown.On() only while such a game runs).
    TimeControl Control;
    GameClocks Countdown;
    // A network game's control: the host's proposal, once the peer agreed
    // (TermsPending until it answers); nothing with an older peer.
    TimeControl AgreedControl;
    bool TermsPending = false;
    // The game just ended by a flag fall (told to the watchers).
    bool FlagEnded = false;
    int DrawCooldown = 0;
    int TakeBackCooldown = 0;
    ::xq::ThinkTicks ThinkTicks{0};

    // The board's mouse: the square of the last press, and a drag under way.
    int PopupSquare = 0;
    bool DragActive = false;

    // The research room.
    bool ChoicePending = false;
    // A timed step is due: the book's reply to a Red move, or the second ply
    // of a replayed full move. The room's one-second timer runs meanwhile.
    bool StepDue = false;
    // The record's end has been reached and told.
    bool RecordEnded = false;
    bool ClearChoicesPending = false;
    int BookBase = 0;
    // The record being worked on: a book record or a game record's text, and
    // the 1-based place of its next token.
    std::string RecordText;
    int RecordCursor = 1;

    // The network.
    std::string HostAddress = "localhost";
    std::vector<WatcherNameData> WatcherList;
    bool ServerClosePending = false;
    // The timer is announcing the end of a game (its boxes keep events flowing).
    bool AnnouncingResult = false;
    // A watcher: what the host's last position said.
    bool HostRed = true;
    bool HostToMove = true;
    // A watcher: the moves each colour made in the game it sees.
    int WatchedRedMoves = 0;
    int WatchedBlackMoves = 0;

    bool GameOn() const { return Stage == Phase::Playing; }
    bool SetupMode() const { return Stage == Phase::Setup; }
    bool BookMode() const { return Stage == Phase::Study; }
    bool ReplayMode() const { return Stage == Phase::Replay; }
    // A seat in a game: at one machine, against the computer, or as a network player with a peer.
    bool Seated() const { return Local() || (PeerConnected && Role != NetRole::Watcher); }
    // The one way the phase changes.
    void Enter(Phase next);

    bool Local() const { return Mode == PlayMode::Computer || Mode == PlayMode::SameMachine; }
    bool Watching() const { return PeerConnected && Role == NetRole::Watcher; }
};

} // namespace xq
