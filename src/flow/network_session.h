#pragma once
// The network roles: the host's listening socket with its admitted challenger
// and watchers, the joining side's connection, what each side does with the
// connection messages it receives, and the relays between them. Every byte
// goes out through the codec's builders and comes in through its parser; each
// connection has a receive buffer of its own.
#include "flow/form_links.h"
#include "flow/ports.h"
#include "net/messages.h"
#include "net/receive_buffer.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace xq {

class FormCore;

// The host never keeps more than this many connections: one challenger and
// nine watchers.
inline constexpr int MaxConnections = 10;
// Main timer ticks (100 ms) a new connection has to say who it is; one that
// says nothing is closed, so that silent strangers cannot hold the places.
inline constexpr int GreetingTicks = 50;
// Ticks a joining side waits for the host's answer before it gives up.
inline constexpr int JoinTicks = 60;
// Names longer than this many bytes are cut, wherever they come from.
inline constexpr std::size_t MaxNameBytes = 32;

// A name as typed or received, cut to MaxNameBytes without splitting a
// double-byte character, with the framing bytes taken out.
std::string CutName(std::string_view name);

class NetworkSession {
  public:
    NetworkSession(FormCore& core, GameControl& control) : Core(core), Control(control) {}

    // The host's side. StartServing opens the port; false with the reason shown.
    bool StartServing(std::string& whyNot);
    // Tells the watchers that the host leaves, then closes every connection.
    void StopServing();
    bool Serving() const;

    // The joining side: connects to HostAddress.
    void ConnectToHost();
    void Disconnect();

    // To the other player: on the host the challenger, on the joining side the host.
    void SendToPeer(const WireMessage& message);
    // The same for a message the codec has built already.
    void SendBytesToPeer(const std::string& bytes);
    // Host only: to every admitted watcher but the one skipped.
    void SendToWatchers(const WireMessage& message, ConnectionId skip = -1);
    // Host only: the position after a change, to every watcher.
    void PositionToWatchers();
    // A game reset drops whatever the other player sent that is not handled yet.
    void ClearReceiveBuffer();

    // The host's records of its admitted connections.
    void AddWatcherRecord(ConnectionId connection, std::string name);
    int FindWatcherRecord(ConnectionId connection);
    void RemoveWatcherRecord(ConnectionId connection);
    void ClearWatcherList();

    // The main timer's share: the listening socket closes after the challenger left.
    void OnTick();

    // Socket events.
    void ServerSocket1ClientConnect(ConnectionId connection);
    void ServerSocket1ClientRead(ConnectionId connection, std::string_view bytes);
    void ServerSocket1ClientDisconnect(ConnectionId connection);
    void ServerSocket1ClientError(ConnectionId connection);
    void ClientSocket1Connect();
    void ClientSocket1Read(std::string_view bytes);
    void ClientSocket1Disconnect();
    void ClientSocket1Error();

  private:
    // What a watcher makes of the positions it receives: the plies of the
    // game seen so far, so that its counters, its clocks and the end follow.
    struct WatchedGame {
        std::vector<std::string> Boards; // the first 90 characters of each position
        std::vector<int> Movers;         // the colour that made each ply after the first
        bool Running = false;
        bool HostToMove = false;
        bool HostRed = true;
        bool Ended = false; // the end of this game was told; once is enough
        bool Gone = false;  // a departure that ends the watching was told
        int Ticks = 0;
    };

    void HostMessage(ConnectionId connection, std::string message);
    void JoiningMessage(std::string message);
    // Joining side: the host's greeting, a watcher's welcome, the place taken,
    // and (for a watcher) the challenger's departure.
    void HostGreeted(const HostGreeting& m);
    void WatcherWelcomed(const WatcherWelcome& m);
    void PlaceTaken();
    void WatchedChallengerGone();
    void ChallengerArrives(ConnectionId connection, const std::string& name);
    void WatcherArrives(ConnectionId connection, const std::string& name);
    void ChallengerLeft();
    void ApplyPosition(const WatcherPosition& position);
    // The watcher's picture and the speaker's name: the head of a watcher's line elsewhere.
    void WatcherLineHead(std::string_view name);
    void OldPeer();
    // Host: an unadmitted connection sent the old-peer mark.
    void OldPeerStranger(ConnectionId connection);
    // Joining side: the attempt failed or timed out; says why and goes back to the start.
    void JoinFailed(ConnectFailure why);
    void JoinAnswered() { JoinWaitTicks = -1; }
    // Host: tells the watchers how the game that just ended ended.
    void EndToWatchers();
    // Watcher: the game's course from the positions.
    void WatchPosition(const WatcherPosition& position);
    void WatchedGameEnded(const GameEndNote& note);
    void TellWatchedMate();
    void WatcherEnd(std::string line);
    void WatcherHostGone();
    void ShowWatchCounters();
    bool SideHasNoMove(int side);
    // A received text or name for this display, and one of ours for the wire.
    std::string Shown(std::string_view wire) const;
    std::string Wire(std::string_view shown) const;
    void CloseConnection(ConnectionId connection);
    void Write(ConnectionId connection, const WireMessage& message);
    ConnectionId Challenger() const;

    FormCore& Core;
    GameControl& Control;
    // The host's open connections, each with what it sent and is not handled yet.
    std::map<ConnectionId, ReceiveBuffer> Buffers;
    ReceiveBuffer ClientBuffer;
    // The host's connections that have not said who they are, with the tick they came.
    std::map<ConnectionId, int> Strangers;
    int TickCount = 0;
    bool OldPeerTold = false; // the old-peer hint is written once a serving
    int JoinWaitTicks = -1;   // joining side: ticks waited for the host; -1 not waiting
    int ReadBatches = 0;      // reads handled so far, to number each read's messages
    WatchedGame Watched;
};

} // namespace xq
