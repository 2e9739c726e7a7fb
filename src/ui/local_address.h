#pragma once
// The address a peer can reach this machine at, for the machine-name line.
#include <string>
#include <vector>

namespace xq::ui {

struct InterfaceAddress {
    bool Up = false;
    bool Loopback = false;
    std::string Ipv4; // dotted, or empty for an interface without one
};

// The first IPv4 address of an interface that is up and not a loopback one;
// empty when there is none (the window then says "无网络").
std::string ReachableAddress(const std::vector<InterfaceAddress>& interfaces);

// This machine's interfaces, as the system lists them.
std::vector<InterfaceAddress> MachineInterfaces();

} // namespace xq::ui
