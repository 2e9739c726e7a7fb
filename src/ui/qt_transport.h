#pragma once
// The form's sockets over Qt Network: one listening socket with its accepted
// connections in order, and one client connection. Every event is handed to
// the form later on the UI thread, never from inside one of these calls.
#include "flow/ports.h"

#include <QHostAddress>
#include <QObject>

#include <functional>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace xq::ui {

class QtTransport : public Transport {
  public:
    // Bytes a connection may hold unsent: a peer that stops reading is closed
    // past this, and what was held for it is given back.
    static constexpr qint64 WriteLimit = 2 * 1024 * 1024;

    // Listens on the given address (any by default; tests use the loopback).
    // Reasons for a failure are given in the window's code page.
    explicit QtTransport(bool big5, QHostAddress listenOn = QHostAddress::Any);
    ~QtTransport() override;
    QtTransport(const QtTransport&) = delete;
    QtTransport& operator=(const QtTransport&) = delete;

    // Runs after every event handed to the form, so that the window shows its effect.
    void SetAfterEvent(std::function<void()> after) { AfterEvent = std::move(after); }
    // The port listened on (the one chosen by the system when 0 was asked).
    int ListeningPort() const;

    void SetEvents(TransportEvents* events) override { Events = events; }
    bool Listen(int port, std::string& whyNot) override;
    bool Listening() const override;
    void StopListening() override;
    std::vector<ConnectionId> Connections() const override;
    std::string PeerAddress(ConnectionId connection) const override;
    void Write(ConnectionId connection, std::string_view bytes) override;
    void Close(ConnectionId connection) override;
    void Connect(const std::string& host, int port) override;
    ConnectFailure ClientFailure() const override { return LastFailure; }
    bool ClientOpen() const override;
    void WriteToServer(std::string_view bytes) override;
    void Disconnect() override;

  private:
    struct Accepted {
        ConnectionId Id;
        QTcpSocket* Socket;
    };
    void Accept();
    void Post(std::function<void(TransportEvents&)> event);
    QTcpSocket* Find(ConnectionId connection) const;
    void Release(QTcpSocket* socket);
    // Closes a connection that holds too much unsent, dropping what it holds.
    static void Overrun(QTcpSocket* socket);

    bool Big5;
    QHostAddress ListenAddress;
    QTcpServer* Server = nullptr;
    std::vector<Accepted> Open; // oldest first; closed ones are taken out at once
    ConnectionId NextId = 1;
    QTcpSocket* Client = nullptr;
    int ClientGeneration = 0; // events of an earlier client connection are dropped
    ConnectFailure LastFailure = ConnectFailure::None;
    TransportEvents* Events = nullptr;
    std::function<void()> AfterEvent;
    // Owns the server and the sockets, and its queued calls die with it; last,
    // so that it goes first, while everything its handlers touch still exists.
    QObject Context;
};

} // namespace xq::ui
