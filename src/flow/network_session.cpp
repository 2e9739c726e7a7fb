// The network roles: connections, admission, relays, and the connection
// messages of both sides.
#include "flow/network_session.h"

#include "flow/chess_form.h"
#include "flow/texts.h"
#include "net/protocol.h"
#include "text/codec.h"

#include <algorithm>

namespace xq {

namespace {

template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };

} // namespace

// ---- Both sides -------------------------------------------------------------

bool NetworkSession::StartServing(std::string& whyNot) {
    Buffers.clear();
    return Core.Ports.Net->Listen(Core.Env.Port, whyNot);
}

bool NetworkSession::Serving() const {
    return Core.Ports.Net->Listening();
}

void NetworkSession::StopServing() {
    if (!Serving()) return;
    SendToWatchers(HostQuit{});
    ClearWatcherList();
    Buffers.clear();
    Core.Ports.Net->StopListening();
}

void NetworkSession::ConnectToHost() {
    ClientBuffer.Clear();
    Core.Ports.Net->Connect(Core.State.HostAddress, Core.Env.Port);
}

void NetworkSession::Disconnect() {
    ClientBuffer.Clear();
    Core.Ports.Net->Disconnect();
}

ConnectionId NetworkSession::Challenger() const {
    const auto& list = Core.State.WatcherList;
    return list.empty() ? -1 : list.front().Socket;
}

void NetworkSession::Write(ConnectionId connection, const WireMessage& message) {
    Core.Ports.Net->Write(connection, Build(message));
}

void NetworkSession::SendToPeer(const WireMessage& message) {
    SendBytesToPeer(Build(message));
}

void NetworkSession::SendBytesToPeer(const std::string& bytes) {
    if (!Core.State.PeerConnected) return;
    if (Serving()) {
        if (const ConnectionId c = Challenger(); c >= 0) Core.Ports.Net->Write(c, bytes);
    } else {
        Core.Ports.Net->WriteToServer(bytes);
    }
}

void NetworkSession::SendToWatchers(const WireMessage& message, ConnectionId skip) {
    if (!Serving()) return;
    const auto& list = Core.State.WatcherList;
    if (list.size() < 2) return;
    const std::string bytes = Build(message);
    // Only admitted watchers: a connection that has not said who it is gets nothing.
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i].Socket != skip) Core.Ports.Net->Write(list[i].Socket, bytes);
}

void NetworkSession::PositionToWatchers() {
    const PlayState& s = Core.State;
    SendToWatchers(WatcherPosition{Core.Position->BoardToText(), s.MyColor == Red, s.MyTurn});
}

void NetworkSession::ClearReceiveBuffer() {
    ClientBuffer.Clear();
    if (auto it = Buffers.find(Challenger()); it != Buffers.end()) it->second.Clear();
}

void NetworkSession::OldPeer() {
    Core.Ports.Dialog->Message(Core.ShowText(texts::OldPeer));
    if (Core.Ports.Waiting->IsShown()) Core.Ports.Waiting->Close();
}

void NetworkSession::CloseConnection(ConnectionId connection) {
    // Nothing more of it is handled; its closing is reported later.
    Buffers.erase(connection);
    Core.Ports.Net->Close(connection);
}

void NetworkSession::WatcherLineHead(std::string_view name) {
    Core.Pane.AddText("", 0, true);
    Core.Pane.AddPicture(5);
    Core.Pane.AddText(std::string(name) + ">:", 7, false);
}

// ---- The host's records -------------------------------------------------------

void NetworkSession::AddWatcherRecord(ConnectionId connection, std::string name) {
    Core.State.WatcherList.push_back(
        {connection, Core.Ports.Net->PeerAddress(connection), std::move(name)});
}

int NetworkSession::FindWatcherRecord(ConnectionId connection) {
    auto& list = Core.State.WatcherList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].Socket != connection) continue;
        Core.State.WatcherName = list[i].Name;
        return static_cast<int>(i);
    }
    return -1;
}

void NetworkSession::RemoveWatcherRecord(ConnectionId connection) {
    std::erase_if(Core.State.WatcherList,
                  [connection](const WatcherNameData& r) { return r.Socket == connection; });
}

void NetworkSession::ClearWatcherList() {
    Core.State.WatcherList.clear();
}

void NetworkSession::OnTick() {
    PlayState& s = Core.State;
    if (!s.ServerClosePending) return;
    s.ServerClosePending = false;
    Buffers.clear();
    Core.Ports.Net->StopListening();
}

// ---- Host events --------------------------------------------------------------

void NetworkSession::ServerSocket1ClientConnect(ConnectionId connection) {
    if (static_cast<int>(Core.Ports.Net->Connections().size()) > MaxConnections) {
        Core.Ports.Net->Close(connection);
        return;
    }
    Buffers[connection];
    Write(connection, HostGreeting{Core.State.MyName});
}

void NetworkSession::ServerSocket1ClientRead(ConnectionId connection, std::string_view bytes) {
    auto it = Buffers.find(connection);
    if (it == Buffers.end()) return; // closed, or never greeted
    switch (it->second.Append(bytes)) {
    case ReceiveBuffer::Status::OldPeer:
        CloseConnection(connection);
        OldPeer();
        return;
    case ReceiveBuffer::Status::Overflow:
        // Not our protocol: that connection goes, the others stay.
        CloseConnection(connection);
        return;
    case ReceiveBuffer::Status::Ok:
        break;
    }
    // A handler may open a box, during which more events arrive, or close this
    // connection: look the buffer up again for every message.
    for (;;) {
        it = Buffers.find(connection);
        if (it == Buffers.end()) return;
        auto message = it->second.Next();
        if (!message) return;
        HostMessage(connection, std::move(*message));
    }
}

void NetworkSession::HostMessage(ConnectionId connection, std::string message) {
    auto parsed = ParseMessage(std::move(message), Receiver::Host);
    if (!parsed) return;
    PlayState& s = Core.State;
    const int record = FindWatcherRecord(connection);
    const bool fromChallenger = s.PeerConnected && record == 0;
    std::visit(Overloaded{
                   [&](const ChallengerHello& m) {
                       if (record < 0) ChallengerArrives(connection, m.Name);
                   },
                   [&](const WatcherHello& m) {
                       if (record < 0) WatcherArrives(connection, m.Name);
                   },
                   [&](const WatcherTalk& m) {
                       // Only an admitted watcher speaks as a watcher.
                       if (!s.PeerConnected || record < 1) return;
                       WatcherLineHead(s.WatcherName);
                       const WatcherTalk relay{s.WatcherName, m.Text};
                       SendToPeer(relay);
                       SendToWatchers(relay, connection);
                       Core.ChatLine(StripControlBytes(m.Text), ChatKind::Bare);
                   },
                   [&](const ChallengerTalk& m) {
                       if (!fromChallenger) return;
                       SendToWatchers(ChallengerTalk{m.Text});
                       Core.ChatLine(StripControlBytes(m.Text), ChatKind::Opponent);
                   },
                   [&](const GameMessage& m) {
                       // Only the challenger plays; a watcher's game messages are dropped.
                       if (!fromChallenger) return;
                       if (auto reply = Form.HandleGameMessage(m))
                           SendBytesToPeer(Build(GameSignal{*reply}));
                   },
                   [](const auto&) {},
               },
               *parsed);
}

void NetworkSession::ChallengerArrives(ConnectionId connection, const std::string& name) {
    PlayState& s = Core.State;
    if (s.PeerConnected) {
        Write(connection, ChallengerTaken{});
        CloseConnection(connection);
        return;
    }
    s.OpponentName = name;
    Core.HintLine(Core.Bracketed(name) + Core.ShowText(texts::Joined));
    ClearWatcherList();
    AddWatcherRecord(connection, name);
    s.PeerConnected = true;
    Core.View.EnemyLabel.Caption = name;
    if (Core.Ports.Waiting->IsShown()) Core.Ports.Waiting->Close();
}

void NetworkSession::WatcherArrives(ConnectionId connection, const std::string& name) {
    PlayState& s = Core.State;
    if (!s.PeerConnected) {
        Write(connection, NotBegun{});
        CloseConnection(connection);
        return;
    }
    s.WatcherName = name;
    AddWatcherRecord(connection, name);
    Core.HintLine(Core.Bracketed(name) + Core.ShowText(texts::JoinedAsWatcher));
    Write(Challenger(), WatcherHello{name});
    Write(connection, WatcherWelcome{s.OpponentName, WatcherPosition{Core.Position->BoardToText(),
                                                                     s.MyColor == Red, s.MyTurn}});
    SendToWatchers(WatcherHello{name}, connection);
}

void NetworkSession::ServerSocket1ClientDisconnect(ConnectionId connection) {
    Buffers.erase(connection);
    PlayState& s = Core.State;
    const int i = FindWatcherRecord(connection);
    if (i < 0 || !s.PeerConnected) return;
    if (i > 0) {
        const std::string name = s.WatcherName;
        Core.HintLine(Core.ShowText(texts::WatcherWord) + Core.Bracketed(name) +
                      Core.ShowText(texts::LeftDot));
        RemoveWatcherRecord(connection);
        Write(Challenger(), WatcherQuit{name});
        SendToWatchers(WatcherQuit{name}, connection);
        return;
    }
    ChallengerLeft();
}

void NetworkSession::ChallengerLeft() {
    PlayState& s = Core.State;
    Core.PlaySoundEffect("chess_end");
    if (s.GameOn() && s.StartAgreed) ++Core.Setting.WinCount;
    const std::string name = s.OpponentName;
    Core.HintLine(Core.Bracketed(name) + Core.ShowText(texts::Quit));
    // Who is gone is settled before the box: events keep coming while it is open.
    s.PeerConnected = false;
    SendToWatchers(ChallengerQuit{});
    ClearWatcherList();
    s.ServerClosePending = true;
    Core.Ports.Dialog->Message(Core.Bracketed(name) + Core.ShowText(texts::LeftDot));
    s.Mode = PlayMode::None;
    Form.FinishGame(-1);
    Form.ResetToPreGame(true);
    s.MyName.clear();
    s.OpponentName.clear();
    s.WatcherName.clear();
}

void NetworkSession::ServerSocket1ClientError(ConnectionId connection) {
    // The failed connection goes; its closing then does what a departure does
    // (a watcher's leaves the game alone, the challenger's ends it).
    if (Buffers.count(connection)) Core.Ports.Net->Close(connection);
    Buffers.erase(connection);
}

// ---- Joining side events ------------------------------------------------------

void NetworkSession::ClientSocket1Connect() {
    const PlayState& s = Core.State;
    const WireMessage hello = s.Role == NetRole::Watcher ? WireMessage{WatcherHello{s.WatcherName}}
                                                         : WireMessage{ChallengerHello{s.MyName}};
    Core.Ports.Net->WriteToServer(Build(hello));
}

void NetworkSession::ClientSocket1Read(std::string_view bytes) {
    switch (ClientBuffer.Append(bytes)) {
    case ReceiveBuffer::Status::OldPeer:
        Core.Ports.Net->Disconnect();
        OldPeer();
        return;
    case ReceiveBuffer::Status::Overflow:
        Core.Ports.Net->Disconnect();
        return;
    case ReceiveBuffer::Status::Ok:
        break;
    }
    while (auto message = ClientBuffer.Next()) JoiningMessage(std::move(*message));
}

void NetworkSession::JoiningMessage(std::string message) {
    PlayState& s = Core.State;
    const bool watcher = s.Role == NetRole::Watcher;
    auto parsed =
        ParseMessage(std::move(message), watcher ? Receiver::Watcher : Receiver::Challenger);
    if (!parsed) return;
    auto hint = [&](std::string bytes) { Core.HintLine(bytes); };
    std::visit(Overloaded{
                   [&](const HostGreeting& m) {
                       if (watcher) {
                           s.MyName = m.Name;
                           Core.View.MyLabel.Caption = m.Name;
                           return;
                       }
                       s.OpponentName = m.Name;
                       Core.View.EnemyLabel.Caption = m.Name;
                       hint(Core.Bracketed(m.Name) + Core.ShowText(texts::AlreadyThere));
                       s.PeerConnected = true;
                       if (Core.Ports.Waiting->IsShown()) Core.Ports.Waiting->Close();
                   },
                   [&](const WatcherWelcome& m) {
                       if (!watcher || s.PeerConnected) return;
                       hint(Core.ShowText(texts::Self) + Core.Bracketed(s.WatcherName) +
                            Core.ShowText(texts::WatchingJoined));
                       s.PeerConnected = true;
                       if (Core.Ports.Waiting->IsShown()) Core.Ports.Waiting->Close();
                       s.OpponentName = m.OpponentName;
                       Core.View.EnemyLabel.Caption = m.OpponentName;
                       ApplyPosition(m.Position);
                   },
                   [&](const WatcherHello& m) {
                       hint(Core.Bracketed(m.Name) + Core.ShowText(texts::WatcherJoined));
                   },
                   [&](const WatcherTalk& m) {
                       WatcherLineHead(m.Name.value_or(""));
                       Core.ChatLine(m.Text, ChatKind::Bare);
                   },
                   [&](const ChallengerTalk& m) { Core.ChatLine(m.Text, ChatKind::Opponent); },
                   [&](const ChallengerTaken&) {
                       hint(Core.ShowText(texts::HaveOne));
                       Form.ResetToPreGame(true);
                   },
                   [&](const NotBegun&) {
                       hint(Core.ShowText(texts::NotBegun));
                       s.Role = NetRole::Client;
                       Form.ResetToPreGame(true);
                   },
                   [&](const HostTalk& m) { Core.ChatLine(m.Text, ChatKind::Own); },
                   [&](const WatcherQuit& m) {
                       hint(Core.ShowText(texts::WatcherWord) + Core.Bracketed(m.Name) +
                            Core.ShowText(texts::LeftFull));
                   },
                   [&](const ChallengerQuit&) {
                       const std::string name = s.OpponentName;
                       hint(Core.Bracketed(name) + Core.ShowText(texts::LeftFull));
                       Core.Ports.Dialog->Message(Core.Bracketed(name) +
                                                  Core.ShowText(texts::GameOverLeft));
                       Form.ResetToPreGame(true);
                   },
                   [&](const HostQuit&) {
                       hint(Core.Bracketed(s.MyName) + Core.ShowText(texts::LeftFull));
                       s.PeerConnected = false;
                       Form.ResetToPreGame(true);
                   },
                   [&](const WatcherPosition& m) {
                       if (watcher && s.PeerConnected) ApplyPosition(m);
                   },
                   [&](const GameMessage& m) {
                       // A watcher plays nothing; a challenger only once admitted.
                       if (watcher || !s.PeerConnected) return;
                       if (auto reply = Form.HandleGameMessage(m))
                           SendBytesToPeer(Build(GameSignal{*reply}));
                   },
                   [](const auto&) {},
               },
               *parsed);
}

void NetworkSession::ApplyPosition(const WatcherPosition& position) {
    Core.Position->TextToBoard(position.Text);
    Core.RedrawBoard(false);
    Core.State.HostRed = position.HostRed;
    Core.State.HostToMove = position.HostToMove;
}

void NetworkSession::ClientSocket1Disconnect() {
    PlayState& s = Core.State;
    ClientBuffer.Clear();
    if (s.PeerConnected && s.Role != NetRole::Watcher) {
        Core.PlaySoundEffect("chess_end");
        const std::string name = s.OpponentName;
        const bool running = s.GameOn() && s.StartAgreed;
        s.PeerConnected = false;
        Core.Ports.Dialog->Message(Core.Bracketed(name) + Core.ShowText(texts::LeftDot));
        if (running) ++Core.Setting.WinCount;
        Core.HintLine(Core.Bracketed(name) + Core.ShowText(texts::Quit));
    }
    s.PeerConnected = false;
    if (s.Role == NetRole::Watcher) s.Role = NetRole::Client;
    s.Mode = PlayMode::None;
    Form.FinishGame(-1);
    s.MyName.clear();
    s.OpponentName.clear();
    s.WatcherName.clear();
    Form.ResetToPreGame(true);
}

void NetworkSession::ClientSocket1Error() {
    // Nothing is shown: the connecting dialog stays until Esc.
    ClientBuffer.Clear();
    Core.Ports.Net->Disconnect();
}

} // namespace xq
