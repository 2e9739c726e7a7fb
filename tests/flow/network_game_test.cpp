// Network play between forms on an in-memory network: admission, a whole
// game with its requests and answers, chat, the tally, and departures.
#include "network_fixture.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

using testing::Gbk;
using testing::Machine;
using testing::Network;
using testing::RawPeer;

// Members are built in declaration order, and the order matters: the host must be listening before
// anyone joins, and the challenger must be admitted before the watchers, since a watcher without a
// challenger is refused. Each Join pumps the network, so every test starts with all four admitted
// but no start clicked. The references stay valid when a test adds a machine, because Network
// holds its machines by unique_ptr.
struct FourMachines : ::testing::Test {
    Network Net;
    Machine& Host = Net.Host("Host");
    Machine& Chal = Net.Join(NetChoice::Client, "Chal", "127.0.0.2");
    Machine& A = Net.Join(NetChoice::Watcher, "A", "127.0.0.3");
    Machine& B = Net.Join(NetChoice::Watcher, "B", "127.0.0.4");

    // Runs one timer tick on every form and then delivers what the ticks sent. No clock time is
    // added; tests call it after a game has ended, before looking at work left to the timer, such
    // as closing the host's server.
    void Tick() {
        for (auto& m : Net.Machines) m->Form().ChessTimerTimer();
        Net.Pump();
    }
    // Every watcher shows exactly the host's position.
    void WatchersSeeTheHostsBoard() {
        // Watchers use the host's frame, so the board texts must match as they are, with no
        // turning. The challenger is left out because its board is turned by half a circle.
        for (Machine* w : {&A, &B})
            EXPECT_EQ(w->Form().Board().BoardToText(), Host.Form().Board().BoardToText());
    }
};

TEST_F(FourMachines, AdmissionGreetsEverybodyAndClosesTheConnectingDialogs) {
    EXPECT_TRUE(Host.Said("【Chal】加入！"));
    EXPECT_TRUE(Chal.Said("【Host】已在."));
    EXPECT_TRUE(Host.Said("【A】作为旁观者进入！"));
    EXPECT_TRUE(A.Said("自己【A】旁观加入."));
    EXPECT_TRUE(Chal.Said("【B】旁观加入"));
    EXPECT_TRUE(A.Said("【B】旁观加入"));
    EXPECT_TRUE(B.Said("自己【B】旁观加入."));
    for (Machine* m : {&Host, &Chal, &A, &B}) {
        EXPECT_TRUE(m->State().PeerConnected);
        EXPECT_FALSE(m->F.Waiting.IsShown());
    }
    // The list holds connections in the order they were admitted, the challenger first: Chal at 0,
    // A at 1, B at 2. The host itself is not in it.
    ASSERT_EQ(Host.State().WatcherList.size(), 3u);
    EXPECT_EQ(Host.State().WatcherList[0].Name, "Chal");
    EXPECT_EQ(Host.State().WatcherList[2].Address, "127.0.0.4");
    EXPECT_EQ(Host.F.Caption(Host.Form().Controls().NewLabel), "开战");
    EXPECT_EQ(Chal.F.Caption(Chal.Form().Controls().EnemyLabel), "Host");
    EXPECT_EQ(A.F.Caption(A.Form().Controls().MyLabel), "Host");
    EXPECT_EQ(A.F.Caption(A.Form().Controls().EnemyLabel), "Chal");
    // Each player sees only its own pieces until the other clicks "开战".
    EXPECT_EQ(Chal.Form().Board().BoardKind[85], King);
    // Squares run row by row from the top left, nine to a row: 85 = 9 * 9 + 4 is the middle of the
    // bottom row, 4 the middle of the top row. Each player has its own side at the bottom.
    EXPECT_EQ(Chal.Form().Board().BoardColor[85], Black);
    EXPECT_TRUE(Chal.Form().Board().IsEmpty(4));
    WatchersSeeTheHostsBoard();
}

// Plays two games in one go, so later steps rest on earlier ones: the draw of the first game
// changes the colours for the second, and the tally at the end sums both.
TEST_F(FourMachines, AWholeGameWithTakeBacksDrawsAndAResignation) {
    Host.Form().NewLabelClick();
    Net.Pump();
    EXPECT_TRUE(Chal.Said("【Host】已经开始..."));
    EXPECT_TRUE(Host.Said("等待对方开始...."));
    // One click only proposes the start; StartAgreed becomes true on both sides once the second
    // player has clicked too.
    EXPECT_FALSE(Host.State().StartAgreed);
    Chal.Form().NewLabelClick();
    Net.Pump();
    EXPECT_TRUE(Host.State().StartAgreed && Chal.State().StartAgreed);
    EXPECT_TRUE(Host.Said("楚汉大战开始，红先!"));
    EXPECT_TRUE(Chal.Said("楚汉大战开始，红先!"));
    EXPECT_TRUE(Host.State().MyTurn);
    EXPECT_FALSE(Chal.State().MyTurn);
    EXPECT_EQ(Chal.Form().Board().BoardColor[4], Red) << "the host's pieces on top";

    // Red's cannon to the centre: the challenger sees it turned, the watchers as the host.
    Host.F.Drag(70, 67);
    Net.Pump();
    // The challenger's board is the host's turned by half a circle, so square n becomes 89 - n:
    // the cannon moved to 67 stands here on 89 - 67 = 22.
    EXPECT_EQ(Chal.Form().Board().BoardKind[22], Cannon);
    EXPECT_EQ(Chal.Form().Board().BoardColor[22], Red);
    EXPECT_TRUE(Chal.State().MyTurn);
    EXPECT_TRUE(Chal.F.Tray.Blinking);
    WatchersSeeTheHostsBoard();
    EXPECT_EQ(A.Form().Controls().TurnMarkerX, TurnMarkerLeft + 120) << "the challenger to move";
    Chal.F.Drag(64, 67);
    Net.Pump();
    // The same turn in the other direction: the challenger drags to 67 in its own frame, and the
    // host finds that cannon on 22.
    EXPECT_EQ(Host.Form().Board().BoardKind[22], Cannon);
    EXPECT_EQ(A.Form().Controls().TurnMarkerX, TurnMarkerLeft);

    // Asked by the side to move after the reply: two plies go on both sides.
    Chal.F.Dialog.Answers = {true};
    // The click only sends the request, so the label must be disabled before the Pump. The
    // question opens on the challenger's side during the Pump, which is why its answer is queued
    // beforehand.
    Host.Form().RepentLabelClick();
    EXPECT_FALSE(Host.Form().Controls().RepentLabel.Enabled);
    Net.Pump();
    EXPECT_EQ(Chal.F.Dialog.Shown.back(), "【Host】想悔棋,行不行?");
    // The host asks when it is to move again, so the challenger's reply and its own move both go:
    // 2 - 2 = 0 plies, and Red is to move as before.
    EXPECT_EQ(Host.Form().Board().PlyCount, 0);
    EXPECT_EQ(Chal.Form().Board().PlyCount, 0);
    EXPECT_EQ(Host.Form().Board().BoardKind[70], Cannon);
    EXPECT_TRUE(Host.State().MyTurn);
    EXPECT_FALSE(Chal.State().MyTurn);
    EXPECT_TRUE(Host.Form().Controls().RepentLabel.Enabled);
    WatchersSeeTheHostsBoard();

    // Asked right after one's own move: one ply.
    Host.F.Drag(70, 67);
    Net.Pump();
    // The earlier answer was used up by the first question, so each further question needs one
    // queued again.
    Chal.F.Dialog.Answers = {true};
    Host.Form().RepentLabelClick();
    Net.Pump();
    EXPECT_EQ(Host.Form().Board().PlyCount, 0);
    EXPECT_EQ(Chal.Form().Board().PlyCount, 0);
    EXPECT_TRUE(Host.State().MyTurn) << "Red's only ply went: Red to move";
    EXPECT_FALSE(Chal.State().MyTurn);

    Host.F.Drag(70, 67);
    Net.Pump();
    Chal.F.Drag(64, 67);
    Net.Pump();

    // A refused draw keeps "和棋" disabled; the next offer is accepted.
    Chal.Form().DrawLabelClick();
    // No answer is queued for the host here, and the question then counts as refused.
    Net.Pump();
    EXPECT_EQ(Host.F.Dialog.Shown.back(), "【Chal】想和棋,行不行？");
    EXPECT_TRUE(Chal.Said("对方不同意和棋."));
    EXPECT_FALSE(Chal.Form().Controls().DrawLabel.Enabled);
    EXPECT_TRUE(Host.State().StartAgreed);
    Chal.F.Dialog.Answers = {true};
    Host.Form().DrawLabelClick();
    Net.Pump();
    // The agreement ends as soon as the acceptance is delivered; the result dialogs, the tally and
    // the change of colours are looked at after the timer tick that follows.
    EXPECT_FALSE(Host.State().StartAgreed || Chal.State().StartAgreed);
    Tick();
    EXPECT_TRUE(Host.Shown("双方握手言和！"));
    EXPECT_TRUE(Chal.Shown("双方握手言和！"));
    EXPECT_EQ(Host.Form().Config().DrawCount, 1);
    EXPECT_EQ(Chal.Form().Config().DrawCount, 1);
    EXPECT_EQ(Host.State().MyColor, Black) << "colours change after every game";
    EXPECT_EQ(Chal.State().MyColor, Red);

    // The next game: the challenger is Red and moves first; the host resigns.
    StartGame(Net, Host, Chal);
    EXPECT_TRUE(Chal.State().MyTurn);
    // The host now plays Black and still sees its own king's side at the bottom: the frame follows
    // the player, not the colour.
    EXPECT_EQ(Host.Form().Board().BoardColor[85], Black);
    Chal.F.Drag(70, 67);
    Net.Pump();
    EXPECT_EQ(Host.Form().Board().BoardColor[22], Red);
    // The answer is queued on the host itself: the one who resigns is asked to confirm, not the
    // opponent.
    Host.F.Dialog.Answers = {true};
    Host.Form().FailLabelClick();
    Net.Pump();
    EXPECT_TRUE(Chal.Said("【Host】认输,自己获胜!"));
    Tick();
    EXPECT_TRUE(Host.Shown("自己失败了，继续努力！"));
    EXPECT_TRUE(Chal.Shown("对方输了，呵呵！"));
    EXPECT_EQ(Host.State().MyColor, Red);
    EXPECT_EQ(Chal.State().MyColor, Black);

    const Settings& h = Host.Form().Config();
    const Settings& c = Chal.Form().Config();
    // Order is wins, losses, draws. The first game added a draw to both; the second added a loss
    // to the host and a win to the challenger.
    EXPECT_EQ(std::tuple(h.WinCount, h.LossCount, h.DrawCount), std::tuple(0, 1, 1));
    EXPECT_EQ(std::tuple(c.WinCount, c.LossCount, c.DrawCount), std::tuple(1, 0, 1));
    // Watchers saw both games to the end, but a result counts for the players alone.
    for (Machine* w : {&A, &B}) EXPECT_EQ(w->Form().Config().WinCount, 0);

    Host.Form().ZhanKuangClick();
    ASSERT_FALSE(Host.F.Dialog.Notices.empty());
    EXPECT_EQ(Host.F.Dialog.Shown.back(), "联网对战: 胜 0  负 1  和 1");
    EXPECT_EQ(ToUtf8(Host.F.Dialog.Notices.back().Title), "战报");
    EXPECT_EQ(ToUtf8(Host.F.Dialog.Notices.back().ButtonCaption), "知道了");
}

TEST_F(FourMachines, ChatReachesWhomTheTableSays) {
    Host.Form().TalkComboKeyDown(Gbk("from host"));
    Chal.Form().TalkComboKeyDown(Gbk("from chal"));
    A.Form().TalkComboKeyDown(Gbk("from A"));
    Net.Pump();
    // Counts entries equal to the whole line, not merely containing it. A line relayed back to its
    // sender would therefore show as 2 there instead of 1.
    auto count = [](Machine& m, const std::string& line) {
        int n = 0;
        for (const std::string& t : m.F.ChatTexts()) n += t == line;
        return n;
    };
    for (Machine* m : {&Host, &Chal, &A, &B}) {
        EXPECT_EQ(count(*m, "from host"), 1);
        EXPECT_EQ(count(*m, "from chal"), 1);
        EXPECT_EQ(count(*m, "from A"), 1);
    }
    // The prefix before each line: own, opponent's, or picture 5 with the watcher's name.
    auto prefixOf = [](Machine& m, const std::string& line) {
        // The prefix is the item just before the body, so the search starts at 1 to keep i - 1 in
        // range. The first matching body decides.
        const auto& items = m.Form().Chat().Items();
        for (std::size_t i = 1; i < items.size(); ++i)
            if (ToUtf8(items[i].Bytes) == line && items[i].Style == ChatStyle::Body)
                return std::pair(ToUtf8(items[i - 1].Bytes), items[i - 1].Style);
        // Reached when the line is not shown at all; the empty text matches no expected prefix, so
        // the comparison fails.
        return std::pair(std::string(), ChatStyle::Spacer);
    };
    EXPECT_EQ(prefixOf(Host, "from host"), std::pair(std::string("Host>:"), ChatStyle::OwnName));
    EXPECT_EQ(prefixOf(Chal, "from host"), std::pair(std::string("Host>:"), ChatStyle::OtherName));
    // A watcher sits on the host's side, so the host's lines carry the style of its own name and
    // the challenger's that of the other.
    EXPECT_EQ(prefixOf(A, "from host"), std::pair(std::string("Host>:"), ChatStyle::OwnName));
    EXPECT_EQ(prefixOf(Host, "from chal"), std::pair(std::string("Chal>:"), ChatStyle::OtherName));
    EXPECT_EQ(prefixOf(B, "from chal"), std::pair(std::string("Chal>:"), ChatStyle::OtherName));
    for (Machine* m : {&Host, &Chal, &A, &B})
        EXPECT_EQ(prefixOf(*m, "from A"), std::pair(std::string("A>:"), ChatStyle::OtherName));

    // An empty line from a player shows nowhere; from a watcher, its name elsewhere.
    const auto before = B.Form().Chat().Items().size();
    Host.Form().TalkComboKeyDown("");
    Net.Pump();
    EXPECT_EQ(B.Form().Chat().Items().size(), before);
    A.Form().TalkComboKeyDown("");
    Net.Pump();
    // The count taken before the host's empty line still serves, since that line was just shown to
    // add nothing.
    EXPECT_GT(B.Form().Chat().Items().size(), before);

    // A phrase from the list goes at once; without a peer nothing goes.
    Chal.Form().TalkComboClick(Gbk("快点走！"));
    Net.Pump();
    EXPECT_EQ(count(Host, "快点走！"), 1);
}

TEST_F(FourMachines, ForgedKeywordsInChatStayText) {
    // Framing bytes are taken out before sending; a keyword further inside is plain text.
    const std::string forged =
        "x" + std::string(MsgHead) + "QuitSer" + std::string(1, MsgEnd) + "TalkSerjjj";
    // MsgEnd is what closes a message on the wire: left in the text, it would split this line in
    // two and turn its tail into a message of its own.
    Chal.Form().TalkComboKeyDown(forged);
    Net.Pump();
    EXPECT_TRUE(A.State().PeerConnected);
    EXPECT_TRUE(Host.Said("xQuitSerTalkSerjjj"));
    EXPECT_TRUE(A.Said("xQuitSerTalkSerjjj"));
}

TEST_F(FourMachines, AWatcherLeavingIsAnnouncedAndTheGameGoesOn) {
    B.Form().FormClose();
    B.Net.Disconnect();
    Net.Pump();
    // The host words its own line and ends it with a different full stop from the one the others
    // show, so the two texts are not interchangeable.
    EXPECT_TRUE(Host.Said("旁观者【B】走了."));
    EXPECT_TRUE(Chal.Said("旁观者【B】走了。"));
    EXPECT_TRUE(A.Said("旁观者【B】走了。"));
    // Three entries become two, and A moves to no other place: the challenger keeps index 0.
    ASSERT_EQ(Host.State().WatcherList.size(), 2u);
    EXPECT_EQ(Host.State().WatcherList[1].Name, "A");
    EXPECT_TRUE(Host.State().PeerConnected);
}

TEST_F(FourMachines, TheChallengerLeavingMidGameEndsEverything) {
    StartGame(Net, Host, Chal);
    Host.F.Drag(70, 67);
    Net.Pump();
    // Only the socket drops; the form is not closed and sends no farewell, so the host has to
    // notice the departure from the disconnection alone.
    Chal.Net.Disconnect();
    Net.Pump();
    EXPECT_EQ(Host.Form().Config().WinCount, 1);
    EXPECT_TRUE(Host.Said("【Chal】退出了."));
    EXPECT_TRUE(Host.Shown("【Chal】走了."));
    EXPECT_TRUE(A.Said("【Chal】走了。"));
    EXPECT_TRUE(B.Shown("【Chal】走了。棋局结束。"));
    EXPECT_FALSE(Host.State().PeerConnected);
    EXPECT_TRUE(Host.State().WatcherList.empty());
    EXPECT_EQ(Host.F.Caption(Host.Form().Controls().NewLabel), "新局");
    // The server is still open after the disconnection has been handled; closing it and dropping
    // the watchers waits for the tick below.
    EXPECT_TRUE(Host.Net.Listening());
    Tick();
    EXPECT_FALSE(Host.Net.Listening());
    EXPECT_TRUE(Host.Net.Connections().empty());
    EXPECT_FALSE(A.State().PeerConnected);
    EXPECT_FALSE(B.Net.ClientOpen());
}

// Only the host has clicked, so StartAgreed is still false and there is no running game to win.
TEST_F(FourMachines, TheChallengerLeavingBeforeTheStartCountsNothing) {
    Host.Form().NewLabelClick();
    Net.Pump();
    Chal.Net.Disconnect();
    Net.Pump();
    EXPECT_EQ(Host.Form().Config().WinCount, 0);
}

TEST_F(FourMachines, TheHostLeavingGivesTheChallengerAWinAndTellsTheWatchers) {
    StartGame(Net, Host, Chal);
    Host.Form().FormClose();
    Net.Pump();
    EXPECT_EQ(Host.Form().Config().LossCount, 1) << "closing a running game loses it";
    EXPECT_EQ(Chal.Form().Config().WinCount, 1);
    EXPECT_TRUE(Chal.Shown("【Host】走了."));
    EXPECT_TRUE(A.Said("【Host】走了。"));
    EXPECT_FALSE(A.State().PeerConnected);
    EXPECT_EQ(Chal.F.Caption(Chal.Form().Controls().NewLabel), "新局");
    EXPECT_FALSE(Chal.Form().Controls().EndLabel.Enabled);
}

// Unlike closing the window, which costs the host a loss in the test above, leaving by this label
// adds none. The two tallies may thus differ: the host still gains a win.
TEST_F(FourMachines, EndLabelLeavesWithoutCountingAndThePeerWins) {
    StartGame(Net, Host, Chal);
    Chal.F.Dialog.Answers = {true};
    Chal.Form().EndLabelClick();
    Net.Pump();
    EXPECT_EQ(Chal.Form().Config().LossCount, 0);
    EXPECT_TRUE(Chal.Said("自己走了."));
    EXPECT_EQ(Host.Form().Config().WinCount, 1);
}

TEST_F(FourMachines, TheHostWaitsOnAQuestionWhileThePeerLeaves) {
    StartGame(Net, Host, Chal);
    Host.F.Drag(70, 67);
    Net.Pump();
    // While the host's user reads the take-back question, the challenger goes.
    Host.F.Dialog.WhileOpen.push_back([&] {
        Chal.Net.Disconnect();
        Net.Pump();
    });
    // The host's consent comes after the peer has gone. It must not bring the game or its labels
    // back, nor count the win twice.
    Host.F.Dialog.Answers = {true};
    Chal.Form().RepentLabelClick();
    Net.Pump();
    EXPECT_FALSE(Host.State().PeerConnected);
    EXPECT_FALSE(Host.State().GameOn());
    EXPECT_FALSE(Host.Form().Controls().EndLabel.Enabled);
    EXPECT_EQ(Host.Form().Board().PlyCount, 0);
    EXPECT_EQ(Host.Form().Config().WinCount, 1);
    EXPECT_EQ(Host.F.Caption(Host.Form().Controls().NewLabel), "新局");
}

// The newcomer has seen none of the moves, so its board, colours and turn marker must all come
// from what the host sends on admission.
TEST_F(FourMachines, AWatcherJoiningMidGameSeesTheCurrentPosition) {
    StartGame(Net, Host, Chal);
    Host.F.Drag(70, 67);
    Net.Pump();
    Chal.F.Drag(64, 67);
    Net.Pump();
    Machine& late = Net.Join(NetChoice::Watcher, "Late", "127.0.0.5");
    EXPECT_EQ(late.Form().Board().BoardToText(), Host.Form().Board().BoardToText());
    EXPECT_EQ(late.Form().Controls().MyLabel.Color, LabelColor::RedText);
    EXPECT_EQ(late.Form().Controls().TurnMarkerX, TurnMarkerLeft) << "the host to move";
    EXPECT_TRUE(late.Form().Controls().TurnMarkerVisible);
}

// The refused form first gets the usual greeting and then the refusal; it ends up idle, and the
// host keeps neither its name nor a list entry for it.
TEST(NetworkAdmission, ASecondChallengerIsRefusedAndTheFirstGameGoesOn) {
    Network net;
    Machine& host = net.Host();
    Machine& first = net.Join(NetChoice::Client, "One", "127.0.0.2");
    Machine& second = net.Join(NetChoice::Client, "Two", "127.0.0.3");
    EXPECT_TRUE(second.Said("【Host】已在."));
    EXPECT_TRUE(second.Said("但已经有攻擂者了,自己可以作为旁观者加入!"));
    EXPECT_TRUE(second.Shown("但已经有攻擂者了,自己可以作为旁观者加入!"))
        << "the place is taken; the host has not left";
    EXPECT_FALSE(second.State().PeerConnected);
    EXPECT_EQ(second.F.Caption(second.Form().Controls().NewLabel), "新局");
    EXPECT_TRUE(first.State().PeerConnected);
    EXPECT_EQ(host.State().OpponentName, "One");
    EXPECT_EQ(host.State().WatcherList.size(), 1u);
}

// Shows why a challenger has to join first. The refusal does not end the wait by itself: the form
// returns to no mode when the user presses Esc.
TEST(NetworkAdmission, AWatcherBeforeAnyChallengerIsRefused) {
    Network net;
    net.Host();
    Machine& w = net.Join(NetChoice::Watcher, "W", "127.0.0.3");
    EXPECT_TRUE(w.Said("还没有开战，不能旁观。"));
    EXPECT_TRUE(w.F.Waiting.IsShown()) << "the dialog stays until Esc";
    w.F.Waiting.PressEscape();
    EXPECT_TRUE(w.Said("自己中断连接."));
    EXPECT_EQ(w.State().Mode, PlayMode::None);
}

TEST(NetworkAdmission, TheEleventhConnectionIsClosedUnanswered) {
    Network net;
    Machine& host = net.Host();
    net.Join(NetChoice::Client, "C", "127.0.0.2");
    // Nine watchers and the challenger fill the ten places, which the assertion below makes sure
    // of before the eleventh tries.
    for (int i = 0; i < 9; ++i)
        net.Join(NetChoice::Watcher, "W" + std::to_string(i), "127.0.1." + std::to_string(i));
    ASSERT_EQ(host.State().WatcherList.size(), 10u);
    // A raw peer records each complete message it receives, so an empty list shows that it was
    // closed without any answer.
    RawPeer eleventh(net.Hub, "127.0.0.99");
    eleventh.Connect();
    net.Pump();
    EXPECT_TRUE(eleventh.Messages.empty());
    EXPECT_TRUE(eleventh.Closed);
    EXPECT_EQ(host.Net.Connections().size(), 10u);
    EXPECT_EQ(host.State().WatcherList.size(), 10u);
}

TEST(NetworkAdmission, APortThatCannotBeOpenedIsExplainedAndTheWindowIsIdle) {
    Network net;
    net.Host("First");
    // The same address as the first host, and so the same port: the second attempt to listen has
    // to fail.
    Machine& second = net.Add("127.0.0.1");
    second.F.Dialog.Mode = ModeAnswer{PlayChoice::Network, NetChoice::Server, ""};
    second.Form().NewLabelClick();
    ASSERT_FALSE(second.F.Dialog.Shown.empty());
    EXPECT_EQ(second.F.Dialog.Shown.back(), "端口5790无法打开，不能摆擂：address already in use");
    EXPECT_FALSE(second.F.Waiting.IsShown());
    EXPECT_EQ(second.State().Mode, PlayMode::None);
    EXPECT_TRUE(second.Form().Controls().NewLabel.Enabled);
    EXPECT_EQ(second.F.Caption(second.Form().Controls().NewLabel), "新局");
}

TEST(NetworkAdmission, AFailedConnectionEndsTheWaitAndCancellingTheAddressIsIdle) {
    Network net;
    Machine& lone = net.Join(NetChoice::Client, "C", "127.0.0.2");
    EXPECT_FALSE(lone.F.Waiting.IsShown()) << "nobody listens: the wait ends at once";
    EXPECT_FALSE(lone.State().PeerConnected);
    EXPECT_EQ(lone.State().Mode, PlayMode::None);
    EXPECT_TRUE(lone.Form().Controls().NewLabel.Enabled);

    Machine& cancel = net.Add("127.0.0.3");
    cancel.F.Dialog.Mode = ModeAnswer{PlayChoice::Network, NetChoice::Client, ""};
    // Join would queue an address; this machine is set up by hand so that the question finds none.
    // It is asked, yet no waiting dialog opens and no connection is tried.
    cancel.Form().NewLabelClick(); // no input answer: cancelled
    EXPECT_EQ(cancel.F.Waiting.Shows, 0);
    EXPECT_EQ(cancel.State().Mode, PlayMode::None);
    EXPECT_EQ(ToUtf8(cancel.F.Dialog.InputsAsked.back().Title), "请输入主机地址");
    EXPECT_EQ(cancel.Net.Attempts, 0);
}

} // namespace
} // namespace xq
