// Outside events reaching the form at awkward moments.
#include "fake_network.h"
#include "fakes.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

using testing::FormFixture;

// Each button gets its own fixture, so the second pass starts again from the untouched starting
// board.
TEST(FormEvents, OtherButtonsDuringADragDoNotChangeThePieceDragged) {
    for (MouseButton other : {MouseButton::RightButton, MouseButton::MiddleButton}) {
        FormFixture f;
        f.Choose(PlayChoice::SameMachine);
        f.Form->NewLabelClick();
        auto [fx, fy] = FormFixture::Centre(70); // Red's right cannon
        f.Form->ChessPanelMouseDown(fx, fy, MouseButton::LeftButton);
        ASSERT_TRUE(f.Form->State().DragActive);
        auto [ox, oy] = FormFixture::Centre(64); // the other cannon
        // This press lands on 64 while the piece from 70 is still held. It must leave PopupSquare
        // alone, because 64 to 67 is also a legal cannon move: a form that followed the second
        // press would still put a cannon on 67, and only the checks on 70 and 64 show which one
        // moved.
        f.Form->ChessPanelMouseDown(ox, oy, other);
        EXPECT_EQ(f.Form->State().PopupSquare, 70);
        auto [tx, ty] = FormFixture::Centre(67);
        f.Form->ChessPanelEndDrag(tx, ty, true);
        EXPECT_EQ(f.Form->Board().BoardKind[67], Cannon);
        EXPECT_TRUE(f.Form->Board().IsEmpty(70)) << "the cannon lifted first moved";
        EXPECT_FALSE(f.Form->Board().IsEmpty(64));
    }
}

TEST(FormEvents, FakeNetworkReportsEveryEventLaterAndInOrder) {
    // The in-memory network the flow tests play over: a connection's bytes
    // arrive in order, and a close reaches both ends, whoever closed it.
    struct Log : TransportEvents {
        std::vector<std::string> Seen;
        void ServerSocket1ClientConnect(ConnectionId c) override { Add("accept", c); }
        void ServerSocket1ClientRead(ConnectionId c, std::string_view b) override {
            Add("read " + std::string(b), c);
        }
        void ServerSocket1ClientDisconnect(ConnectionId c) override { Add("gone", c); }
        void ServerSocket1ClientError(ConnectionId c) override { Add("error", c); }
        void ClientSocket1Connect() override { Seen.push_back("connected"); }
        void ClientSocket1Read(std::string_view b) override {
            Seen.push_back("got " + std::string(b));
        }
        void ClientSocket1Disconnect() override { Seen.push_back("closed"); }
        void ClientSocket1Error() override { Seen.push_back("failed"); }
        // Host events carry the connection number because a host can serve several guests. The
        // client events are logged bare, as a client has just the one connection.
        void Add(const std::string& what, ConnectionId c) {
            Seen.push_back(what + " #" + std::to_string(c));
        }
    };
    testing::FakeHub hub;
    testing::FakeTransport host(hub, "127.0.0.1"), guest(hub, "127.0.0.2");
    Log hostLog, guestLog;
    host.SetEvents(&hostLog);
    guest.SetEvents(&guestLog);
    std::string why;
    ASSERT_TRUE(host.Listen(5790, why));
    testing::FakeTransport rival(hub, "127.0.0.1");
    EXPECT_FALSE(rival.Listen(5790, why)) << "the port is taken";

    // No transport listens at this address. The failure is delivered by Pump, not by Connect
    // itself.
    guest.Connect("127.0.0.9", 5790);
    hub.Pump();
    EXPECT_EQ(guestLog.Seen, std::vector<std::string>{"failed"});

    guest.Connect("127.0.0.1", 5790);
    EXPECT_TRUE(hostLog.Seen.empty()) << "nothing happens inside the call";
    hub.Pump();
    ASSERT_EQ(host.Connections().size(), 1u);
    const ConnectionId c = host.Connections().front();
    EXPECT_EQ(host.PeerAddress(c), "127.0.0.2");
    // These five calls only queue work. Pump then delivers both reads to the host before the
    // close, and the guest still gets "x" because it was written before the close.
    guest.WriteToServer("a");
    guest.WriteToServer("b");
    host.Write(c, "x");
    host.Close(c);
    host.Write(c, "lost"); // written after the close: never arrives
    hub.Pump();
    // The expected texts use the number the hub handed out, so the test does not depend on how
    // connections are numbered.
    EXPECT_EQ(hostLog.Seen, (std::vector<std::string>{
                                "accept #" + std::to_string(c), "read a #" + std::to_string(c),
                                "read b #" + std::to_string(c), "gone #" + std::to_string(c)}));
    // The log is never cleared, so "failed" from the first attempt stays in front. It also shows
    // that a transport can connect again after a failure.
    EXPECT_EQ(guestLog.Seen, (std::vector<std::string>{"failed", "connected", "got x", "closed"}));
    EXPECT_FALSE(guest.ClientOpen());
    EXPECT_TRUE(host.Connections().empty());
}

} // namespace
} // namespace xq
