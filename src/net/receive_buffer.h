#pragma once
// What one connection has received and not handled yet. Every connection has
// its own, so the bytes of two peers can never mix into one message.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace xq {

class ReceiveBuffer {
  public:
    // More than this of one message held while waiting for its end: the peer
    // is not speaking our protocol, and its connection must be closed.
    static constexpr std::size_t Limit = 64 * 1024;

    enum class Status {
        Ok,       // appended; Next() gives whatever is complete
        OldPeer,  // the peer is a version before 1.20; the buffer was emptied
        Overflow, // past Limit without a message's end; the buffer was emptied
    };

    // Appends the bytes of one read.
    Status Append(std::string_view bytes);

    // The next complete message (MsgEnd removed), in the order received. A
    // message may arrive in several pieces; the unfinished one at the end
    // waits for the rest, the complete ones before it are given out at once,
    // so that a peer that never pauses cannot pile up bytes.
    std::optional<std::string> Next();

    // Drops everything waiting, e.g. when the game is reset.
    void Clear() { Held.clear(); }

    std::string_view Bytes() const { return Held; }

  private:
    std::string Held;
};

} // namespace xq
