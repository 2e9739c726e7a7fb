#pragma once
// Several machines on one in-memory network: a host, joining forms, and raw
// peers that write whatever bytes a test likes.
#include "fake_network.h"
#include "fakes.h"
#include "net/messages.h"
#include "net/protocol.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace xq::testing {

// One machine: its sockets and a form with fakes.
struct Machine {
    FakeTransport Net;
    FormFixture F;
    Machine(FakeHub& hub, const std::string& address, Settings settings = {}, bool big5 = false)
        : Net(hub, address), F(settings, &Net, 5790, nullptr, big5) {}
    TChessForm& Form() { return *F.Form; }
    const PlayState& State() { return F.Form->State(); }
    // Whether the pane shows the text (wrapped lines are joined again).
    bool Said(const std::string& utf8) const {
        std::string all;
        for (const std::string& line : F.ChatTexts()) all += line;
        return all.find(utf8) != std::string::npos;
    }
    bool Shown(const std::string& utf8) const {
        for (const std::string& text : F.Dialog.Shown)
            if (text == utf8) return true;
        return false;
    }
};

// A peer that speaks bytes only: it records every message it receives.
class RawPeer : public TransportEvents {
  public:
    RawPeer(FakeHub& hub, const std::string& address) : Net(hub, address) { Net.SetEvents(this); }
    void Connect(int port = 5790) { Net.Connect("127.0.0.1", port); }
    void Send(const std::string& bytes) { Net.WriteToServer(bytes); }
    void Send(const WireMessage& m) { Net.WriteToServer(Build(m)); }

    std::vector<std::string> Messages; // complete messages, MsgEnd removed
    bool Connected = false;
    bool Closed = false;

    void ServerSocket1ClientConnect(ConnectionId) override {}
    void ServerSocket1ClientRead(ConnectionId, std::string_view) override {}
    void ServerSocket1ClientDisconnect(ConnectionId) override {}
    void ServerSocket1ClientError(ConnectionId) override {}
    void ClientSocket1Connect() override { Connected = true; }
    void ClientSocket1Read(std::string_view bytes) override {
        Held += bytes;
        while (auto m = CutMessage(Held)) Messages.push_back(*m);
    }
    void ClientSocket1Disconnect() override { Closed = true; }
    void ClientSocket1Error() override { Closed = true; }

    // Whether a received message begins with MsgHead and the keyword.
    bool Got(std::string_view keyword) const {
        for (const std::string& m : Messages)
            if (m.starts_with(std::string(MsgHead) + std::string(keyword))) return true;
        return false;
    }

    FakeTransport Net;

  private:
    std::string Held;
};

struct Network {
    FakeHub Hub;
    std::vector<std::unique_ptr<Machine>> Machines;

    Machine& Add(const std::string& address, Settings settings = {}, bool big5 = false) {
        Machines.push_back(std::make_unique<Machine>(Hub, address, settings, big5));
        return *Machines.back();
    }
    void Pump() { Hub.Pump(); }

    // A host listening, named as given.
    Machine& Host(const std::string& name = "Host") {
        Machine& m = Add("127.0.0.1");
        m.F.Dialog.Mode = ModeAnswer{PlayChoice::Network, NetChoice::Server, Gbk(name)};
        m.Form().NewLabelClick();
        return m;
    }
    // A challenger or watcher that has connected and had its answer.
    Machine& Join(NetChoice role, const std::string& name, const std::string& address,
                  bool big5 = false) {
        Machine& m = Add(address, {}, big5);
        m.F.Dialog.Mode = ModeAnswer{PlayChoice::Network, role,
                                     big5 ? FromUtf8(name, CodePage::Big5) : Gbk(name)};
        m.F.Dialog.Inputs.push_back(std::string("127.0.0.1"));
        m.Form().NewLabelClick();
        Pump();
        return m;
    }
};

// Both players click "开战" (host first) and the game runs on both sides.
inline void StartGame(Network& net, Machine& host, Machine& challenger) {
    host.Form().NewLabelClick();
    net.Pump();
    challenger.Form().NewLabelClick();
    net.Pump();
}

// A host form whose challenger is a raw peer.
struct RawChallenger : ::testing::Test {
    Network Net;
    Machine& Host = Net.Host("Host");
    RawPeer Peer{Net.Hub, "127.0.0.2"};

    void SetUp() override {
        Peer.Connect();
        Net.Pump();
        Peer.Send(ChallengerHello{"Raw"});
        Net.Pump();
        ASSERT_TRUE(Host.State().PeerConnected);
    }
    // The game runs: the host clicked "开战" and accepted the peer's start.
    void Start() {
        Host.Form().NewLabelClick();
        Peer.Send(GameMessage{StartRequest{}});
        Net.Pump();
        ASSERT_TRUE(Host.State().GameOn() && Host.State().StartAgreed);
    }
};

} // namespace xq::testing
