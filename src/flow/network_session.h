#pragma once
// The network roles: the host's listening socket with its admitted challenger
// and watchers, the joining side's connection, what each side does with the
// connection messages it receives, and the relays between them. Every byte
// goes out through the codec's builders and comes in through its parser; each
// connection has a receive buffer of its own.
#include "flow/ports.h"
#include "net/messages.h"
#include "net/receive_buffer.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace xq {

class FormCore;
class TChessForm;

// The host never keeps more than this many connections: one challenger and
// nine watchers.
inline constexpr int MaxConnections = 10;

class NetworkSession {
  public:
    NetworkSession(FormCore& core, TChessForm& form) : Core(core), Form(form) {}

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
    void HostMessage(ConnectionId connection, std::string message);
    void JoiningMessage(std::string message);
    void ChallengerArrives(ConnectionId connection, const std::string& name);
    void WatcherArrives(ConnectionId connection, const std::string& name);
    void ChallengerLeft();
    void ApplyPosition(const WatcherPosition& position);
    // Picture 5 and the speaker's name: the head of a watcher's line elsewhere.
    void WatcherLineHead(std::string_view name);
    void OldPeer();
    void CloseConnection(ConnectionId connection);
    void Write(ConnectionId connection, const WireMessage& message);
    ConnectionId Challenger() const;

    FormCore& Core;
    TChessForm& Form;
    // The host's open connections, each with what it sent and is not handled yet.
    std::map<ConnectionId, ReceiveBuffer> Buffers;
    ReceiveBuffer ClientBuffer;
};

} // namespace xq
