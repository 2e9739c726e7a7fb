#pragma once
// An in-memory network for forms in one process: each FakeTransport is a
// machine's sockets, the hub carries bytes between them. Events are queued and
// delivered by Pump, in order, the way the real sockets report them later on
// the UI thread; a handler's own writes and closes are reported after it returns.
#include "flow/ports.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace xq::testing {

class FakeTransport;

class FakeHub {
  public:
    // Delivers queued events until none is left; at most limit of them, so a
    // test of a chatty pair still ends. Returns how many were delivered.
    int Pump(int limit = 10000) {
        int delivered = 0;
        while (!Queue.empty() && delivered < limit) {
            auto event = std::move(Queue.front());
            Queue.pop_front();
            event();
            ++delivered;
        }
        return delivered;
    }
    bool Idle() const { return Queue.empty(); }

  private:
    friend class FakeTransport;
    struct Link {
        FakeTransport* Server = nullptr;
        ConnectionId Id = -1;
        FakeTransport* Client = nullptr;
        bool Open = true;
    };
    std::deque<std::function<void()>> Queue;
    std::map<std::string, FakeTransport*> Listeners; // "address:port"
    std::vector<std::shared_ptr<Link>> Links;
    ConnectionId NextId = 1;
    std::set<const FakeTransport*> Alive;

  public:
    // Addresses where a connection attempt is never answered.
    std::set<std::string> Silent;

  private:
    // The events of a machine whose transport is gone are dropped.
    TransportEvents* EventsOf(const FakeTransport* t) const;
};

class FakeTransport : public Transport {
  public:
    FakeTransport(FakeHub& hub, std::string address) : Hub(hub), Address(std::move(address)) {
        Hub.Alive.insert(this);
    }
    ~FakeTransport() override {
        StopListening();
        Disconnect();
        Hub.Alive.erase(this);
    }

    void SetEvents(TransportEvents* events) override { Events = events; }

    bool Listen(int port, std::string& whyNot) override {
        const std::string key = Address + ":" + std::to_string(port);
        if (Hub.Listeners.count(key)) {
            whyNot = "address already in use";
            return false;
        }
        Hub.Listeners[key] = this;
        ListenKey = key;
        return true;
    }
    bool Listening() const override { return !ListenKey.empty(); }
    void StopListening() override {
        if (ListenKey.empty()) return;
        Hub.Listeners.erase(ListenKey);
        ListenKey.clear();
        for (auto& link : Hub.Links)
            if (link->Server == this && link->Open) Drop(link);
    }
    std::vector<ConnectionId> Connections() const override {
        std::vector<ConnectionId> ids;
        for (auto& link : Hub.Links)
            if (link->Server == this && link->Open) ids.push_back(link->Id);
        return ids;
    }
    std::string PeerAddress(ConnectionId connection) const override {
        auto link = Find(connection);
        return link ? link->Client->Address : std::string();
    }
    void Write(ConnectionId connection, std::string_view bytes) override {
        if (auto link = Find(connection)) Send(link, link->Client, std::string(bytes));
    }
    void Close(ConnectionId connection) override {
        if (auto link = Find(connection)) Drop(link);
    }

    void Connect(const std::string& host, int port) override {
        Disconnect();
        ++Attempts;
        auto it = Hub.Listeners.find(host + ":" + std::to_string(port));
        if (it == Hub.Listeners.end()) {
            if (Hub.Silent.count(host)) return;
            // A dotted address refuses; a name nobody listens on is unknown.
            const bool address =
                !host.empty() && host.find_first_not_of("0123456789.") == std::string::npos;
            Failure = address ? ConnectFailure::Refused : ConnectFailure::NoSuchHost;
            Hub.Queue.push_back([this, &hub = Hub] {
                if (auto* e = hub.EventsOf(this)) e->ClientSocket1Error();
            });
            return;
        }
        auto link = std::make_shared<FakeHub::Link>();
        link->Server = it->second;
        link->Client = this;
        link->Id = Hub.NextId++;
        Hub.Links.push_back(link);
        Mine = link;
        Hub.Queue.push_back([link, &hub = Hub] {
            if (auto* e = hub.EventsOf(link->Server)) e->ServerSocket1ClientConnect(link->Id);
        });
        Hub.Queue.push_back([link, &hub = Hub] {
            if (auto* e = hub.EventsOf(link->Client); e && link->Client->Mine == link)
                e->ClientSocket1Connect();
        });
    }
    bool ClientOpen() const override { return Mine && Mine->Open; }
    ConnectFailure ClientFailure() const override { return Failure; }
    void WriteToServer(std::string_view bytes) override {
        if (Mine && Mine->Open) Send(Mine, Mine->Server, std::string(bytes));
    }
    void Disconnect() override {
        if (Mine && Mine->Open) Drop(Mine);
    }

    // Reports an error on an accepted connection, or on the client connection.
    void FailConnection(ConnectionId connection) {
        Hub.Queue.push_back([this, connection, &hub = Hub] {
            if (auto* e = hub.EventsOf(this)) e->ServerSocket1ClientError(connection);
        });
    }
    void FailClient() {
        Hub.Queue.push_back([this, &hub = Hub] {
            if (auto* e = hub.EventsOf(this)) e->ClientSocket1Error();
        });
    }

    int Attempts = 0; // connection attempts made
    ConnectFailure Failure = ConnectFailure::None;

  private:
    friend class FakeHub;
    std::shared_ptr<FakeHub::Link> Find(ConnectionId connection) const {
        for (auto& link : Hub.Links)
            if (link->Server == this && link->Id == connection && link->Open) return link;
        return nullptr;
    }
    void Send(const std::shared_ptr<FakeHub::Link>& link, FakeTransport* to, std::string bytes) {
        Hub.Queue.push_back([link, to, bytes = std::move(bytes), &hub = Hub] {
            // Bytes written before a close still arrive, ahead of it.
            auto* e = hub.EventsOf(to);
            if (!e) return;
            if (to == link->Server)
                e->ServerSocket1ClientRead(link->Id, bytes);
            else
                e->ClientSocket1Read(bytes);
        });
    }
    // Both ends learn that the connection closed, whoever closed it.
    void Drop(const std::shared_ptr<FakeHub::Link>& link) {
        link->Open = false;
        Hub.Queue.push_back([link, &hub = Hub] {
            if (auto* e = hub.EventsOf(link->Server)) e->ServerSocket1ClientDisconnect(link->Id);
        });
        Hub.Queue.push_back([link, &hub = Hub] {
            if (auto* e = hub.EventsOf(link->Client); e && link->Client->Mine == link)
                e->ClientSocket1Disconnect();
        });
    }

    FakeHub& Hub;
    std::string Address;
    TransportEvents* Events = nullptr;
    std::string ListenKey;
    std::shared_ptr<FakeHub::Link> Mine;
};

inline TransportEvents* FakeHub::EventsOf(const FakeTransport* t) const {
    return Alive.count(t) ? t->Events : nullptr;
}

} // namespace xq::testing
