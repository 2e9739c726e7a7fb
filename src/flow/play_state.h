#pragma once
// The play state of one window: the way of play, whose turn it is, the
// research room's and the network's flags, the clocks and cooldowns. The form
// owns one value of it; its parts change it, the view and tests only read it.
#include "engine/search.h"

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
    bool GameOn = false;
    bool StartAgreed = false;
    bool SetupMode = false;
    bool SetupGame = false;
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
    int DrawCooldown = 0;
    int TakeBackCooldown = 0;
    ::xq::ThinkTicks ThinkTicks{0};

    // The board's mouse: the square of the last press, and a drag under way.
    int PopupSquare = 0;
    bool DragActive = false;

    // The research room.
    bool BookMode = false;
    bool ReplayMode = false;
    bool ChoicePending = false;
    bool ClearChoicesPending = false;
    int BookBase = 0;

    // The network.
    std::string HostAddress = "localhost";
    std::vector<WatcherNameData> WatcherList;
    bool ServerClosePending = false;
    // The timer is announcing the end of a game (its boxes keep events flowing).
    bool AnnouncingResult = false;

    bool Local() const { return Mode == PlayMode::Computer || Mode == PlayMode::SameMachine; }
    bool Watching() const { return PeerConnected && Role == NetRole::Watcher; }
};

} // namespace xq
