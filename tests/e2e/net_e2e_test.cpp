// Network play over real loopback sockets: several forms with scripted
// dialogs in one process, each with the Qt transport, on a port the system
// chooses. Every wait is bounded and ends by itself.
#include "fakes.h"
#include "qt_transport.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

using xq::testing::FormFixture;
using xq::testing::Gbk;

constexpr int Deadline = 5000; // milliseconds for any one thing to happen

// One machine: real sockets and a form with fakes.
struct Machine {
    // Net stands before F because F is built with its address; in the reverse order of destruction
    // the form goes first, while the transport still exists.
    xq::ui::QtTransport Net{false, QHostAddress::LocalHost};
    FormFixture F;
    explicit Machine(int port) : F({}, &Net, port) {}
    xq::TChessForm& Form() { return *F.Form; }
    const xq::PlayState& State() { return F.Form->State(); }
    // Lines are joined without a separator, so a text the pane has wrapped is still found; Shown
    // below wants a box's whole text instead.
    bool Said(const std::string& utf8) const {
        std::string all;
        for (const std::string& line : F.ChatTexts()) all += line;
        return all.find(utf8) != std::string::npos;
    }
    bool Shown(const std::string& utf8) const {
        for (const std::string& t : F.Dialog.Shown)
            if (t == utf8) return true;
        return false;
    }
};

// Runs the event loop while it waits. The machines share one thread, so this is where queued
// socket traffic gets delivered; a condition still false after the deadline gives false, and the
// QVERIFY around it fails.
bool Eventually(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, Deadline);
}

// Lets queued socket events settle for a moment.
void Settle() {
    QTest::qWait(100);
}

// Keeps the machines of one test. They are held by pointer so that the references Host and Join
// return stay valid when the vector grows. Host comes first: it learns the port the system chose,
// and Join dials that port.
struct Room {
    std::vector<std::unique_ptr<Machine>> Machines;
    int Port = 0;

    // A host with the time control and the rules its mode dialog leaves.
    Machine& Host(xq::TimeControl control = {}, bool asianRules = false) {
        Machines.push_back(std::make_unique<Machine>(0));
        Machine& m = *Machines.back();
        m.F.Dialog.Mode = xq::ModeAnswer{
            xq::PlayChoice::Network, xq::NetChoice::Server, "Host", 1, asianRules, control};
        // The scripted mode answer has to be in place before the click that asks for it. Port 0
        // asked the system for a free port, so the real number is read back afterwards.
        m.Form().NewLabelClick();
        Port = m.Net.ListeningPort();
        return m;
    }
    Machine& Join(xq::NetChoice role, const std::string& name) {
        Machines.push_back(std::make_unique<Machine>(Port));
        Machine& m = *Machines.back();
        m.F.Dialog.Mode = xq::ModeAnswer{xq::PlayChoice::Network, role, name};
        m.F.Dialog.Inputs.push_back(std::string("127.0.0.1"));
        m.Form().NewLabelClick();
        return m;
    }
    // The tests call the timer handler themselves, so the steps that hang on it come at a known
    // moment.
    void Tick() {
        for (auto& m : Machines) m->Form().ChessTimerTimer();
    }
};

} // namespace

// Each test builds its own machines, so nothing carries over from one to the next; within a test
// the steps build on one another.
class NetE2eTest : public QObject {
    Q_OBJECT
  private slots:
    // Under one minute a side the challenger runs out: the host claims, the
    // challenger's own clock agrees, and both windows and tallies end the game.
    void AFlagFallsOverLoopback() {
        Room room;
        Machine& host = room.Host({xq::TimeKind::Increment, 60, 0, 0, 0});
        QVERIFY(room.Port > 0);
        Machine& chal = room.Join(xq::NetChoice::Client, "Chal");
        QVERIFY(
            Eventually([&] { return chal.State().PeerConnected && host.State().PeerConnected; }));
        // The host's start carries the terms. The challenger clicks after they have arrived, and
        // that second start makes the agreement.
        host.Form().NewLabelClick();
        QVERIFY(Eventually([&] { return chal.Said("本局时限：1分 + 0秒"); }));
        chal.Form().NewLabelClick();
        QVERIFY(Eventually([&] { return host.State().StartAgreed && chal.State().StartAgreed; }));
        QVERIFY(host.Said("本局时限：1分 + 0秒"));
        host.F.Drag(70, 67);
        // The move has to arrive first: from then on it is the challenger's clock that the minute
        // below uses up.
        QVERIFY(Eventually([&] { return chal.State().MyTurn; }));
        QCOMPARE(chal.F.Caption(chal.Form().Controls().EnemyTimeLabel1), std::string("01:00"));
        // Each machine has its own fake time, so both are advanced by 60 000 ms, the whole
        // 60-second allowance with no increment to add.
        for (Machine* m : {&host, &chal}) m->F.Time.Ms += 60'000;
        room.Tick();
        QVERIFY(Eventually([&] { return !host.State().GameOn() && !chal.State().GameOn(); }));
        QCOMPARE(host.Form().Config().WinCount, 1);
        QCOMPARE(chal.Form().Config().LossCount, 1);
        QVERIFY(chal.Said("黑方超时。"));
        room.Tick();
        QVERIFY(host.Shown("对方输了，呵呵！"));
        QVERIFY(chal.Shown("自己失败了，继续努力！"));
    }
    // The host's Asian rules go with its start; the challenger agrees, both
    // boards are refereed by them, and both panes say so.
    void TheHostsRulesTravelOverLoopback() {
        Room room;
        // 600 seconds read as 10 minutes in the announced text, then 30 seconds of reading, 3
        // times; the final true asks for Asian rules.
        Machine& host = room.Host({xq::TimeKind::ByoYomi, 600, 0, 30, 3}, true);
        QVERIFY(room.Port > 0);
        Machine& chal = room.Join(xq::NetChoice::Client, "Chal");
        QVERIFY(
            Eventually([&] { return chal.State().PeerConnected && host.State().PeerConnected; }));
        host.Form().NewLabelClick();
        QVERIFY(Eventually([&] { return chal.Said("本局棋规：亚洲棋规"); }));
        QVERIFY(chal.Said("本局时限：10分后读秒30秒 (3次)"));
        chal.Form().NewLabelClick();
        QVERIFY(Eventually([&] { return host.State().StartAgreed && chal.State().StartAgreed; }));
        QVERIFY(host.Said("本局棋规：亚洲棋规"));
        QVERIFY(host.Form().Board().Rules == xq::RuleSet::Asian);
        QVERIFY(chal.Form().Board().Rules == xq::RuleSet::Asian);
        QVERIFY(!host.Said("对方版本较旧"));
    }
    void ArrangementsAskedOverLoopback() {
        Room room;
        Machine& host = room.Host();
        QVERIFY(room.Port > 0);
        Machine& chal = room.Join(xq::NetChoice::Client, "Chal");
        QVERIFY(
            Eventually([&] { return chal.State().PeerConnected && host.State().PeerConnected; }));

        // "交换棋子" agreed: the colours change on both sides.
        chal.F.Dialog.Answers.push_back(true);
        // The yes was queued beforehand because the question is answered inside the waiting below,
        // when the request reaches the challenger.
        host.Form().ChangeChessClick();
        QVERIFY(!host.Form().Controls().NewLabel.Enabled);
        QVERIFY(Eventually([&] {
            return host.State().MyColor == xq::Black && host.Form().Controls().NewLabel.Enabled;
        }));
        QCOMPARE(chal.State().MyColor, static_cast<int>(xq::Red));

        // "摆局" agreed: the editor opens, and "开战" starts the position on both sides.
        chal.F.Dialog.Answers.push_back(true);
        host.Form().BaiJuClick();
        QVERIFY(Eventually([&] { return host.State().SetupMode(); }));
        QVERIFY(chal.State().SetupGame);
        // Each square is chosen with a right click, then the piece handler fills it: a red chariot
        // on 72 and a black piece on 13.
        for (int square : {72, 13}) {
            auto [x, y] = FormFixture::Centre(square);
            host.Form().ChessPanelMouseDown(x, y, xq::MouseButton::RightButton);
            if (square == 72)
                host.Form().HongCheClick();
            else
                host.Form().HeiShiClick(); // keeps the kings apart
        }
        host.Form().NewLabelClick();
        QVERIFY(Eventually([&] { return chal.State().GameOn() && chal.State().StartAgreed; }));
        QVERIFY(host.State().GameOn() && host.State().MyTurn);
        // The two players see the board from opposite sides, so square s of one is 89 - s of the
        // other: 72 here is 17 there.
        QCOMPARE(chal.Form().Board().BoardKind[89 - 72], xq::Chariot);
        QCOMPARE(chal.Form().Board().BoardColor[89 - 72], xq::Red);
    }
    // One room goes through a whole session, and the order matters: later parts rely on the
    // colours, tallies and connections left by earlier ones.
    void AWholeEveningOnLoopback() {
        Room room;
        Machine& host = room.Host();
        QVERIFY(room.Port > 0);
        QVERIFY(host.Net.Listening());

        // A watcher before any challenger is refused; its dialog stays until Esc.
        Machine& early = room.Join(xq::NetChoice::Watcher, "Early");
        QVERIFY(Eventually([&] { return early.Said("还没有开战，不能旁观。"); }));
        // The refusal does not take the waiting dialog down; Escape does, and the pane then
        // records that the user broke off.
        QVERIFY(early.F.Waiting.IsShown());
        early.F.Waiting.PressEscape();
        QVERIFY(early.Said("自己中断连接."));

        Machine& chal = room.Join(xq::NetChoice::Client, "Chal");
        QVERIFY(
            Eventually([&] { return chal.State().PeerConnected && host.State().PeerConnected; }));
        QVERIFY(chal.Said("【Host】已在."));
        QVERIFY(host.Said("【Chal】加入！"));
        Machine& a = room.Join(xq::NetChoice::Watcher, "A");
        QVERIFY(Eventually([&] { return a.State().PeerConnected; }));
        Machine& b = room.Join(xq::NetChoice::Watcher, "B");
        QVERIFY(Eventually([&] { return b.State().PeerConnected && a.Said("【B】旁观加入"); }));

        // A second challenger is refused; the first game is not disturbed.
        Machine& second = room.Join(xq::NetChoice::Client, "Second");
        QVERIFY(
            Eventually([&] { return second.Shown("但已经有攻擂者了,自己可以作为旁观者加入!"); }));
        QVERIFY(second.Said("但已经有攻擂者了,自己可以作为旁观者加入!"));
        Settle();
        QVERIFY(!second.Shown("【Host】走了."));
        QVERIFY(!second.State().PeerConnected);
        QCOMPARE(host.State().WatcherList.size(), std::size_t{3});

        // Fill the host up to ten connections; the eleventh is closed unanswered.
        std::vector<std::unique_ptr<QTcpSocket>> fillers;
        // Three connections are in use, so eight more make eleven: seven are greeted and one is
        // closed. Which one is not fixed, hence the counting.
        for (int i = 0; i < 8; ++i) {
            fillers.push_back(std::make_unique<QTcpSocket>());
            fillers.back()->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(room.Port));
        }
        auto count = [&](auto what) {
            int n = 0;
            for (auto& socket : fillers) n += what(*socket);
            return n;
        };
        auto greetedOne = [](QTcpSocket& s) { return s.bytesAvailable() > 0; };
        auto closedOne = [](QTcpSocket& s) {
            return s.state() == QAbstractSocket::UnconnectedState;
        };
        QVERIFY(Eventually([&] { return count(greetedOne) == 7 && count(closedOne) == 1; }));
        for (auto& socket : fillers)
            if (closedOne(*socket)) QCOMPARE(socket->bytesAvailable(), qint64{0});
        // Destroying the sockets closes them; the host has to drop back to three before the game
        // goes on.
        fillers.clear();
        QVERIFY(Eventually([&] { return host.Net.Connections().size() == 3; }));

        // Chat from each of the four.
        host.Form().TalkComboKeyDown(Gbk("line of host"));
        chal.Form().TalkComboKeyDown(Gbk("line of chal"));
        a.Form().TalkComboKeyDown(Gbk("line of A"));
        b.Form().TalkComboClick(Gbk("快点走！"));
        QVERIFY(Eventually([&] {
            for (Machine* m : {&host, &chal, &a, &b})
                for (const char* line : {"line of host", "line of chal", "line of A", "快点走！"})
                    if (!m->Said(line)) return false;
            return true;
        }));

        // The game: both start, moves, take-backs of two and of one ply.
        host.Form().NewLabelClick();
        chal.Form().NewLabelClick();
        QVERIFY(Eventually([&] { return host.State().StartAgreed && chal.State().StartAgreed; }));
        host.F.Drag(70, 67);
        QVERIFY(Eventually([&] { return chal.State().MyTurn; }));
        // Square 67 of the host is 89 - 67 = 22 on the challenger's board.
        QCOMPARE(chal.Form().Board().BoardKind[22], xq::Cannon);
        chal.F.Drag(64, 67);
        QVERIFY(Eventually([&] { return host.State().MyTurn; }));
        QVERIFY(Eventually([&] {
            return a.Form().Board().BoardToText() == host.Form().Board().BoardToText() &&
                   b.Form().Board().BoardToText() == host.Form().Board().BoardToText();
        }));
        // Two plies are played and the host is to move, so taking back its own move removes the
        // reply as well: 2 becomes 0. Further down the challenger is to move after one ply, and
        // just that one goes: 1 becomes 0.
        chal.F.Dialog.Answers = {true};
        host.Form().RepentLabelClick();
        QVERIFY(Eventually([&] {
            return host.Form().Board().PlyCount == 0 && chal.Form().Board().PlyCount == 0;
        }));
        QVERIFY(host.State().MyTurn);
        host.F.Drag(70, 67);
        QVERIFY(Eventually([&] { return chal.Form().Board().PlyCount == 1; }));
        chal.F.Dialog.Answers = {true};
        host.Form().RepentLabelClick();
        QVERIFY(Eventually([&] {
            return host.Form().Board().PlyCount == 0 && chal.Form().Board().PlyCount == 0;
        }));
        QVERIFY(host.State().MyTurn && !chal.State().MyTurn);
        host.F.Drag(70, 67);
        QVERIFY(Eventually([&] { return chal.State().MyTurn; }));

        // A refused draw, then an accepted one.
        chal.Form().DrawLabelClick();
        // No answer was queued for the host, and the scripted box then counts as a no.
        QVERIFY(Eventually([&] { return chal.Said("对方不同意和棋."); }));
        chal.F.Dialog.Answers = {true};
        host.Form().DrawLabelClick();
        QVERIFY(Eventually([&] { return !host.State().StartAgreed && !chal.State().StartAgreed; }));
        room.Tick();
        QVERIFY(host.Shown("双方握手言和！") && chal.Shown("双方握手言和！"));
        // The colours change hands when this game ends, so the challenger has red and moves first
        // in the next one.
        QCOMPARE(host.State().MyColor, static_cast<int>(xq::Black));
        QCOMPARE(chal.State().MyColor, static_cast<int>(xq::Red));

        // The next game with the colours exchanged; the challenger resigns.
        host.Form().NewLabelClick();
        chal.Form().NewLabelClick();
        QVERIFY(Eventually([&] { return host.State().StartAgreed && chal.State().StartAgreed; }));
        QVERIFY(chal.State().MyTurn);
        // The same squares serve either player, as each has its own pieces at the near side of its
        // board.
        chal.F.Drag(70, 67);
        QVERIFY(Eventually([&] { return host.State().MyTurn; }));
        chal.F.Dialog.Answers = {true};
        chal.Form().FailLabelClick();
        QVERIFY(Eventually([&] { return host.Said("【Chal】认输,自己获胜!"); }));
        room.Tick();
        const xq::Settings& h = host.Form().Config();
        const xq::Settings& c = chal.Form().Config();
        // Wins, losses, draws: one draw and one resignation so far, seen from opposite sides, give
        // 1-0-1 and 0-1-1.
        QCOMPARE(std::tuple(h.WinCount, h.LossCount, h.DrawCount), std::tuple(1, 0, 1));
        QCOMPARE(std::tuple(c.WinCount, c.LossCount, c.DrawCount), std::tuple(0, 1, 1));

        // A third game; the challenger leaves in the middle of it.
        host.Form().NewLabelClick();
        chal.Form().NewLabelClick();
        QVERIFY(Eventually([&] { return host.State().StartAgreed && chal.State().StartAgreed; }));
        // The connection is cut at the transport, with no resignation made through the form; the
        // host still books a win, its second.
        chal.Net.Disconnect();
        QVERIFY(Eventually([&] { return !host.State().PeerConnected; }));
        QCOMPARE(host.Form().Config().WinCount, 2);
        QVERIFY(host.Shown("【Chal】走了."));
        QVERIFY(Eventually(
            [&] { return a.Said("【Chal】走了。") && b.Shown("【Chal】走了。棋局结束。"); }));
        room.Tick();
        // Without its challenger the host closes up: after a tick it no longer listens, and the
        // watchers are cut off as well.
        QVERIFY(!host.Net.Listening());
        QVERIFY(host.Net.Connections().empty());
        QVERIFY(Eventually([&] { return !a.Net.ClientOpen() && !b.Net.ClientOpen(); }));
    }

    void ThePeerLeavesWhileAQuestionIsOpen() {
        Room room;
        Machine& host = room.Host();
        Machine& chal = room.Join(xq::NetChoice::Client, "Chal");
        QVERIFY(
            Eventually([&] { return host.State().PeerConnected && chal.State().PeerConnected; }));
        host.Form().NewLabelClick();
        chal.Form().NewLabelClick();
        QVERIFY(Eventually([&] { return host.State().StartAgreed && chal.State().StartAgreed; }));
        host.F.Drag(70, 67);
        QVERIFY(Eventually([&] { return chal.State().MyTurn; }));
        // The host's user reads the draw question; meanwhile the challenger's program ends.
        host.F.Dialog.WhileOpen.push_back([&] {
            // This runs while the host's box is open. The inner wait pumps events, so the
            // departure is handled before the box returns its answer.
            chal.Form().FormClose();
            QVERIFY(Eventually([&] { return !host.State().PeerConnected; }));
        });
        // The yes comes too late: the peer has left by then, so the game counts as a win for the
        // host and not as a draw.
        host.F.Dialog.Answers = {true};
        chal.Form().DrawLabelClick();
        QVERIFY(Eventually([&] { return !host.State().PeerConnected && !host.State().GameOn(); }));
        Settle();
        QCOMPARE(host.Form().Config().DrawCount, 0);
        QCOMPARE(host.Form().Config().WinCount, 1);
        QCOMPARE(chal.Form().Config().LossCount, 1);
        QVERIFY(!host.Form().Controls().EndLabel.Enabled);
    }

    void AHostilePeerLeavesTheGameAndTheOthersAlone() {
        Room room;
        Machine& host = room.Host();
        Machine& chal = room.Join(xq::NetChoice::Client, "Chal");
        QVERIFY(
            Eventually([&] { return host.State().PeerConnected && chal.State().PeerConnected; }));
        Machine& w = room.Join(xq::NetChoice::Watcher, "W");
        QVERIFY(Eventually([&] { return w.State().PeerConnected; }));
        host.Form().NewLabelClick();
        chal.Form().NewLabelClick();
        QVERIFY(Eventually([&] { return host.State().StartAgreed && chal.State().StartAgreed; }));
        host.F.Drag(70, 67);
        QVERIFY(Eventually([&] { return chal.State().MyTurn; }));
        const std::string board = host.Form().Board().BoardToText();

        QTcpSocket hostile;
        hostile.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(room.Port));
        QVERIFY(hostile.waitForConnected(Deadline));
        hostile.write("\x0F\x16\x0F\x16\x0F\x16WatcherEvil\x0B");
        // The literal is split because a hex escape takes in every hex digit after it; unsplit,
        // the digits 0007242 would become part of the last \x16.
        hostile.write("\x01\x02garbage\x0B\x0F\x16\x0F\x16\x0F\x16"
                      "0007242\x0B");
        hostile.write("\x0F\x16\x0F\x16\x0F\x16jjj\x0B");
        // This run of 100 KiB holds no \x0B, the byte that ends the pieces above. The host must
        // close the connection itself; the test does not.
        hostile.write(QByteArray(100 * 1024, 'x'));
        QVERIFY(Eventually([&] { return hostile.state() == QAbstractSocket::UnconnectedState; }));
        QCOMPARE(host.Form().Board().BoardToText(), board);
        QVERIFY(host.State().StartAgreed);
        QCOMPARE(host.Form().Config().WinCount, 0);
        chal.Form().TalkComboKeyDown("after the storm");
        QVERIFY(
            Eventually([&] { return w.Said("after the storm") && host.Said("after the storm"); }));
        // It was still the challenger's turn, so the move must go through; its square 67 is 22 for
        // the watcher, who sees the board from the host's side.
        chal.F.Drag(64, 67);
        QVERIFY(Eventually([&] { return w.Form().Board().BoardKind[22] == xq::Cannon; }));
    }

    void APortInUseIsExplained() {
        QTcpServer blocker;
        QVERIFY(blocker.listen(QHostAddress::LocalHost, 0));
        // The blocker stays open to the end of the test, so the port is taken when the form tries
        // to listen on it.
        Machine host(blocker.serverPort());
        host.F.Dialog.Mode = xq::ModeAnswer{xq::PlayChoice::Network, xq::NetChoice::Server, ""};
        host.Form().NewLabelClick();
        // No wait is needed: listening fails within the click, and the form is back at its
        // starting mode when the click returns.
        QVERIFY(!host.Net.Listening());
        QCOMPARE(host.State().Mode, xq::PlayMode::None);
        QVERIFY(!host.F.Dialog.Shown.empty());
        QVERIFY(QString::fromStdString(host.F.Dialog.Shown.back())
                    .contains(QString::fromUtf8("另一个程序正占用该端口")));
    }
};

// Supplies main with a QCoreApplication, so no display is needed. The moc include belongs after
// the class, because a Q_OBJECT class defined in a source file has its generated code compiled
// here.
QTEST_GUILESS_MAIN(NetE2eTest)
#include "net_e2e_test.moc"
