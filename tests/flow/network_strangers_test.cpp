// Strangers on the host's port, joins that fail, watchers at a game's end,
// chat between a Big5 and a GBK display, and names of any length.
#include "flow/network_session.h"
#include "network_fixture.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace xq {
namespace {

using testing::Gbk;
using testing::Machine;
using testing::Network;
using testing::RawPeer;

const std::string OldPeerMark("\x0B\x14\x11\x0B\x16\x0B", 6);

// How often the pane shows a text (wrapped lines joined again).
int TimesSaid(const Machine& m, const std::string& utf8) {
    std::string all;
    for (const std::string& line : m.F.ChatTexts()) all += line;
    int n = 0;
    // The search goes on one character after each hit, so overlapping matches would count
    // separately.
    for (auto at = all.find(utf8); at != std::string::npos; at = all.find(utf8, at + 1)) ++n;
    return n;
}

// The pane of a Big5 display, read as Big5.
std::string Big5Pane(const Machine& m) {
    std::string all;
    for (const ChatItem& item : m.F.Form->Chat().Items())
        if (item.What == ChatItem::Type::Text) all += ToUtf8(item.Bytes, CodePage::Big5);
    return all;
}

// One tick fires every machine's timer once and then delivers what that caused, so a timeout on
// one side is known to the other before the next tick. Ten ticks make a second on the game clocks:
// the watcher test below gets 2 seconds from 20.
void Tick(Network& net, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        for (auto& m : net.Machines) m->Form().ChessTimerTimer();
        net.Pump();
    }
}

// Every stranger has its own address and is held by pointer, so it stays at the same place in
// memory while the vector grows. The caller has to keep the vector for as long as the peers are to
// exist. None of them says anything yet.
std::vector<std::unique_ptr<RawPeer>> Strangers(Network& net, int count) {
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (int i = 0; i < count; ++i) {
        peers.push_back(std::make_unique<RawPeer>(net.Hub, "127.0.2." + std::to_string(i)));
        peers.back()->Connect();
    }
    net.Pump();
    return peers;
}

TEST(Strangers, OldPeerMarksOpenNoBoxAndTheChallengerStillGetsIn) {
    Network net;
    Machine& host = net.Host();
    // Thirty rounds of five make 150 connections, each closed by the host. The real challenger who
    // joins afterwards shows that they have not used up its places.
    for (int round = 0; round < 30; ++round) {
        auto peers = Strangers(net, 5);
        for (auto& p : peers) p->Send(OldPeerMark);
        net.Pump();
        for (auto& p : peers) EXPECT_TRUE(p->Closed);
    }
    EXPECT_TRUE(host.F.Dialog.Shown.empty()) << "no box from a connection never admitted";
    EXPECT_EQ(TimesSaid(host, "对方为1.20前的老版本,中断连接!"), 1) << "said once";
    EXPECT_TRUE(host.F.Waiting.IsShown()) << "the host goes on waiting";
    EXPECT_TRUE(host.Net.Listening());
    Machine& chal = net.Join(NetChoice::Client, "Chal", "127.0.0.2");
    EXPECT_TRUE(chal.State().PeerConnected);
    EXPECT_TRUE(host.State().PeerConnected);
}

TEST(Strangers, SilentConnectionsAreClosedAndAdmittedOnesMayStaySilent) {
    Network net;
    Machine& host = net.Host();
    auto idle = Strangers(net, MaxConnections);
    ASSERT_EQ(host.Net.Connections().size(), std::size_t(MaxConnections));
    // Checks both sides of the limit: after GreetingTicks - 1 ticks everyone is still connected,
    // and the very next tick closes them all.
    Tick(net, GreetingTicks - 1);
    for (auto& p : idle) EXPECT_FALSE(p->Closed) << "a few seconds to say who it is";
    Tick(net, 1);
    for (auto& p : idle) EXPECT_TRUE(p->Closed);
    EXPECT_TRUE(host.Net.Connections().empty());

    Machine& chal = net.Join(NetChoice::Client, "Chal", "127.0.0.2");
    Machine& watcher = net.Join(NetChoice::Watcher, "W", "127.0.0.3");
    ASSERT_TRUE(host.State().PeerConnected);
    ASSERT_TRUE(watcher.State().PeerConnected);
    // Three times the limit without a word: the deadline is only for connections that have not
    // said who they are, not for admitted players and watchers.
    Tick(net, 3 * GreetingTicks);
    EXPECT_TRUE(chal.State().PeerConnected);
    EXPECT_TRUE(watcher.State().PeerConnected);
    EXPECT_EQ(host.Net.Connections().size(), 2u);
}

TEST(Joining, AFailedJoinSaysWhyAndReturnsToTheStart) {
    struct Case {
        // Address is what the user types, Silent makes the hub give no reply at all for it, and
        // Ticks is how long the failure takes to show. A refusal and an unknown name are known
        // after the first Pump; silence lasts until JoinTicks.
        std::string Address;
        bool Silent;
        int Ticks;
        std::string Text;
    };
    const Case cases[] = {
        {"127.0.0.9", false, 0, "无法连接主机【127.0.0.9】：对方拒绝连接，该地址上没有人摆擂。"},
        {"nosuchhost.invalid", false, 0,
         "无法连接主机【nosuchhost.invalid】：找不到这个主机名称。"},
        {"10.255.255.1", true, JoinTicks, "无法连接主机【10.255.255.1】：连接超时，对方没有回应。"},
    };
    for (const Case& c : cases) {
        Network net;
        if (c.Silent) net.Hub.Silent.insert(c.Address);
        Machine& m = net.Add("127.0.0.2");
        m.F.Dialog.Mode = ModeAnswer{PlayChoice::Network, NetChoice::Client, Gbk("C")};
        m.F.Dialog.Inputs.push_back(c.Address);
        m.Form().NewLabelClick();
        net.Pump();
        Tick(net, c.Ticks);
        ASSERT_EQ(m.F.Dialog.Shown.size(), 1u) << c.Address;
        EXPECT_EQ(m.F.Dialog.Shown.back(), c.Text);
        EXPECT_TRUE(m.Said(c.Text));
        // A failed join goes back to the start like a cancelled one, but must not be reported as
        // the user's own doing.
        EXPECT_FALSE(m.Said("自己中断连接.")) << "the user did not interrupt";
        EXPECT_FALSE(m.F.Waiting.IsShown());
        EXPECT_EQ(m.State().Mode, PlayMode::None);
        EXPECT_TRUE(m.Form().Controls().NewLabel.Enabled);
        EXPECT_EQ(m.F.Caption(m.Form().Controls().NewLabel), "新局");
        // Well past another timeout there is still one box, so no join timer has been left
        // running.
        Tick(net, 2 * JoinTicks);
        EXPECT_EQ(m.F.Dialog.Shown.size(), 1u) << "said once";
    }
}

// The host turns the second challenger away and the connection ends. That end must not be taken
// for the host leaving, which would show the wrong words and could count as a win.
TEST(Joining, ASecondChallengerIsToldThePlaceIsTakenNotThatTheHostLeft) {
    Network net;
    Machine& host = net.Host();
    net.Join(NetChoice::Client, "One", "127.0.0.2");
    Machine& second = net.Join(NetChoice::Client, "Two", "127.0.0.3");
    EXPECT_TRUE(second.Said("但已经有攻擂者了,自己可以作为旁观者加入!"));
    EXPECT_TRUE(second.Shown("但已经有攻擂者了,自己可以作为旁观者加入!"));
    EXPECT_FALSE(second.Shown("【Host】走了."));
    EXPECT_FALSE(second.Said("【Host】退出了."));
    EXPECT_EQ(second.State().Mode, PlayMode::None);
    EXPECT_EQ(second.Form().Config().WinCount, 0);
    EXPECT_TRUE(host.State().PeerConnected);
}

// A host, a challenger and a watcher, the game running.
struct WatchedGame : ::testing::Test {
    Network Net;
    Machine& Host = Net.Host("Host");
    Machine& Chal = Net.Join(NetChoice::Client, "Chal", "127.0.0.2");
    Machine& W = Net.Join(NetChoice::Watcher, "W", "127.0.0.3");

    void SetUp() override {
        // Each side makes one move here, the host 70 to 67 and the challenger 64 to 67 on its own
        // board, so every test begins with Red to move and a count of one move each.
        testing::StartGame(Net, Host, Chal);
        Host.F.Drag(70, 67);
        Net.Pump();
        Chal.F.Drag(64, 67);
        Net.Pump();
        ASSERT_TRUE(Host.State().MyTurn);
    }
    std::string Caption(const LabelState& label) { return W.F.Caption(label); }
};

TEST_F(WatchedGame, TheEndOfTheGameReachesTheWatcherInThePlayersWords) {
    struct Case {
        const char* What;
        std::function<void(WatchedGame&)> End;
        std::string Words;
    };
    const Case cases[] = {
        {"the challenger resigns",
         [](WatchedGame& t) {
             // Answers the question that asks the resigning player to confirm.
             t.Chal.F.Dialog.Answers = {true};
             t.Chal.Form().FailLabelClick();
         },
         "【Chal】认输,【Host】获胜!"},
        {"the host resigns",
         [](WatchedGame& t) {
             t.Host.F.Dialog.Answers = {true};
             t.Host.Form().FailLabelClick();
         },
         "【Host】认输,【Chal】获胜!"},
        {"a draw",
         [](WatchedGame& t) {
             // Here the answer belongs to the other side: the challenger offers the draw and the
             // host accepts it.
             t.Host.F.Dialog.Answers = {true};
             t.Chal.Form().DrawLabelClick();
         },
         "双方握手言和！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The pane keeps the lines of the earlier cases, so the count is compared with the one
        // before; a mere search could find old words.
        const int before = TimesSaid(W, c.Words);
        c.End(*this);
        Net.Pump();
        // The result of a game is announced by the timer, so one tick is needed after the messages
        // have arrived.
        Tick(Net, 1);
        EXPECT_EQ(TimesSaid(W, c.Words), before + 1);
        // The next game, so that the next case has one to end.
        testing::StartGame(Net, Host, Chal);
        // Whoever has the first move is looked up, not assumed to be the host. The same drag suits
        // either player, as both see their own cannon on 70.
        Machine& red = Host.State().MyTurn ? Host : Chal;
        red.F.Drag(70, 67);
        Net.Pump();
    }
}

TEST_F(WatchedGame, TheWatchersCountersAndClocksRun) {
    // On a watcher the "My" labels belong to the host, whose side is at the bottom, and the
    // "Enemy" labels to the challenger.
    EXPECT_EQ(Caption(W.Form().Controls().MyBuFaLabel1), "1");
    EXPECT_EQ(Caption(W.Form().Controls().EnemyBuFaLabel1), "1");
    Host.F.Drag(88, 69); // the host's horse
    Net.Pump();
    EXPECT_EQ(Caption(W.Form().Controls().MyBuFaLabel1), "2");
    // Black to move: the challenger's clock runs on the watcher.
    Tick(Net, 20);
    EXPECT_EQ(Caption(W.Form().Controls().EnemyTimeLabel1), "0:   00:   02");
    EXPECT_EQ(Caption(W.Form().Controls().MyTimeLabel1), "0:   00:   00");
    // A take-back of the host's last move.
    Chal.F.Dialog.Answers = {true};
    Host.Form().RepentLabelClick();
    Net.Pump();
    // The challenger had not replied to the horse move, so taking back removes one ply: the host's
    // count falls from 2 to 1 and the challenger's stays at 1.
    EXPECT_EQ(Caption(W.Form().Controls().MyBuFaLabel1), "1");
    EXPECT_EQ(Caption(W.Form().Controls().EnemyBuFaLabel1), "1");
}

// The watcher learns of the departure twice, from the host's message and from the closing
// connection. The first opens the box and the second must add none.
TEST_F(WatchedGame, AWatcherIsToldWhenTheHostGoes) {
    Host.Form().FormClose();
    Net.Pump();
    EXPECT_TRUE(W.Shown("【Host】走了。棋局结束。"));
    EXPECT_TRUE(W.Said("【Host】走了。"));
    EXPECT_FALSE(W.State().PeerConnected);
    EXPECT_EQ(W.F.Dialog.Shown.size(), 1u) << "told once, not again when the connection closes";
}

// A host that speaks raw bytes, for watchers: it greets, welcomes with a
// position, and then sends whatever the test likes.
class RawHost : public TransportEvents {
  public:
    // The events are set before Listen, so that no connection can arrive without a receiver.
    explicit RawHost(testing::FakeHub& hub) : Net(hub, "127.0.0.1") {
        Net.SetEvents(this);
        std::string whyNot;
        Net.Listen(5790, whyNot);
    }
    void Send(const WireMessage& m) {
        for (ConnectionId c : Net.Connections()) Net.Write(c, Build(m));
    }
    void ServerSocket1ClientConnect(ConnectionId c) override {
        Net.Write(c, Build(HostGreeting{"Raw"}));
    }
    // Whatever a watcher sends is answered with the welcome, without looking at the bytes. One
    // read is expected, the watcher's hello; the position sent is the value First has at that
    // moment.
    void ServerSocket1ClientRead(ConnectionId c, std::string_view) override {
        Net.Write(c, Build(WatcherWelcome{"Chal", First}));
    }
    void ServerSocket1ClientDisconnect(ConnectionId) override {}
    void ServerSocket1ClientError(ConnectionId) override {}
    void ClientSocket1Connect() override {}
    void ClientSocket1Read(std::string_view) override {}
    void ClientSocket1Disconnect() override {}
    void ClientSocket1Error() override {}

    testing::FakeTransport Net;
    // Must be set before a watcher joins, since the welcome carries it.
    WatcherPosition First;
};

// Gives the text of a board holding just the listed pieces, each as square, side and kind, with
// squares counted from the host's side.
std::string Board(std::initializer_list<std::tuple<int, int, int>> pieces) {
    Game g;
    g.ClearBoard();
    for (auto [square, side, kind] : pieces)
        g.Put(square, static_cast<i16>(side), static_cast<i16>(kind));
    return g.BoardToText();
}

TEST(RawHostWatcher, AMateIsSeenAndAHostVanishingIsTold) {
    Network net;
    RawHost host(net.Hub);
    // Red (the host, at the bottom) to move: a chariot to the black king's row.
    host.First = {Board({{4, Black, King}, {84, Red, King}, {9, Red, Chariot}, {27, Red, Chariot}}),
                  true, true};
    Machine& w = net.Join(NetChoice::Watcher, "W", "127.0.0.3");
    ASSERT_TRUE(w.State().PeerConnected);
    // The chariot has gone from 27 to 0 and gives check along row 0. Squares 3 and 5 lie on the
    // same row, and 13 is covered by the chariot on 9, so the king on 4 has no escape. The last
    // flag turns false because the move has passed to Black.
    host.Send(WatcherPosition{
        Board({{4, Black, King}, {84, Red, King}, {9, Red, Chariot}, {0, Red, Chariot}}), true,
        false});
    net.Pump();
    EXPECT_TRUE(w.Said("【Chal】被将死,【Raw】获胜!"));
    // A host that floods "QuitCli" gets one box, not one a message.
    for (int i = 0; i < 200; ++i) host.Send(ChallengerQuit{});
    net.Pump();
    EXPECT_EQ(w.F.Dialog.Shown.size(), 1u);
    // The host goes without a word.
    host.Net.StopListening();
    net.Pump();
    EXPECT_FALSE(w.State().PeerConnected);
    EXPECT_EQ(w.F.Dialog.Shown.size(), 1u) << "the end was told already";

    Machine& w2 = net.Join(NetChoice::Watcher, "W2", "127.0.0.4");
    EXPECT_FALSE(w2.State().PeerConnected) << "nobody listens any more";
}

// Unlike the test above, no result has been told when the connection drops, so this time the
// watcher must get a box, and its board is cleared.
TEST(RawHostWatcher, AHostVanishingWithoutAWordIsTold) {
    Network net;
    RawHost host(net.Hub);
    host.First = {Board({{4, Black, King}, {84, Red, King}}), true, true};
    Machine& w = net.Join(NetChoice::Watcher, "W", "127.0.0.3");
    ASSERT_TRUE(w.State().PeerConnected);
    host.Net.StopListening();
    net.Pump();
    EXPECT_TRUE(w.Shown("【Raw】走了。棋局结束。"));
    EXPECT_TRUE(w.Said("【Raw】走了。"));
    EXPECT_TRUE(w.Form().Board().IsEmpty(4));
}

TEST(Big5Chat, TheWireKeepsGbkAndEachDisplayReadsIt) {
    Network net;
    Machine& host = net.Host("Host");
    // The last argument gives this machine a Big5 display, so what is typed there is passed in as
    // Big5 bytes. The host keeps GBK.
    Machine& chal = net.Join(NetChoice::Client, "繁體", "127.0.0.2", true);
    Machine& w = net.Join(NetChoice::Watcher, "觀眾", "127.0.0.3", true);
    ASSERT_TRUE(chal.State().PeerConnected);
    ASSERT_TRUE(w.State().PeerConnected);
    EXPECT_TRUE(host.Said("【繁體】加入！"));
    EXPECT_TRUE(host.Said("【觀眾】作为旁观者进入！"));
    EXPECT_NE(Big5Pane(chal).find("【Host】"), std::string::npos);

    chal.Form().TalkComboKeyDown(FromUtf8("你好，台灣 繁體", CodePage::Big5));
    host.Form().TalkComboKeyDown(Gbk("简体 hello"));
    w.Form().TalkComboKeyDown(FromUtf8("看棋", CodePage::Big5));
    net.Pump();
    // GBK holds both simplified and traditional characters, so the host sees the challenger's text
    // exactly as typed.
    EXPECT_TRUE(host.Said("你好，台灣 繁體"));
    EXPECT_TRUE(host.Said("看棋"));
    // Big5 has no simplified forms, so 简体 has to be shown in its traditional form.
    EXPECT_NE(Big5Pane(chal).find("簡體 hello"), std::string::npos);
    // 台 is in GB2312, so the Big5 table gives its traditional form.
    EXPECT_NE(Big5Pane(w).find("你好，臺灣 繁體"), std::string::npos) << Big5Pane(w);
    EXPECT_NE(Big5Pane(w).find("簡體 hello"), std::string::npos);
    EXPECT_NE(Big5Pane(chal).find("觀眾>:"), std::string::npos);
    EXPECT_NE(Big5Pane(chal).find("看棋"), std::string::npos);
}

TEST(Names, AHugeNameIsCutAndJoiningStillWorks) {
    Network net;
    Machine& host = net.Host(std::string(100000, 'h'));
    Machine& chal = net.Join(NetChoice::Client, std::string(100000, 'c'), "127.0.0.2");
    ASSERT_TRUE(chal.State().PeerConnected);
    ASSERT_TRUE(host.State().PeerConnected);
    // Both names are cut to the same limit, whichever side sent them, and the greeting still goes
    // through.
    EXPECT_EQ(host.State().OpponentName, std::string(MaxNameBytes, 'c'));
    EXPECT_EQ(chal.State().OpponentName, std::string(MaxNameBytes, 'h'));
    // A double-byte character is never split.
    std::string odd = "x";
    // One single byte and forty double-byte characters make 81 bytes, with every character
    // starting at an odd offset. A cut at exactly MaxNameBytes would fall inside a character, so
    // the name ends one byte earlier.
    for (int i = 0; i < 40; ++i) odd += Gbk("中");
    const std::string cut = CutName(odd);
    EXPECT_EQ(cut.size(), MaxNameBytes - 1);
    EXPECT_EQ(ToUtf8(cut).find('?'), std::string::npos);
}

} // namespace
} // namespace xq
