// Feeds arbitrary bytes to one connection's receive buffer in arbitrary pieces
// and parses every message cut from it, as one side of the game would.
//
// Input: byte 0 picks the receiving side, byte 1 the size of the pieces, the
// rest is the byte stream. Besides the sanitizers, it checks that the buffer
// stays bounded, that every parsed message builds into a single well-framed
// message, and that game messages survive a build and parse both ways.
#include "net/messages.h"
#include "net/protocol.h"
#include "net/receive_buffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace xq;

void Check(bool ok) {
    if (!ok) std::abort();
}

// A message we build has exactly one MsgEnd, at its end, and never the old
// peers' mark.
void CheckFraming(const std::string& bytes) {
    Check(bytes.starts_with(MsgHead));
    Check(bytes.find(MsgEnd) == bytes.size() - 1);
    Check(bytes.find(OldPeerMark) == std::string::npos);
}

std::string Unended(std::string bytes) {
    bytes.pop_back();
    return bytes;
}

void CheckGameMessage(const GameMessage& received, Receiver side) {
    // Sent back, the peer sees every square turned; sent on once more, the
    // squares are where they were.
    const auto there = ParseMessage(Unended(Build(received)), side);
    Check(there.has_value());
    const auto back = ParseMessage(Unended(Build(*there)), side);
    Check(back.has_value() && std::holds_alternative<GameMessage>(*back));
    GameMessage expected = received;
    if (auto* resume = std::get_if<ResumeRequest>(&expected)) resume->Damaged = false;
    Check(std::get<GameMessage>(*back) == expected);
}

void Handle(std::string message, Receiver side) {
    const auto parsed = ParseMessage(std::move(message), side);
    if (!parsed) return;
    const std::string rebuilt = Build(*parsed);
    CheckFraming(rebuilt);
    // What we received and send on must still be the same kind of message
    // for the same side.
    const auto again = ParseMessage(Unended(rebuilt), side);
    Check(again.has_value() && again->index() == parsed->index());
    if (const auto* game = std::get_if<GameMessage>(&*parsed)) CheckGameMessage(*game, side);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const Receiver side = static_cast<Receiver>(data[0] % 3);
    const std::size_t piece = data[1] == 0 ? size : data[1];
    std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);

    ReceiveBuffer buffer;
    while (!stream.empty()) {
        const auto status = buffer.Append(stream.substr(0, piece));
        stream.remove_prefix(std::min(piece, stream.size()));
        if (status != ReceiveBuffer::Status::Ok) {
            Check(buffer.Bytes().empty());
            return 0; // the connection would be closed
        }
        Check(buffer.Bytes().size() <= ReceiveBuffer::Limit || buffer.Bytes().back() == MsgEnd);
        while (auto message = buffer.Next()) {
            Check(message->find(MsgEnd) == std::string::npos);
            Handle(std::move(*message), side);
        }
        Check(buffer.Bytes().size() <= 2 || buffer.Bytes().back() != MsgEnd);
    }
    return 0;
}
