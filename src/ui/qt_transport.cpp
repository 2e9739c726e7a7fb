#include "qt_transport.h"

#include "bytes.h"
#include "flow/texts.h"

#include <QMetaObject>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <memory>

#include <malloc.h>

namespace xq::ui {

namespace {

std::string_view View(const QByteArray& data) {
    return {data.constData(), static_cast<std::size_t>(data.size())};
}

ConnectFailure FailureOf(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return ConnectFailure::Refused;
    case QAbstractSocket::HostNotFoundError:
        return ConnectFailure::NoSuchHost;
    case QAbstractSocket::SocketTimeoutError:
        return ConnectFailure::TimedOut;
    case QAbstractSocket::NetworkError:
        return ConnectFailure::Unreachable;
    default:
        return ConnectFailure::Other;
    }
}

// "[::1]" is how an IPv6 address is written beside a port; the socket wants it bare.
QString HostName(const std::string& host) {
    QString name = QString::fromStdString(host).trimmed();
    if (name.size() > 2 && name.startsWith('[') && name.endsWith(']'))
        name = name.mid(1, name.size() - 2);
    return name;
}

} // namespace

QtTransport::QtTransport(bool big5, QHostAddress listenOn)
    : Big5(big5), ListenAddress(std::move(listenOn)) {}

QtTransport::~QtTransport() {
    Events = nullptr;
    // The sockets are children of Context and go with it; nothing is reported any more.
    if (Client) Client->abort();
    const std::vector<Accepted> sockets = std::move(Open);
    Open.clear();
    for (const Accepted& a : sockets) a.Socket->abort();
}

void QtTransport::Post(std::function<void(TransportEvents&)> event) {
    QMetaObject::invokeMethod(
        &Context,
        [this, event = std::move(event)] {
            if (!Events) return;
            event(*Events);
            if (AfterEvent) AfterEvent();
        },
        Qt::QueuedConnection);
}

bool QtTransport::Listen(int port, std::string& whyNot) {
    if (!Server) {
        Server = new QTcpServer(&Context);
        QObject::connect(Server, &QTcpServer::newConnection, &Context, [this] { Accept(); });
    }
    if (Server->isListening()) StopListening();
    if (Server->listen(ListenAddress, static_cast<quint16>(port))) return true;
    switch (Server->serverError()) {
    case QAbstractSocket::AddressInUseError:
        whyNot = ShowText(FromUtf8(texts::PortInUse, CodePage::Gbk), Big5);
        break;
    case QAbstractSocket::SocketAccessError:
        whyNot = ShowText(FromUtf8(texts::PortDenied, CodePage::Gbk), Big5);
        break;
    default:
        whyNot = Bytes(Server->errorString(), Big5);
        break;
    }
    return false;
}

bool QtTransport::Listening() const {
    return Server && Server->isListening();
}

int QtTransport::ListeningPort() const {
    return Listening() ? Server->serverPort() : 0;
}

void QtTransport::Accept() {
    while (Server && Server->hasPendingConnections()) {
        QTcpSocket* socket = Server->nextPendingConnection();
        socket->setParent(&Context);
        const ConnectionId id = NextId++;
        Open.push_back({id, socket});
        QObject::connect(socket, &QTcpSocket::readyRead, &Context, [this, id, socket] {
            const QByteArray data = socket->readAll();
            if (!data.isEmpty())
                Post([id, data](TransportEvents& e) { e.ServerSocket1ClientRead(id, View(data)); });
        });
        QObject::connect(socket, &QTcpSocket::disconnected, &Context, [this, id, socket] {
            std::erase_if(Open, [id](const Accepted& a) { return a.Id == id; });
            Post([id](TransportEvents& e) { e.ServerSocket1ClientDisconnect(id); });
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::errorOccurred, &Context,
                         [this, id](QAbstractSocket::SocketError error) {
                             // A peer that closes is reported as the closing alone.
                             if (error == QAbstractSocket::RemoteHostClosedError) return;
                             Post([id](TransportEvents& e) { e.ServerSocket1ClientError(id); });
                         });
        Post([id](TransportEvents& e) { e.ServerSocket1ClientConnect(id); });
    }
}

void QtTransport::StopListening() {
    if (Server) Server->close();
    const std::vector<Accepted> closing = std::move(Open);
    Open.clear();
    // What was written last (the host's leaving notice) still goes out before the close.
    for (const Accepted& a : closing) a.Socket->disconnectFromHost();
}

std::vector<ConnectionId> QtTransport::Connections() const {
    std::vector<ConnectionId> ids;
    for (const Accepted& a : Open) ids.push_back(a.Id);
    return ids;
}

QTcpSocket* QtTransport::Find(ConnectionId connection) const {
    for (const Accepted& a : Open)
        if (a.Id == connection) return a.Socket;
    return nullptr;
}

std::string QtTransport::PeerAddress(ConnectionId connection) const {
    const QTcpSocket* socket = Find(connection);
    if (!socket) return {};
    bool ok = false;
    const quint32 v4 = socket->peerAddress().toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString().toStdString() : std::string();
}

void QtTransport::Overrun(QTcpSocket* socket) {
    // The close is reported like any other; the socket's buffers go with it.
    socket->abort();
    malloc_trim(0);
}

void QtTransport::Write(ConnectionId connection, std::string_view bytes) {
    QTcpSocket* socket = Find(connection);
    if (!socket) return;
    if (socket->bytesToWrite() + static_cast<qint64>(bytes.size()) > WriteLimit) {
        Overrun(socket);
        return;
    }
    socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void QtTransport::Close(ConnectionId connection) {
    QTcpSocket* socket = Find(connection);
    if (!socket) return;
    std::erase_if(Open, [connection](const Accepted& a) { return a.Id == connection; });
    socket->disconnectFromHost();
}

void QtTransport::Connect(const std::string& host, int port) {
    const int generation = ++ClientGeneration;
    if (Client) {
        Client->abort();
        Client->deleteLater();
    }
    Client = new QTcpSocket(&Context);
    QTcpSocket* socket = Client;
    LastFailure = ConnectFailure::None;
    // Each event is dropped when a newer connection has replaced this one.
    auto post = [this, generation](std::function<void(TransportEvents&)> event) {
        Post([this, generation, event = std::move(event)](TransportEvents& e) {
            if (generation == ClientGeneration) event(e);
        });
    };
    QObject::connect(socket, &QTcpSocket::connected, &Context,
                     [post] { post([](TransportEvents& e) { e.ClientSocket1Connect(); }); });
    QObject::connect(socket, &QTcpSocket::readyRead, &Context, [post, socket] {
        const QByteArray data = socket->readAll();
        if (!data.isEmpty()) post([data](TransportEvents& e) { e.ClientSocket1Read(View(data)); });
    });
    QObject::connect(socket, &QTcpSocket::disconnected, &Context,
                     [post] { post([](TransportEvents& e) { e.ClientSocket1Disconnect(); }); });
    // "localhost" is both loopbacks, whatever the hosts file says: a host
    // listening on either is reached. The next one is tried when one refuses.
    const QString name = HostName(host);
    auto candidates = std::make_shared<QStringList>();
    if (name.compare("localhost", Qt::CaseInsensitive) == 0)
        *candidates = {"127.0.0.1", "::1"};
    else
        *candidates = {name};
    QObject::connect(
        socket, &QTcpSocket::errorOccurred, &Context,
        [this, post, generation, socket, candidates, port](QAbstractSocket::SocketError error) {
            if (error == QAbstractSocket::RemoteHostClosedError) return;
            if (generation != ClientGeneration) return;
            if (!candidates->isEmpty()) {
                // Queued: the socket is still inside its own error report.
                QMetaObject::invokeMethod(
                    socket,
                    [socket, candidates, port] {
                        socket->abort();
                        socket->connectToHost(candidates->takeFirst(), static_cast<quint16>(port));
                    },
                    Qt::QueuedConnection);
                return;
            }
            LastFailure = FailureOf(error);
            post([](TransportEvents& e) { e.ClientSocket1Error(); });
        });
    socket->connectToHost(candidates->takeFirst(), static_cast<quint16>(port));
}

bool QtTransport::ClientOpen() const {
    return Client && Client->state() != QAbstractSocket::UnconnectedState;
}

void QtTransport::WriteToServer(std::string_view bytes) {
    if (!Client || Client->state() != QAbstractSocket::ConnectedState) return;
    if (Client->bytesToWrite() + static_cast<qint64>(bytes.size()) > WriteLimit) {
        Overrun(Client);
        return;
    }
    Client->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void QtTransport::Disconnect() {
    if (!Client) return;
    if (Client->state() == QAbstractSocket::ConnectedState)
        Client->disconnectFromHost();
    else
        Client->abort(); // an attempt still under way ends here
}

} // namespace xq::ui
