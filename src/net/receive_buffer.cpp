#include "net/receive_buffer.h"

#include "net/protocol.h"

namespace xq {

ReceiveBuffer::Status ReceiveBuffer::Append(std::string_view bytes) {
    // What was held before had no OldPeerMark, so only the new bytes and the
    // few before them that could start one need a look.
    const std::size_t overlap = OldPeerMark.size() - 1;
    const std::size_t from = Held.size() > overlap ? Held.size() - overlap : 0;
    Held.append(bytes);
    if (Held.find(OldPeerMark, from) != std::string::npos) {
        Held.clear();
        return Status::OldPeer;
    }
    // Only the unfinished message at the end counts: complete ones are handed out.
    const auto lastEnd = Held.rfind(MsgEnd);
    const std::size_t unfinished =
        lastEnd == std::string::npos ? Held.size() : Held.size() - lastEnd - 1;
    if (unfinished > Limit) {
        Held.clear();
        return Status::Overflow;
    }
    return Status::Ok;
}

std::optional<std::string> ReceiveBuffer::Next() {
    // One or two bytes left over after the last cut stay until more arrives.
    if (Held.size() <= 2) return std::nullopt;
    return CutMessage(Held);
}

} // namespace xq
