#pragma once
// The play state of one window: the way of play, whose turn it is, the
// research room's and the network's flags, the clocks and cooldowns. The form
// owns one value of it; its parts change it, the view and tests only read it.
#include "engine/search.h"
#include "flow/phase.h"
#include "flow/time_control.h"
#include "net/messages.h"

#include <optional>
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

// A hint ("提示") given in the game on the board: before its ply `Ply`, the
// move in Chinese notation (UTF-8) and in ICCS (Red at the bottom).
struct GivenTiShi {
    int Ply = 0;
    std::string Chinese;
    std::string Iccs;
};

// How a game ended for this side, as the result box tells it.
enum class GameOutcome {
    Lost,
    Won,
    Drawn,
    Unannounced, // ended without a result box: left, or ended at one machine
};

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
    // The peer's bytes come in reads; the read whose messages are being handled,
    // and the read that brought the last question. A burst of requests in one
    // read gets one question; the rest are refused unasked.
    int ReadBatch = 0;
    int QuestionBatch = -1;
    bool EngineIdle = true;
    EngineJob EngineTask = EngineJob::None;
    std::string MyName, OpponentName, WatcherName;
    std::string StartPosition;
    // The pieces given away before the game, in the order of removal.
    std::vector<HandicapPiece> Handicap;

    // The end of a game, announced at the next timer tick.
    std::optional<GameOutcome> PendingResult;
    int MyClock = 0;
    int OpponentClock = 0;
    // The time control of the next game, and the countdown clocks of a game
    // under one (Countdown.On() only while such a game runs).
    TimeControl Control;
    GameClocks Countdown;
    // A network game's control and rules: the host's proposal, once the peer
    // agreed (TermsPending until it answers); with an older peer no control
    // and the program's own rule.
    TimeControl AgreedControl;
    bool AgreedAsianRules = false;
    bool TermsPending = false;
    // The computer's time over each ply of the game on the board, by ply; -1
    // for plies it did not make. Cleared when a game starts.
    std::vector<long long> ThinkMs;
    long long ThinkStartMs = 0;
    // "提示": whether the window has the hint's engine, whether a hint is
    // being searched, and the hints given in this game (cleared when a game
    // starts, cut back with the moves taken back).
    bool TiShiReady = false;
    bool TiShiSearching = false;
    std::vector<GivenTiShi> TiShis;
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
