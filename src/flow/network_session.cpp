// The network roles: connections, admission, relays, and the connection
// messages of both sides.
#include "flow/network_session.h"

#include "flow/form_core.h"

#include "flow/chat_pane.h"
#include "flow/clocks.h"
#include "flow/texts.h"
#include "net/protocol.h"
#include "text/big5.h"
#include "text/codec.h"

#include <algorithm>

namespace xq {

namespace {

// Runs both ends of a network game: the host's listening side, with one challenger and a number of
// watchers, and the joining side, which is either of these. Received bytes go into a buffer for
// each connection, come out as messages, are parsed for the receiver's role and then dispatched by
// type; game messages and terms are handed on to the game control. WatcherList is the host's
// record of who is admitted, and its first entry has to be the challenger. Message boxes let
// further events in, so the handlers settle their state before they open one. Delayed work, such
// as timeouts and closing the listener, waits for the tick.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };

// The bytes are compared as unsigned, because a plain char may be negative from 0x80 up. B0 A1
// lies in both ranges and passes; 81 40 fails and leaves Shown to use the system's converter.
bool Gb2312Pair(std::string_view c) {
    if (c.size() != 2) return false;
    const auto lead = static_cast<unsigned char>(c[0]);
    const auto trail = static_cast<unsigned char>(c[1]);
    return lead >= 0xA1 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE;
}

} // namespace

// Control bytes go first, so they use up none of the limit. Only whole characters are added: with
// one byte left, a two-byte character ends the name instead of being split, and nothing after it
// is tried.
std::string CutName(std::string_view name) {
    const std::string clean = StripControlBytes(name);
    std::string out;
    for (std::string_view c : SplitCharacters(clean)) {
        if (out.size() + c.size() > MaxNameBytes) break;
        out += c;
    }
    return out;
}

// The wire carries GBK, which holds traditional characters too. A Big5 display
// shows the simplified ones through the program's one Big5 table, and the rest
// of GBK through the system's converter.
std::string NetworkSession::Shown(std::string_view wire) const {
    if (!Core.Env.Big5Display) return std::string(wire);
    std::string out;
    for (std::string_view c : SplitCharacters(wire)) {
        if (c.size() == 1)
            out += c;
        else if (Gb2312Pair(c))
            out += ToBig5(c);
        else
            out += FromUtf8(ToUtf8(c, CodePage::Gbk), CodePage::Big5);
    }
    return out;
}

// The way back from Shown, through UTF-8 as the step between the two code pages. Without a Big5
// display the text already has the wire's form.
std::string NetworkSession::Wire(std::string_view shown) const {
    if (!Core.Env.Big5Display) return std::string(shown);
    return FromUtf8(ToUtf8(shown, CodePage::Big5), CodePage::Gbk);
}

// ---- Both sides -------------------------------------------------------------

bool NetworkSession::StartServing(std::string& whyNot) {
    Buffers.clear();
    Strangers.clear();
    // The hint about an old program may be given once for each time of serving.
    OldPeerTold = false;
    return Core.Ports.Net->Listen(Core.Env.Port, whyNot);
}

bool NetworkSession::Serving() const {
    return Core.Ports.Net->Listening();
}

void NetworkSession::StopServing() {
    if (!Serving()) return;
    // The farewell has to come first: SendToWatchers needs both the listening socket and the list,
    // and the next lines remove them.
    SendToWatchers(HostQuit{});
    ClearWatcherList();
    Buffers.clear();
    Strangers.clear();
    Core.Ports.Net->StopListening();
}

void NetworkSession::ConnectToHost() {
    ClientBuffer.Clear();
    // From 0 upwards JoinWaitTicks means that a join waits for its answer; OnTick counts it on and
    // gives up at JoinTicks.
    JoinWaitTicks = 0;
    Watched = {};
    Core.Ports.Net->Connect(Core.State.HostAddress, Core.Env.Port);
}

void NetworkSession::Disconnect() {
    ClientBuffer.Clear();
    // The wait ends before the connection does, as ClientSocket1Disconnect takes a close during a
    // wait for a failed join.
    JoinAnswered();
    Core.Ports.Net->Disconnect();
}

// The first record is the challenger's and the watchers follow from index 1. With an empty list
// the answer is -1, which SendBytesToPeer tests before it writes.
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

// Serving tells the two ends apart: the host writes to its challenger's connection, the joining
// side to its server. Without an admitted peer the bytes are dropped.
void NetworkSession::SendBytesToPeer(const std::string& bytes) {
    if (!Core.State.PeerConnected) return;
    if (Serving()) {
        if (const ConnectionId c = Challenger(); c >= 0) Core.Ports.Net->Write(c, bytes);
    } else {
        Core.Ports.Net->WriteToServer(bytes);
    }
}

// Leaves out the challenger at index 0, who has to be written to separately. The skipped
// connection is usually the one the news is about: with three records and the last one skipped,
// only index 1 gets the message.
void NetworkSession::SendToWatchers(const WireMessage& message, ConnectionId skip) {
    if (!Serving()) return;
    const auto& list = Core.State.WatcherList;
    if (list.size() < 2) return;
    const std::string bytes = Build(message);
    // Only admitted watchers: a connection that has not said who it is gets nothing.
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i].Socket != skip) Core.Ports.Net->Write(list[i].Socket, bytes);
}

// MyColor and MyTurn are the host's own and must be up to date before the call, because a watcher
// works out the colour to move from these two.
void NetworkSession::PositionToWatchers() {
    const PlayState& s = Core.State;
    // Under a time control the watchers get both clocks with the position.
    const TermList clocks = Control.GameClock().ClockTerms();
    SendToWatchers(
        clocks.empty()
            ? WatcherPosition{Core.Position->BoardToText(), s.MyColor == Red, s.MyTurn}
            : PositionWithTerms(Core.Position->BoardToText(), s.MyColor == Red, s.MyTurn, clocks));
}

// Drops what the peer has sent but nobody has handled yet, on whichever side this runs. The
// watchers' buffers are left alone.
void NetworkSession::ClearReceiveBuffer() {
    ClientBuffer.Clear();
    if (auto it = Buffers.find(Challenger()); it != Buffers.end()) it->second.Clear();
}

void NetworkSession::OldPeer() {
    // Only the joining side gets here: the host it asked for is an old one.
    JoinAnswered();
    Core.Ports.Dialog->Message(Core.ShowText(texts::OldPeer));
    if (Core.Ports.Waiting->IsShown()) Core.Ports.Waiting->Close();
}

void NetworkSession::OldPeerStranger(ConnectionId connection) {
    // Anybody can send the mark: a box for each would stack without end. The
    // host says it once in the pane and goes on waiting for its challenger.
    CloseConnection(connection);
    if (OldPeerTold) return;
    OldPeerTold = true;
    Core.Hint(texts::OldPeer);
}

// A WatcherList record is kept on purpose: the disconnect event that follows looks it up to tell
// who has left.
void NetworkSession::CloseConnection(ConnectionId connection) {
    // Nothing more of it is handled; its closing is reported later.
    Buffers.erase(connection);
    Strangers.erase(connection);
    Core.Ports.Net->Close(connection);
}

// Writes only the start of the line, from a name in wire form. The caller adds the text with
// ChatKind::Bare.
void NetworkSession::WatcherLineHead(std::string_view name) {
    Core.Pane.AddText("", ChatStyle::Spacer, true);
    Core.Pane.AddPicture(ChatPicture::Watcher);
    Core.Pane.AddText(Shown(name) + ">:", ChatStyle::OtherName, false);
}

// ---- The host's records -------------------------------------------------------

void NetworkSession::AddWatcherRecord(ConnectionId connection, std::string name) {
    // Names are kept in wire form, ready to be sent on, and pass through Shown only for display.
    // The position in the list decides the role, so a challenger may be added only to an empty
    // list.
    Core.State.WatcherList.push_back(
        {connection, Core.Ports.Net->PeerAddress(connection), std::move(name)});
}

// Returns 0 for the challenger, 1 or more for a watcher and -1 for a connection not admitted. A
// hit also puts the record's name into WatcherName, which the talk relay and the disconnect
// handler read right afterwards; a miss leaves the old name there.
int NetworkSession::FindWatcherRecord(ConnectionId connection) {
    auto& list = Core.State.WatcherList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].Socket != connection) continue;
        Core.State.WatcherName = list[i].Name;
        return static_cast<int>(i);
    }
    return -1;
}

// Later records move up by one. Removing the first this way would turn a watcher into the
// challenger, so when that one leaves the whole list is cleared instead.
void NetworkSession::RemoveWatcherRecord(ConnectionId connection) {
    std::erase_if(Core.State.WatcherList,
                  [connection](const WatcherNameData& r) { return r.Socket == connection; });
}

void NetworkSession::ClearWatcherList() {
    Core.State.WatcherList.clear();
}

void NetworkSession::OnTick() {
    PlayState& s = Core.State;
    ++TickCount;
    // Host: strangers that kept silent too long make room for those who speak.
    for (auto it = Strangers.begin(); it != Strangers.end();) {
        const ConnectionId c = it->first;
        const bool silent = TickCount - it->second >= GreetingTicks;
        // The iterator moves on first, because CloseConnection erases the entry it was standing
        // on.
        ++it;
        if (silent) CloseConnection(c);
    }
    // A result about to be announced: the watchers learn it with the final position.
    if (s.PendingResult && Serving() && s.PeerConnected) EndToWatchers();
    // Joining side: a host that does not answer is given up.
    if (JoinWaitTicks >= 0 && ++JoinWaitTicks >= JoinTicks) JoinFailed(ConnectFailure::TimedOut);
    // Watcher: the clock of the side to move runs while a game is seen running.
    if (s.Watching() && Watched.Running && ++Watched.Ticks >= 10) {
        // Ten ticks make one second. On a watcher's side MyClock belongs to the host and
        // OpponentClock to the challenger.
        Watched.Ticks = 0;
        ++(Watched.HostToMove ? s.MyClock : s.OpponentClock);
    }
    if (!s.ServerClosePending) return;
    // ChallengerLeft asks for this from within a socket event. The listener is closed only here, a
    // tick later, once the farewell to the watchers has been written.
    s.ServerClosePending = false;
    Buffers.clear();
    Strangers.clear();
    Core.Ports.Net->StopListening();
}

// PendingResult is seen from the host's side, so Lost means that the host lost: with FlagEnded set
// the note becomes Flag and true. A draw goes out with the note's default values, and other
// outcomes are not announced.
void NetworkSession::EndToWatchers() {
    const PlayState& s = Core.State;
    GameEndNote note;
    if (s.PendingResult == GameOutcome::Lost || s.PendingResult == GameOutcome::Won)
        note = {s.FlagEnded ? GameEndKind::Flag : GameEndKind::Resignation,
                s.PendingResult == GameOutcome::Lost};
    else if (s.PendingResult != GameOutcome::Drawn)
        return;
    // The host sits at the bottom; its colour of the game that ended is there.
    SendToWatchers(
        EndedPosition(Core.Position->BoardToText(), Core.Position->BottomSide() == Red, note));
}

// ---- Host events --------------------------------------------------------------

void NetworkSession::ServerSocket1ClientConnect(ConnectionId connection) {
    if (static_cast<int>(Core.Ports.Net->Connections().size()) > MaxConnections) {
        // No buffer is made for a connection turned away, so anything it still sends is ignored by
        // ServerSocket1ClientRead.
        Core.Ports.Net->Close(connection);
        return;
    }
    // Creates an empty buffer. Having one is what marks a connection as handled; the entry in
    // Strangers lasts until its hello or until OnTick runs out of patience.
    Buffers[connection];
    Strangers[connection] = TickCount;
    Write(connection, HostGreeting{Wire(CutName(Core.State.MyName))});
}

void NetworkSession::ServerSocket1ClientRead(ConnectionId connection, std::string_view bytes) {
    auto it = Buffers.find(connection);
    if (it == Buffers.end()) return; // closed, or never greeted
    switch (it->second.Append(bytes)) {
    case ReceiveBuffer::Status::OldPeer:
        if (FindWatcherRecord(connection) < 0) {
            OldPeerStranger(connection);
            return;
        }
        // An admitted peer that turns out to be an old one: one box, as it is
        // the only one; its departure follows when the connection closes.
        CloseConnection(connection);
        Core.Ports.Dialog->Message(Core.ShowText(texts::OldPeer));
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
    const int batch = ++ReadBatches;
    for (;;) {
        it = Buffers.find(connection);
        if (it == Buffers.end()) return;
        auto message = it->second.Next();
        if (!message) return;
        // Set again for each message from the local copy, since a read that came in while a box
        // was open has put its own number there.
        Core.State.ReadBatch = batch;
        HostMessage(connection, std::move(*message));
    }
}

void NetworkSession::HostMessage(ConnectionId connection, std::string message) {
    auto parsed = ParseMessage(std::move(message), Receiver::Host);
    if (!parsed) return;
    PlayState& s = Core.State;
    // Looked up before the dispatch, as the handlers below need both the index and the WatcherName
    // it sets.
    const int record = FindWatcherRecord(connection);
    const bool fromChallenger = s.PeerConnected && record == 0;
    std::visit(Overloaded{
                   [&](const ChallengerHello& m) {
                       Strangers.erase(connection);
                       // A second hello on an admitted connection changes nothing, so nobody can
                       // switch roles or names halfway.
                       if (record < 0) ChallengerArrives(connection, CutName(m.Name));
                   },
                   [&](const WatcherHello& m) {
                       Strangers.erase(connection);
                       if (record < 0) WatcherArrives(connection, CutName(m.Name));
                   },
                   [&](const WatcherTalk& m) {
                       // Only an admitted watcher speaks as a watcher.
                       if (!s.PeerConnected || record < 1) return;
                       WatcherLineHead(s.WatcherName);
                       // The relay carries the name recorded at admission, not the one in the
                       // message.
                       const WatcherTalk relay{s.WatcherName, m.Text};
                       SendToPeer(relay);
                       SendToWatchers(relay, connection);
                       Core.ChatLine(Shown(StripControlBytes(m.Text)), ChatKind::Bare);
                   },
                   [&](const ChallengerTalk& m) {
                       if (!fromChallenger) return;
                       SendToWatchers(ChallengerTalk{m.Text});
                       Core.ChatLine(Shown(StripControlBytes(m.Text)), ChatKind::Opponent);
                   },
                   [&](const TermsMessage& m) {
                       if (fromChallenger) Control.HandleTerms(m);
                   },
                   [&](const GameMessage& m) {
                       // Only the challenger plays; a watcher's game messages are dropped.
                       if (!fromChallenger) return;
                       // The reply is sent only after the handler returns, which may be after a
                       // question to the user. SendBytesToPeer then drops it if the peer has gone.
                       if (auto reply = Control.HandleGameMessage(m))
                           SendBytesToPeer(Build(GameSignal{*reply}));
                   },
                   [](const auto&) {},
               },
               *parsed);
}

void NetworkSession::ChallengerArrives(ConnectionId connection, const std::string& name) {
    PlayState& s = Core.State;
    if (s.PeerConnected) {
        // The refusal is written before the close, so that the newcomer learns why it is turned
        // away.
        Write(connection, ChallengerTaken{});
        CloseConnection(connection);
        return;
    }
    s.OpponentName = Shown(name);
    Core.HintLine(Core.Bracketed(s.OpponentName) + Core.ShowText(texts::Joined));
    // The list has to be empty here, or the new challenger would not get index 0.
    ClearWatcherList();
    AddWatcherRecord(connection, name);
    s.PeerConnected = true;
    s.TermsPending = false;
    Core.View.EnemyLabel.Caption = s.OpponentName;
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
    Core.HintLine(Core.Bracketed(Shown(name)) + Core.ShowText(texts::JoinedAsWatcher));
    // Told separately, because SendToWatchers passes over the challenger.
    Write(Challenger(), WatcherHello{name});
    // The newcomer gets the challenger's name and the present board, from which it starts its own
    // record of the game.
    Write(connection,
          WatcherWelcome{s.WatcherList.front().Name, WatcherPosition{Core.Position->BoardToText(),
                                                                     s.MyColor == Red, s.MyTurn}});
    SendToWatchers(WatcherHello{name}, connection);
}

void NetworkSession::ServerSocket1ClientDisconnect(ConnectionId connection) {
    Buffers.erase(connection);
    Strangers.erase(connection);
    PlayState& s = Core.State;
    const int i = FindWatcherRecord(connection);
    // Strangers leave without a word, and so does everybody once the challenger's departure has
    // ended the session.
    if (i < 0 || !s.PeerConnected) return;
    if (i > 0) {
        const std::string name = s.WatcherName;
        Core.HintLine(Core.ShowText(texts::WatcherWord) + Core.Bracketed(Shown(name)) +
                      Core.ShowText(texts::LeftDot));
        // Removed before the news is sent, so that the list holds only those still present.
        RemoveWatcherRecord(connection);
        Write(Challenger(), WatcherQuit{name});
        SendToWatchers(WatcherQuit{name}, connection);
        return;
    }
    ChallengerLeft();
}

void NetworkSession::ChallengerLeft() {
    PlayState& s = Core.State;
    Core.PlaySoundEffect(SoundEffect::End);
    // Counted while the game still stands as running; FinishGame comes later. A departure before
    // the start was agreed is no win.
    if (s.GameOn() && s.StartAgreed) ++Core.Setting.WinCount;
    // A copy, because OpponentName is cleared at the end and may change while the box is open.
    const std::string name = s.OpponentName;
    Core.HintLine(Core.Bracketed(name) + Core.ShowText(texts::Quit));
    // Who is gone is settled before the box: events keep coming while it is open.
    s.PeerConnected = false;
    // SendToWatchers asks for a listening socket and not for PeerConnected, so it still works
    // here, but it must run before the list is cleared.
    SendToWatchers(ChallengerQuit{});
    ClearWatcherList();
    s.ServerClosePending = true;
    Core.Ports.Dialog->Message(Core.Bracketed(name) + Core.ShowText(texts::LeftDot));
    s.Mode = PlayMode::None;
    Control.FinishGame(GameOutcome::Unannounced);
    Control.ResetToPreGame(true);
    s.MyName.clear();
    s.OpponentName.clear();
    s.WatcherName.clear();
}

void NetworkSession::ServerSocket1ClientError(ConnectionId connection) {
    // The failed connection goes; its closing then does what a departure does
    // (a watcher's leaves the game alone, the challenger's ends it).
    if (Buffers.count(connection)) Core.Ports.Net->Close(connection);
    Buffers.erase(connection);
    Strangers.erase(connection);
}

// ---- Joining side events ------------------------------------------------------

void NetworkSession::ClientSocket1Connect() {
    // The first message fixes the role at the host, which closes a connection that stays silent
    // too long.
    const PlayState& s = Core.State;
    const WireMessage hello = s.Role == NetRole::Watcher
                                  ? WireMessage{WatcherHello{Wire(CutName(s.WatcherName))}}
                                  : WireMessage{ChallengerHello{Wire(CutName(s.MyName))}};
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
    const int batch = ++ReadBatches;
    // ClientBuffer is a member and outlives whatever a handler does; once a disconnect has cleared
    // it, the loop finds no further message.
    while (auto message = ClientBuffer.Next()) {
        Core.State.ReadBatch = batch;
        JoiningMessage(std::move(*message));
    }
}

void NetworkSession::JoiningMessage(std::string message) {
    PlayState& s = Core.State;
    const bool watcher = s.Role == NetRole::Watcher;
    // Parsing depends on the role, so Role must already be set when the first bytes arrive.
    auto parsed =
        ParseMessage(std::move(message), watcher ? Receiver::Watcher : Receiver::Challenger);
    if (!parsed) return;
    auto hint = [&](std::string bytes) { Core.HintLine(bytes); };
    std::visit(
        Overloaded{
            [&](const HostGreeting& m) { HostGreeted(m); },
            [&](const WatcherWelcome& m) {
                if (watcher && !s.PeerConnected) WatcherWelcomed(m);
            },
            [&](const WatcherHello& m) {
                hint(Core.Bracketed(Shown(CutName(m.Name))) + Core.ShowText(texts::WatcherJoined));
            },
            [&](const WatcherTalk& m) {
                WatcherLineHead(CutName(m.Name.value_or("")));
                Core.ChatLine(Shown(m.Text), ChatKind::Bare);
            },
            [&](const ChallengerTalk& m) { Core.ChatLine(Shown(m.Text), ChatKind::Opponent); },
            [&](const ChallengerTaken&) {
                if (!watcher) PlaceTaken();
            },
            [&](const NotBegun&) {
                JoinAnswered();
                hint(Core.ShowText(texts::NotBegun));
                s.Role = NetRole::Client;
                Control.ResetToPreGame(true);
            },
            [&](const HostTalk& m) { Core.ChatLine(Shown(m.Text), ChatKind::Own); },
            [&](const WatcherQuit& m) {
                hint(Core.ShowText(texts::WatcherWord) + Core.Bracketed(Shown(CutName(m.Name))) +
                     Core.ShowText(texts::LeftFull));
            },
            [&](const ChallengerQuit&) {
                // For a watcher PeerConnected means welcomed, and Gone stops the same departure
                // from being told twice.
                if (watcher && s.PeerConnected && !Watched.Gone) WatchedChallengerGone();
            },
            [&](const HostQuit&) {
                if (watcher && s.PeerConnected && !Watched.Gone) WatcherHostGone();
            },
            [&](const WatcherPosition& m) {
                if (watcher && s.PeerConnected) ApplyPosition(m);
            },
            [&](const TermsMessage& m) {
                if (!watcher && s.PeerConnected) Control.HandleTerms(m);
            },
            [&](const GameMessage& m) {
                // A watcher plays nothing; a challenger only once admitted.
                if (watcher || !s.PeerConnected) return;
                if (auto reply = Control.HandleGameMessage(m))
                    SendBytesToPeer(Build(GameSignal{*reply}));
            },
            [](const auto&) {},
        },
        *parsed);
}

void NetworkSession::HostGreeted(const HostGreeting& m) {
    PlayState& s = Core.State;
    const std::string name = Shown(CutName(m.Name));
    if (s.Role == NetRole::Watcher) {
        // A watcher sees the game from the host's side, so MyName holds the host's name. It is not
        // admitted by this greeting but by the welcome that follows its hello.
        s.MyName = name;
        Core.View.MyLabel.Caption = name;
        return;
    }
    if (s.PeerConnected) return; // greeted once
    JoinAnswered();
    s.OpponentName = name;
    Core.View.EnemyLabel.Caption = name;
    Core.HintLine(Core.Bracketed(name) + Core.ShowText(texts::AlreadyThere));
    s.PeerConnected = true;
    // A new host: nothing is agreed with it until it proposes.
    s.AgreedControl = {};
    s.AgreedAsianRules = false;
    if (Core.Ports.Waiting->IsShown()) Core.Ports.Waiting->Close();
}

void NetworkSession::WatcherWelcomed(const WatcherWelcome& m) {
    PlayState& s = Core.State;
    JoinAnswered();
    Core.HintLine(Core.ShowText(texts::Self) + Core.Bracketed(s.WatcherName) +
                  Core.ShowText(texts::WatchingJoined));
    s.PeerConnected = true;
    if (Core.Ports.Waiting->IsShown()) Core.Ports.Waiting->Close();
    s.OpponentName = Shown(CutName(m.OpponentName));
    Core.View.EnemyLabel.Caption = s.OpponentName;
    // Emptied before ApplyPosition, so that WatchPosition takes the first board as the start of
    // its record and not as a move.
    Watched = {};
    ApplyPosition(m.Position);
}

void NetworkSession::PlaceTaken() {
    PlayState& s = Core.State;
    // The place is taken; the host is still there. The close that follows is
    // no departure of the host.
    JoinAnswered();
    const std::string taken = Core.ShowText(texts::HaveOne);
    Core.HintLine(taken);
    s.PeerConnected = false;
    s.Mode = PlayMode::None;
    Core.Ports.Net->Disconnect();
    Control.ResetToPreGame(true);
    Core.View.MyLabel.Caption.clear();
    Core.View.EnemyLabel.Caption.clear();
    Core.Ports.Dialog->Message(taken);
}

void NetworkSession::WatchedChallengerGone() {
    // Told once: the host drops the watchers at its next tick.
    Watched.Gone = Watched.Ended = true;
    Watched.Running = false;
    const std::string name = Core.State.OpponentName;
    Core.HintLine(Core.Bracketed(name) + Core.ShowText(texts::LeftFull));
    Control.ResetToPreGame(true);
    Core.Ports.Dialog->Message(Core.Bracketed(name) + Core.ShowText(texts::GameOverLeft));
}

void NetworkSession::ApplyPosition(const WatcherPosition& position) {
    // The board comes first: WatchPosition reads the mover's colour from the board shown, which
    // must already hold the new position.
    Core.Position->TextToBoard(position.Text);
    Core.RedrawBoard(false);
    Core.State.HostRed = position.HostRed;
    Core.State.HostToMove = position.HostToMove;
    // The colour to move is Red when both flags agree. A red host to move gives Red, and so does a
    // black host who is waiting; if the flags differ it is Black.
    Control.GameClock().WatchedClocks(TermsOf(position),
                                      position.HostToMove == position.HostRed ? Red : Black);
    WatchPosition(position);
}

// ---- What a watcher makes of the positions -------------------------------------

bool NetworkSession::SideHasNoMove(int side) {
    // Tries each target for each piece of the side and stops at the first legal move. A side
    // without pieces counts as having no move.
    Game& g = *Core.Position;
    for (int from = 0; from < SquareCount; ++from) {
        if (g.IsEmpty(from) || g.BoardColor[from] != side) continue;
        for (int to = 0; to < SquareCount; ++to)
            if (to != from && g.IsLegalMove(from, to, side)) return false;
    }
    return true;
}

void NetworkSession::ShowWatchCounters() {
    // Counted afresh from the movers, so plies taken back drop out by themselves: Red, Black, Red
    // gives 2 and 1.
    int red = 0;
    int black = 0;
    for (int mover : Watched.Movers) ++(mover == Red ? red : black);
    Core.State.WatchedRedMoves = red;
    Core.State.WatchedBlackMoves = black;
}

namespace {

// One piece left one square for another: the colour of what moved it (read
// from the board shown, which already holds the new position), or -1.
int MoverBetween(const std::string& last, const std::string& board, const Game& shown) {
    int emptied = -1;
    int filled = -1;
    int changes = 0;
    for (int q = 0; q < SquareCount; ++q) {
        if (last[q] == board[q]) continue;
        ++changes;
        (board[q] == 'N' ? emptied : filled) = q;
    }
    const int colour = filled >= 0 ? shown.BoardColor[filled] : -1;
    // A capture changes two squares as well, since the target only swaps one piece for another. If
    // 'c' goes from square 10 to 13, last[10] and board[13] are both 'c' and the colour on 13 is
    // returned. Two plies at once, or a turned board, do not fit this pattern and give -1.
    if (changes == 2 && emptied >= 0 && filled >= 0 && last[emptied] == board[filled] &&
        (colour == Red || colour == Black))
        return colour;
    return -1;
}

} // namespace

void NetworkSession::WatchPosition(const WatcherPosition& position) {
    PlayState& s = Core.State;
    // Boards begins with the starting position, and Movers is always one shorter: entry i made the
    // ply from board i to board i + 1. Each branch below has to change both together.
    WatchedGame& w = Watched;
    const std::string board = position.Text.substr(0, SquareCount);
    if (const auto note = EndNoteOf(position)) {
        // The end has been told already, by an earlier note or by TellWatchedMate.
        if (!w.Running && w.Ended) return;
        Control.GameClock().WatchedClocks({}, 0);
        WatchedGameEnded(*note);
        return;
    }
    // The colour that was to move before this position.
    const int wasToMove = w.HostToMove == w.HostRed ? Red : Black;
    w.HostToMove = position.HostToMove;
    w.HostRed = position.HostRed;
    // The size is tested first, because compare throws when its start lies beyond the end of the
    // text.
    const bool setupStart = position.Text.size() >= SquareCount + 4 &&
                            position.Text.compare(SquareCount, 4, "END.") == 0;
    const int mover =
        setupStart || w.Boards.empty() ? -1 : MoverBetween(w.Boards.back(), board, *Core.Position);
    const auto seen = std::find(w.Boards.begin(), w.Boards.end(), board);
    if (setupStart || w.Boards.empty()) {
        w.Boards.assign(1, board);
        w.Movers.clear();
        w.Running = setupStart;
        if (setupStart) w.Ended = false;
    } else if (mover == wasToMove || (mover >= 0 && seen == w.Boards.end())) {
        // The right side's ply counts even if the board has been seen before, as in a repetition.
        // Out of turn it counts only with a new board, because taking a ply back looks like a move
        // too: after Red goes from A to B, the return to A also shows a red mover, but Black was
        // to move and A is known.
        w.Boards.push_back(board);
        w.Movers.push_back(mover);
        // After an announced end the boards are still followed, but the clocks do not start again.
        if (!w.Running && !w.Ended) {
            // The game is under way: its clocks start from nothing.
            w.Running = true;
            w.Ticks = 0;
            s.MyClock = s.OpponentClock = 0;
        }
    } else if (seen != w.Boards.end()) {
        // A position seen before in this game: plies were taken back.
        const auto kept = static_cast<std::size_t>(seen - w.Boards.begin()) + 1;
        w.Boards.resize(kept);
        w.Movers.resize(kept - 1);
    } else {
        // A new arrangement: another game is being prepared.
        w.Boards.assign(1, board);
        w.Movers.clear();
        w.Running = w.Ended = false;
        s.MyClock = s.OpponentClock = 0;
    }
    ShowWatchCounters();
    // A mate is told only after a ply has been seen, not on a position that was just laid out.
    if (w.Running && !w.Movers.empty()) TellWatchedMate();
}

void NetworkSession::WatchedGameEnded(const GameEndNote& note) {
    const PlayState& s = Core.State;
    // On this side MyName is the host and OpponentName the challenger, which is how HostLost picks
    // the loser's name.
    const std::string host = Core.Bracketed(s.MyName);
    const std::string challenger = Core.Bracketed(s.OpponentName);
    if (note.Kind == GameEndKind::Draw)
        WatcherEnd(Core.ShowText(texts::Handshake));
    else if (note.Kind == GameEndKind::Flag)
        WatcherEnd((note.HostLost ? host : challenger) + Core.ShowText(texts::net::LostOnTime) +
                   (note.HostLost ? challenger : host) + Core.ShowText(texts::net::Wins));
    else if (note.HostLost)
        WatcherEnd(host + Core.ShowText(texts::net::Resigned) + challenger +
                   Core.ShowText(texts::net::Wins));
    else
        WatcherEnd(challenger + Core.ShowText(texts::net::Resigned) + host +
                   Core.ShowText(texts::net::Wins));
}

void NetworkSession::TellWatchedMate() {
    const PlayState& s = Core.State;
    // Nothing left to play for the side to move: mate, told as the players would see it.
    const int toMove = Watched.HostToMove == Watched.HostRed ? Red : Black;
    // Having no legal move loses here whether or not the king is in check.
    if (!SideHasNoMove(toMove)) return;
    const std::string host = Core.Bracketed(s.MyName);
    const std::string challenger = Core.Bracketed(s.OpponentName);
    const bool hostMated = Watched.HostToMove;
    WatcherEnd((hostMated ? host : challenger) + Core.ShowText(texts::net::Mated) +
               (hostMated ? challenger : host) + Core.ShowText(texts::net::Wins));
}

void NetworkSession::WatcherEnd(std::string line) {
    // Both flags together make WatchPosition ignore a later end note, so a mate told here is not
    // followed by a second result for the same game.
    Watched.Running = false;
    Watched.Ended = true;
    Core.PlaySoundEffect(SoundEffect::End);
    Core.HintLine(line);
}

void NetworkSession::WatcherHostGone() {
    PlayState& s = Core.State;
    const std::string name = s.MyName;
    Watched = {};
    // Set again after the reset, so that ClientSocket1Disconnect does not tell the departure a
    // second time when the connection closes.
    Watched.Gone = Watched.Ended = true;
    s.PeerConnected = false;
    Core.PlaySoundEffect(SoundEffect::End);
    Core.HintLine(Core.Bracketed(name) + Core.ShowText(texts::LeftFull));
    Control.ResetToPreGame(true);
    Core.Ports.Dialog->Message(Core.Bracketed(name) + Core.ShowText(texts::GameOverLeft));
}

void NetworkSession::ClientSocket1Disconnect() {
    PlayState& s = Core.State;
    ClientBuffer.Clear();
    // Three cases share this event: a join that got no answer, a player whose host has left, and a
    // watcher whose host went silently. Only the first returns early, as JoinFailed does its own
    // clearing up.
    if (JoinWaitTicks >= 0 && !s.PeerConnected) {
        // Closed before any answer: the host could not take us.
        JoinFailed(ConnectFailure::Other);
        return;
    }
    if (s.PeerConnected && s.Role != NetRole::Watcher) {
        Core.PlaySoundEffect(SoundEffect::End);
        const std::string name = s.OpponentName;
        // Read before the box opens, since events during it may end the game.
        const bool running = s.GameOn() && s.StartAgreed;
        s.PeerConnected = false;
        Core.Ports.Dialog->Message(Core.Bracketed(name) + Core.ShowText(texts::LeftDot));
        if (running) ++Core.Setting.WinCount;
        Core.HintLine(Core.Bracketed(name) + Core.ShowText(texts::Quit));
    }
    // A watcher whose host went without a word is told so.
    if (s.Watching() && !Watched.Gone) WatcherHostGone();
    s.PeerConnected = false;
    // The watcher's role ends with the connection, so that the next join does not begin as a
    // watcher by accident.
    if (s.Role == NetRole::Watcher) s.Role = NetRole::Client;
    s.Mode = PlayMode::None;
    Control.FinishGame(GameOutcome::Unannounced);
    s.MyName.clear();
    s.OpponentName.clear();
    s.WatcherName.clear();
    Control.ResetToPreGame(true);
}

void NetworkSession::ClientSocket1Error() {
    ClientBuffer.Clear();
    // The reason is fetched while the failed connection is still there, before Disconnect.
    const ConnectFailure why = Core.Ports.Net->ClientFailure();
    Core.Ports.Net->Disconnect();
    if (JoinWaitTicks >= 0 && !Core.State.PeerConnected) JoinFailed(why);
}

void NetworkSession::JoinFailed(ConnectFailure why) {
    PlayState& s = Core.State;
    // With the wait over, the close caused by the next line cannot come back here as a second
    // failure.
    JoinAnswered();
    Core.Ports.Net->Disconnect();
    ClientBuffer.Clear();
    std::string_view reason = texts::net::ReasonOther;
    switch (why) {
    case ConnectFailure::Refused:
        reason = texts::net::ReasonRefused;
        break;
    case ConnectFailure::NoSuchHost:
        reason = texts::net::ReasonNoSuchHost;
        break;
    case ConnectFailure::TimedOut:
        reason = texts::net::ReasonTimedOut;
        break;
    case ConnectFailure::Unreachable:
        reason = texts::net::ReasonUnreachable;
        break;
    // Any other cause keeps the general reason set above.
    default:
        break;
    }
    const std::string text = Core.ShowText(texts::net::JoinFailed) + Core.Bracketed(s.HostAddress) +
                             Core.ShowText(reason);
    // Back to the start, as if the way of play had not been chosen.
    if (s.Role == NetRole::Watcher) s.Role = NetRole::Client;
    s.Mode = PlayMode::None;
    s.PeerConnected = false;
    Control.ResetToPreGame(true);
    Core.View.MyLabel.Caption.clear();
    Core.HintLine(text);
    Core.PlaySoundEffect(SoundEffect::End);
    if (Core.Ports.Waiting->IsShown()) Core.Ports.Waiting->Close();
    // The box comes last, when mode, role and labels are already back at the start for whatever
    // arrives while it is open.
    Core.Ports.Dialog->Message(text);
}

} // namespace xq
