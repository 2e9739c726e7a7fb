// Hostile clients against a real host on loopback: floods of connections that
// send the old-peer mark, connections that say nothing, a peer that stops
// reading, joins where nobody listens, and a challenger that floods questions. The host must stay
// up, its memory and its stack must stay within bounds, and the real challenger must get in. Every
// loop has a fixed number of rounds and every wait a deadline.
#include "fakes.h"
#include "flow/network_session.h"
#include "net/messages.h"
#include "qt_transport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <fstream>
#include <memory>

namespace {

using xq::testing::FormFixture;

constexpr int Deadline = 10000; // milliseconds for any one thing to happen

// A field of /proc/self/status in KiB: "VmRSS:" (resident memory) or
// "VmStk:" (the main thread's stack).
long Status(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == field) {
            status >> value;
            return value;
        }
    }
    return -1;
}

// Boxes that behave like the real ones: each runs a nested event loop for a
// moment, so that a box opened per connection would nest, and counts how deep.
class NestingDialogs : public xq::testing::ScriptedDialogs {
  public:
    int Depth = 0;
    int Deepest = 0;
    int Boxes = 0;
    void Message(const std::string& text) override {
        Nest();
        ScriptedDialogs::Message(text);
    }
    bool Question(const std::string& text) override {
        Nest();
        return ScriptedDialogs::Question(text);
    }

  private:
    void Nest() {
        ++Boxes;
        Deepest = std::max(Deepest, ++Depth);
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
        --Depth;
    }
};

// The host: real sockets, boxes that nest, the main timer running.
struct Host {
    xq::ui::QtTransport Net{false, QHostAddress::LocalHost};
    NestingDialogs Dialog;
    xq::testing::RecordingSound Sounds;
    xq::testing::FixedMeasure Measure;
    xq::testing::ManualThinker Engine;
    xq::testing::FakeMusic Tunes;
    xq::testing::FakeAttention Tray;
    xq::testing::FakeConnectingDialog Waiting;
    std::unique_ptr<xq::TChessForm> Form;
    QTimer Timer;
    int Port = 0;

    Host() {
        Form = std::make_unique<xq::TChessForm>(
            xq::FormPorts{&Dialog, &Sounds, &Measure, &Engine, &Net, &Waiting, &Tunes, &Tray},
            xq::Settings{}, xq::Environment{"box", "127.0.0.1", false, {}, 0});
        Form->FormCreate();
        Engine.PrepareDone();
        Dialog.Mode = xq::ModeAnswer{xq::PlayChoice::Network, xq::NetChoice::Server, "Host"};
        Form->NewLabelClick();
        Port = Net.ListeningPort();
        QObject::connect(&Timer, &QTimer::timeout, [this] { Form->ChessTimerTimer(); });
        Timer.start(100);
    }
    // Whether the pane shows the text (wrapped lines joined again).
    bool Said(const std::string& utf8) const {
        std::string all;
        for (const xq::ChatItem& item : Form->Chat().Items())
            if (item.Style == xq::ChatStyle::Body) all += xq::ToUtf8(item.Bytes);
        return all.find(utf8) != std::string::npos;
    }
};

// A joining machine with the real transport.
struct Joiner {
    xq::ui::QtTransport Net{false, QHostAddress::LocalHost};
    FormFixture F;
    Joiner(int port, xq::NetChoice role, const std::string& name, const std::string& address)
        : F({}, &Net, port) {
        F.Dialog.Mode = xq::ModeAnswer{xq::PlayChoice::Network, role, name};
        F.Dialog.Inputs.push_back(address);
        F.Form->NewLabelClick();
    }
    const xq::PlayState& State() const { return F.Form->State(); }
};

bool Eventually(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, Deadline);
}

// A port on which nobody listens: one the system gave and took back.
quint16 DeadPort(const QHostAddress& address) {
    QTcpServer probe;
    if (!probe.listen(address, 0)) return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

class HostileClientsTest : public QObject {
    Q_OBJECT
  private slots:
    // Item: the old-peer mark from connections never admitted.
    void OldPeerFloodsOpenNoBoxes() {
        Host host;
        QVERIFY(host.Port > 0);
        const long stackBefore = Status("VmStk:");
        constexpr int Rounds = 48;
        constexpr int WarmUp = 8; // rounds before memory is measured: pools fill up first
        constexpr int Batch = 25;
        long rssBefore = 0;
        for (int round = 0; round < Rounds; ++round) {
            if (round == WarmUp) rssBefore = Status("VmRSS:");
            std::vector<std::unique_ptr<QTcpSocket>> batch;
            for (int i = 0; i < Batch; ++i) {
                batch.push_back(std::make_unique<QTcpSocket>());
                batch.back()->connectToHost(QHostAddress::LocalHost,
                                            static_cast<quint16>(host.Port));
            }
            for (auto& s : batch) {
                QVERIFY(s->waitForConnected(Deadline));
                s->write("\x0B\x14\x11\x0B\x16\x0B", 6);
            }
            QVERIFY(Eventually([&] {
                for (auto& s : batch)
                    if (s->state() != QAbstractSocket::UnconnectedState) return false;
                return true;
            }));
        }
        QVERIFY(Eventually([&] { return host.Net.Connections().empty(); }));
        const long rssAfter = Status("VmRSS:");
        const long stackAfter = Status("VmStk:");
        qInfo("%d old-peer connections: RSS %ld -> %ld KiB over the last %d, stack %ld -> %ld "
              "KiB, boxes %d",
              Rounds * Batch, rssBefore, rssAfter, (Rounds - WarmUp) * Batch, stackBefore,
              stackAfter, host.Dialog.Boxes);
        QCOMPARE(host.Dialog.Boxes, 0);
        QCOMPARE(host.Dialog.Deepest, 0);
        QVERIFY(host.Said("对方为1.20前的老版本,中断连接!"));
        QVERIFY(host.Net.Listening());
        QVERIFY2(rssAfter - rssBefore < 16 * 1024, "the host's memory stays within 16 MiB more");
        QVERIFY2(stackAfter - stackBefore <= 64, "the host's stack does not grow");

        Joiner chal(host.Port, xq::NetChoice::Client, "Chal", "127.0.0.1");
        QVERIFY(Eventually([&] { return chal.State().PeerConnected; }));
        QVERIFY(host.Form->State().PeerConnected);
    }

    // Item: ten connections that say nothing hold no place for long.
    void SilentConnectionsMakeRoom() {
        Host host;
        const long rssBefore = Status("VmRSS:");
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < xq::MaxConnections; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(host.Port));
            QVERIFY(idle.back()->waitForConnected(Deadline));
        }
        QVERIFY(Eventually(
            [&] { return host.Net.Connections().size() == std::size_t(xq::MaxConnections); }));
        // Closed by the host within the greeting time (five seconds of its timer).
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (auto& s : idle)
                    if (s->state() != QAbstractSocket::UnconnectedState) return false;
                return true;
            },
            xq::GreetingTicks * 100 + Deadline));
        Joiner chal(host.Port, xq::NetChoice::Client, "Chal", "127.0.0.1");
        QVERIFY(Eventually([&] { return chal.State().PeerConnected; }));
        Joiner watcher(host.Port, xq::NetChoice::Watcher, "W", "127.0.0.1");
        QVERIFY(Eventually([&] { return watcher.State().PeerConnected; }));
        // Admitted and silent: they stay.
        QTest::qWait(xq::GreetingTicks * 100 + 1000);
        QVERIFY(chal.State().PeerConnected && watcher.State().PeerConnected);
        QCOMPARE(host.Net.Connections().size(), std::size_t(2));
        QVERIFY(Status("VmRSS:") - rssBefore < 32 * 1024);
    }

    // Item: a peer that does not read is closed when too much waits for it,
    // and what was held for it is given back.
    void APeerThatDoesNotReadIsCutOff() {
        xq::ui::QtTransport server(false, QHostAddress::LocalHost);
        struct Events : xq::TransportEvents {
            std::vector<xq::ConnectionId> Accepted, Closed;
            void ServerSocket1ClientConnect(xq::ConnectionId c) override { Accepted.push_back(c); }
            void ServerSocket1ClientRead(xq::ConnectionId, std::string_view) override {}
            void ServerSocket1ClientDisconnect(xq::ConnectionId c) override { Closed.push_back(c); }
            void ServerSocket1ClientError(xq::ConnectionId) override {}
            void ClientSocket1Connect() override {}
            void ClientSocket1Read(std::string_view) override {}
            void ClientSocket1Disconnect() override {}
            void ClientSocket1Error() override {}
        } events;
        server.SetEvents(&events);
        std::string whyNot;
        QVERIFY(server.Listen(0, whyNot));
        QTcpSocket sleeper;
        sleeper.setReadBufferSize(1);
        sleeper.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
        sleeper.connectToHost(QHostAddress::LocalHost,
                              static_cast<quint16>(server.ListeningPort()));
        QVERIFY(sleeper.waitForConnected(Deadline));
        QVERIFY(Eventually([&] { return events.Accepted.size() == 1; }));
        const xq::ConnectionId c = events.Accepted.front();
        const long rssBefore = Status("VmRSS:");
        const std::string chunk(64 * 1024, 'x');
        // At most 64 MiB offered; the connection must go long before.
        int written = 0;
        for (; written < 1024 && !server.Connections().empty(); ++written) {
            server.Write(c, chunk);
            QCoreApplication::processEvents();
        }
        qInfo("closed after %d KiB offered", written * 64);
        QVERIFY(server.Connections().empty());
        QVERIFY(written * 64 * 1024 < 64 * 1024 * 1024);
        QVERIFY(Eventually([&] { return events.Closed.size() == 1; }));
        QTest::qWait(200);
        const long rssAfter = Status("VmRSS:");
        qInfo("RSS %ld -> %ld KiB", rssBefore, rssAfter);
        QVERIFY2(rssAfter - rssBefore < 8 * 1024, "the unsent data is given back");
    }

    // Item: joining where nobody listens says why at once and returns to the start.
    void AJoinWhereNobodyListensSaysWhy() {
        struct Case {
            QHostAddress Where;
            std::string Typed;
        };
        const Case cases[] = {{QHostAddress::LocalHost, "127.0.0.1"},
                              {QHostAddress::LocalHostIPv6, "[::1]"},
                              {QHostAddress::LocalHost, "localhost"}};
        for (const Case& c : cases) {
            const quint16 port = DeadPort(c.Where);
            QVERIFY(port > 0);
            Joiner lone(port, xq::NetChoice::Client, "C", c.Typed);
            const std::string expected =
                "无法连接主机【" + c.Typed + "】：对方拒绝连接，该地址上没有人摆擂。";
            QVERIFY2(Eventually([&] { return !lone.F.Dialog.Shown.empty(); }), c.Typed.c_str());
            QCOMPARE(lone.F.Dialog.Shown.back(), expected);
            QVERIFY(!lone.F.Waiting.IsShown());
            QCOMPARE(lone.State().Mode, xq::PlayMode::None);
            QVERIFY(lone.F.Form->Controls().NewLabel.Enabled);
        }
    }

    // Item: "localhost" and "[::1]" reach a host on either loopback.
    void LocalhostReachesBothLoopbacks() {
        struct Case {
            QHostAddress Listen;
            std::string Typed;
        };
        const Case cases[] = {{QHostAddress::LocalHostIPv6, "localhost"},
                              {QHostAddress::LocalHostIPv6, "[::1]"},
                              {QHostAddress::LocalHost, "localhost"},
                              {QHostAddress::LocalHost, "127.0.0.1"}};
        for (const Case& c : cases) {
            xq::ui::QtTransport net(false, c.Listen);
            FormFixture host({}, &net, 0);
            host.Dialog.Mode = xq::ModeAnswer{xq::PlayChoice::Network, xq::NetChoice::Server, "H"};
            host.Form->NewLabelClick();
            QVERIFY(net.ListeningPort() > 0);
            Joiner chal(net.ListeningPort(), xq::NetChoice::Client, "C", c.Typed);
            QVERIFY2(Eventually([&] { return chal.State().PeerConnected; }), c.Typed.c_str());
            QVERIFY(Eventually([&] { return host.Form->State().PeerConnected; }));
        }
    }

    // Items: a challenger that floods questions gets one box at a time, and an
    // answer given after the game ended is neither sent nor counted.
    void QuestionsFromTheChallengerNeverStack() {
        Host host;
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(host.Port));
        QVERIFY(peer.waitForConnected(Deadline));
        peer.write(QByteArray::fromStdString(xq::Build(xq::ChallengerHello{"Raw"})));
        QVERIFY(Eventually([&] { return host.Form->State().PeerConnected; }));
        const long stackBefore = Status("VmStk:");
        std::string flood;
        for (int i = 0; i < 40; ++i) {
            flood += xq::Build(xq::GameMessage{xq::GameSignal{xq::GameCode::SetupRequest}});
            flood += xq::Build(xq::GameMessage{xq::StartRequest{{{81, 5}}}});
        }
        peer.write(QByteArray::fromStdString(flood));
        QByteArray received;
        QVERIFY(Eventually([&] {
            received += peer.readAll();
            return received.count("ccc") >= 40 && received.count("555") >= 40;
        }));
        // Boxes may follow one another as the flood arrives; they never nest.
        qInfo("80 questions flooded: %d boxes, at most %d open at once", host.Dialog.Boxes,
              host.Dialog.Deepest);
        QCOMPARE(host.Dialog.Deepest, 1);
        QVERIFY2(Status("VmStk:") - stackBefore <= 64, "the host's stack does not grow");

        // The game runs; the peer offers a draw and resigns while the host reads the offer.
        host.Form->NewLabelClick();
        peer.write(QByteArray::fromStdString(xq::Build(xq::GameMessage{xq::StartRequest{}})));
        QVERIFY(Eventually([&] { return host.Form->State().StartAgreed; }));
        host.Dialog.Answers = {true};
        host.Dialog.WhileOpen.push_back([&] {
            peer.write(QByteArray::fromStdString(
                xq::Build(xq::GameMessage{xq::GameSignal{xq::GameCode::Resign}})));
            QVERIFY(Eventually([&] { return !host.Form->State().StartAgreed; }));
        });
        received.clear();
        peer.write(QByteArray::fromStdString(
            xq::Build(xq::GameMessage{xq::GameSignal{xq::GameCode::DrawOffer}})));
        QVERIFY(Eventually([&] { return host.Form->Config().WinCount == 1; }));
        QTest::qWait(300);
        received += peer.readAll();
        QVERIFY2(!received.contains("hhh"), "no yes to a draw in a game already won");
        QCOMPARE(host.Form->Config().DrawCount, 0);
    }
};

QTEST_GUILESS_MAIN(HostileClientsTest)
#include "hostile_clients_test.moc"
