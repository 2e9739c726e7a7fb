// Network games under a time control: the host's proposal and the peer's
// agreement, the time each move carries, flag claims checked by the other
// side's clock, watchers' clocks, and peers that know nothing of it.
#include "network_fixture.h"

#include "flow/time_control.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

using testing::Gbk;
using testing::Machine;
using testing::Network;
using testing::RawPeer;

constexpr TimeControl OneMinute{TimeKind::Increment, 60, 0, 0, 0};

// A host offering one minute a side, a challenger and a watcher.
struct TimedGame : ::testing::Test {
    Network Net;
    Machine& Host = Serve(Net, OneMinute);
    Machine& Chal = Net.Join(NetChoice::Client, "Chal", "127.0.0.2");
    Machine& Watch = Net.Join(NetChoice::Watcher, "W", "127.0.0.3");

    static Machine& Serve(Network& net, const TimeControl& control, bool asianRules = false) {
        Machine& m = net.Add("127.0.0.1");
        m.F.Dialog.Mode =
            ModeAnswer{PlayChoice::Network, NetChoice::Server, Gbk("Host"), 1, asianRules, control};
        m.Form().NewLabelClick();
        return m;
    }
    // Time passes on each machine's own clock; every timer ticks once.
    void Pass(long long host, long long chal, long long watcher) {
        Host.F.Time.Ms += host;
        Chal.F.Time.Ms += chal;
        Watch.F.Time.Ms += watcher;
        for (auto& m : Net.Machines) m->Form().ChessTimerTimer();
        Net.Pump();
    }
    void Pass(long long ms) { Pass(ms, ms, ms); }
    static std::string Mine(Machine& m) { return m.F.Caption(m.Form().Controls().MyTimeLabel1); }
    static std::string Theirs(Machine& m) {
        return m.F.Caption(m.Form().Controls().EnemyTimeLabel1);
    }
    void Start() {
        testing::StartGame(Net, Host, Chal);
        ASSERT_TRUE(Host.State().GameOn() && Host.State().StartAgreed);
        ASSERT_TRUE(Chal.State().GameOn() && Chal.State().StartAgreed);
    }
};

TEST_F(TimedGame, BothPlayersAgreeAndTheMoverSendsItsTime) {
    Start();
    EXPECT_TRUE(Host.Said("本局时限：1分 + 0秒"));
    EXPECT_TRUE(Chal.Said("本局时限：1分 + 0秒"));
    EXPECT_EQ(Chal.State().AgreedControl, OneMinute);
    EXPECT_EQ(Mine(Host), "01:00");
    EXPECT_EQ(Theirs(Chal), "01:00");
    // The host (Red) thinks ten seconds by its clock; the challenger's clock
    // counts eleven: within two seconds its own figure stands.
    Pass(10'000, 11'000, 10'000);
    Host.F.Drag(70, 67);
    Net.Pump();
    EXPECT_EQ(Mine(Host), "00:50");
    EXPECT_EQ(Theirs(Chal), "00:49") << "a second apart: this side's clock stands";
    EXPECT_EQ(Watch.F.Caption(Watch.Form().Controls().MyTimeLabel1), "00:50")
        << "the watcher sees the host's clock";
    EXPECT_EQ(Watch.F.Caption(Watch.Form().Controls().EnemyTimeLabel1), "01:00");
    // The challenger thinks; the host's clock of it runs five seconds ahead.
    Pass(20'000, 15'000, 15'000);
    Chal.F.Drag(70, 67);
    Net.Pump();
    EXPECT_EQ(Mine(Chal), "00:45");
    EXPECT_EQ(Theirs(Host), "00:45") << "five seconds apart: the mover's own clock counts";
    EXPECT_EQ(Watch.F.Caption(Watch.Form().Controls().EnemyTimeLabel1), "00:45");
    Pass(1'000);
    EXPECT_EQ(Watch.F.Caption(Watch.Form().Controls().MyTimeLabel1), "00:49")
        << "the watcher's clock of the side to move runs";
}

TEST_F(TimedGame, AFlagFallIsClaimedCheckedAndEndsTheGameForBoth) {
    Start();
    Pass(1'000);
    Host.F.Drag(70, 67);
    Net.Pump();
    // The challenger's minute runs out on both clocks.
    Pass(30'000);
    EXPECT_TRUE(Chal.State().GameOn());
    Pass(30'000);
    Pass(0);
    EXPECT_FALSE(Host.State().GameOn());
    EXPECT_FALSE(Chal.State().GameOn());
    EXPECT_TRUE(Host.Said("黑方超时。"));
    EXPECT_TRUE(Chal.Said("黑方超时。"));
    EXPECT_TRUE(Chal.Said("超时一方判负。"));
    EXPECT_EQ(Host.Form().Config().WinCount, 1);
    EXPECT_EQ(Chal.Form().Config().LossCount, 1);
    EXPECT_EQ(Host.Form().Config().LossCount, 0);
    Pass(0);
    EXPECT_TRUE(Host.Shown("对方输了，呵呵！"));
    EXPECT_TRUE(Chal.Shown("自己失败了，继续努力！"));
    EXPECT_TRUE(Watch.Said("【Chal】超时,【Host】获胜!"));
}

TEST_F(TimedGame, AClaimTheClaimedClockDeniesGoesOnWithItsTime) {
    Start();
    Pass(1'000);
    Host.F.Drag(70, 67);
    Net.Pump();
    // The host's clock runs far ahead of the challenger's: the claim is refused.
    Pass(61'000, 20'000, 20'000);
    EXPECT_TRUE(Host.State().GameOn());
    EXPECT_TRUE(Chal.State().GameOn());
    EXPECT_EQ(Theirs(Host), "00:40") << "the claimed side's own figure";
    EXPECT_EQ(Host.Form().Config().WinCount, 0);
    EXPECT_EQ(Chal.Form().Config().LossCount, 0);
}

TEST_F(TimedGame, AtOneSecondOfTheFlagTheClaimedSideConcedes) {
    Start();
    Pass(1'000);
    Host.F.Drag(70, 67);
    Net.Pump();
    // Two seconds of tolerance: the challenger's clock still shows 1.5 s.
    Pass(60'000, 58'500, 58'500);
    EXPECT_FALSE(Chal.State().GameOn());
    EXPECT_EQ(Chal.Form().Config().LossCount, 1);
}

// The host's rules go with its terms; a challenger that knows them agrees and
// both boards are refereed by them. The host's choice is kept for its next games.
TEST(NetworkRules, TheHostsRulesAreAgreedAndPlayedOnBothBoards) {
    struct Case {
        bool Asian;
        TimeControl Control;
    };
    for (const Case& c : {Case{true, {}}, Case{true, OneMinute}, Case{false, OneMinute}}) {
        SCOPED_TRACE(::testing::Message() << c.Asian << " " << TimeControlTerm(c.Control));
        Network net;
        Machine& host = TimedGame::Serve(net, c.Control, c.Asian);
        Machine& chal = net.Join(NetChoice::Client, "Chal", "127.0.0.2");
        testing::StartGame(net, host, chal);
        ASSERT_TRUE(host.State().StartAgreed && chal.State().StartAgreed);
        const RuleSet rules = c.Asian ? RuleSet::Asian : RuleSet::Program;
        EXPECT_EQ(host.Form().Board().Rules, rules);
        EXPECT_EQ(chal.Form().Board().Rules, rules);
        EXPECT_EQ(chal.State().AgreedAsianRules, c.Asian);
        for (Machine* m : {&host, &chal}) {
            EXPECT_EQ(m->Said("本局棋规：亚洲棋规"), c.Asian);
            EXPECT_EQ(m->Said("本局时限："), c.Control.On());
            EXPECT_FALSE(m->Said("对方版本较旧"));
        }
        EXPECT_EQ(host.Form().Config().AsianRules, c.Asian) << "kept for the next games";
    }
}

// Under the agreed Asian rules a ruling ends the game on both boards: idle
// shuttles of both horses repeat the start a third time, a draw.
TEST(NetworkRules, ARulingEndsTheGameInBothWindows) {
    Network net;
    Machine& host = TimedGame::Serve(net, {}, true);
    Machine& chal = net.Join(NetChoice::Client, "Chal", "127.0.0.2");
    testing::StartGame(net, host, chal);
    ASSERT_EQ(chal.Form().Board().Rules, RuleSet::Asian);
    // The challenger drags in its own frame, Black at the bottom.
    for (int round = 0; round < 2; ++round) {
        host.F.Drag(82, 65);
        net.Pump();
        chal.F.Drag(88, 69);
        net.Pump();
        host.F.Drag(65, 82);
        net.Pump();
        ASSERT_TRUE(host.State().GameOn() && chal.State().GameOn());
        chal.F.Drag(69, 88);
        net.Pump();
    }
    for (Machine* m : {&host, &chal}) {
        EXPECT_FALSE(m->State().GameOn());
        EXPECT_TRUE(m->Said("双方不变作和。"));
        EXPECT_EQ(m->Form().Board().PlyCount, 8) << "the last move reached both boards";
    }
}

// A host whose challenger is a raw peer of the given kind.
struct RawTimed : ::testing::Test {
    Network Net;
    Machine& Host = TimedGame::Serve(Net, OneMinute);
    RawPeer Peer{Net.Hub, "127.0.0.2"};
    void SetUp() override {
        Peer.Connect();
        Net.Pump();
        Peer.Send(ChallengerHello{"Raw"});
        Net.Pump();
        ASSERT_TRUE(Host.State().PeerConnected);
    }
    void Pass(long long ms) {
        Host.F.Time.Ms += ms;
        Host.Form().ChessTimerTimer();
        Net.Pump();
    }
};

TEST_F(RawTimed, AnOlderPeerPlaysWithoutAControlAndIsToldSo) {
    Host.Form().NewLabelClick();
    Net.Pump();
    EXPECT_TRUE(Peer.Got("Terms;tc=60+0")) << "the proposal goes with the start";
    // An older program answers the start and knows nothing of terms.
    Peer.Send(GameMessage{GameSignal{GameCode::StartAccept}});
    Peer.Send(GameMessage{StartRequest{}});
    Net.Pump();
    EXPECT_TRUE(Host.Said("对方版本较旧，不认时限：本局不限时。"));
    EXPECT_FALSE(Host.State().Countdown.On());
    Pass(120'000);
    EXPECT_TRUE(Host.State().GameOn()) << "no clock runs out";
    EXPECT_EQ(Host.F.Caption(Host.Form().Controls().MyTimeLabel1), "0:   00:   00");
}

// An older program answers the start without the terms: the game is played by
// the program's own rule, and the pane says so.
TEST(NetworkRules, AnOlderPeerMeansTheProgramsRuleSaidInThePane) {
    Network net;
    Machine& host = TimedGame::Serve(net, {}, true);
    RawPeer peer{net.Hub, "127.0.0.2"};
    peer.Connect();
    net.Pump();
    peer.Send(ChallengerHello{"Raw"});
    net.Pump();
    ASSERT_TRUE(host.State().PeerConnected);
    host.Form().NewLabelClick();
    net.Pump();
    EXPECT_TRUE(peer.Got("Terms;tc=none;rules=asian")) << "the proposal goes with the start";
    EXPECT_EQ(host.Form().Board().Rules, RuleSet::Asian) << "until the peer answers";
    peer.Send(GameMessage{GameSignal{GameCode::StartAccept}});
    peer.Send(GameMessage{StartRequest{}});
    net.Pump();
    ASSERT_TRUE(host.State().StartAgreed);
    EXPECT_TRUE(host.Said("对方版本较旧，不认亚洲棋规：本局按本程序规则。"));
    EXPECT_FALSE(host.Said("不认时限")) << "no control was proposed";
    EXPECT_FALSE(host.Said("本局棋规："));
    EXPECT_EQ(host.Form().Board().Rules, RuleSet::Program);
    EXPECT_FALSE(host.State().AgreedAsianRules);
}

TEST_F(RawTimed, ImpossibleTimesFromThePeerAreIgnoredWithAHint) {
    Host.Form().NewLabelClick();
    Net.Pump();
    Peer.Send(TermsMessage{{{"tc", "60+0"}}});
    Peer.Send(GameMessage{GameSignal{GameCode::StartAccept}});
    Peer.Send(GameMessage{StartRequest{}});
    Net.Pump();
    ASSERT_TRUE(Host.State().Countdown.On());
    Host.F.Drag(70, 67);
    Net.Pump();
    // Black's moves in Black's own frame; the wire turns them.
    Pass(5'000);
    Peer.Send(GameMessage{Move{70, 67, {{"t", "999000,0"}}}}); // beyond the control
    Net.Pump();
    EXPECT_TRUE(Host.Said("对方报来的用时不合时限，不予理会。"));
    EXPECT_EQ(Host.State().Countdown.TimeOf(Black).MainMs, 55'000)
        << "the host's own clock of the peer stands";
    Host.F.Drag(64, 66);
    Net.Pump();
    Pass(5'000);
    Peer.Send(GameMessage{Move{64, 66, {{"t", "-5,0"}}}}); // not a time
    Net.Pump();
    EXPECT_EQ(Host.Form().Board().PlyCount, 4) << "the moves themselves count";
    EXPECT_TRUE(Host.State().GameOn()) << "an impossible time never ends the game";
    EXPECT_EQ(Host.State().Countdown.TimeOf(Black).MainMs, 50'000);
}

} // namespace
} // namespace xq
