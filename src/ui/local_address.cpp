/*
 * Lists the machine's IPv4 addresses and picks the first that other machines could use. The list
 * has one entry per address, so an interface with two appears twice, and the system's order
 * decides which wins.
 */
#include "local_address.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace xq::ui {

// Addresses starting with "127." are skipped even where the interface is not flagged as loopback.
std::string ReachableAddress(const std::vector<InterfaceAddress>& interfaces) {
    for (const InterfaceAddress& i : interfaces)
        if (i.Up && !i.Loopback && !i.Ipv4.empty() && i.Ipv4.rfind("127.", 0) != 0) return i.Ipv4;
    return {};
}

std::vector<InterfaceAddress> MachineInterfaces() {
    std::vector<InterfaceAddress> out;
    for (const QNetworkInterface& n : QNetworkInterface::allInterfaces()) {
        // An interface that is enabled but not running counts as down.
        const auto flags = n.flags();
        const bool up =
            flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning);
        const bool loopback = flags.testFlag(QNetworkInterface::IsLoopBack);
        for (const QNetworkAddressEntry& entry : n.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                out.push_back({up, loopback, entry.ip().toString().toStdString()});
    }
    return out;
}

} // namespace xq::ui
