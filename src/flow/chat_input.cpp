// The chat box: who gets a line, and how the speaker's own pane shows it.
#include "flow/chat_input.h"

#include "flow/form_core.h"

#include "net/protocol.h"
#include "text/codec.h"

namespace xq {

void ChatInput::TalkComboKeyDown(std::string_view text) {
    Say(text);
}

void ChatInput::TalkComboClick(std::string_view text) {
    Say(text);
}

void ChatInput::Say(std::string_view text) {
    const PlayState& s = Core.State;
    if (!s.PeerConnected) return;
    // What the others will read: the framing bytes never travel, and the wire
    // speaks GBK whatever this display shows.
    const std::string line = StripControlBytes(text);
    const std::string wire =
        Core.Env.Big5Display ? FromUtf8(ToUtf8(line, CodePage::Big5), CodePage::Gbk) : line;
    if (s.Role == NetRole::Watcher) {
        Peer.SendToPeer(WatcherTalk{std::nullopt, wire});
        Core.ChatLine(line, ChatKind::Watcher);
        return;
    }
    Peer.SendToPeer(ChallengerTalk{wire});
    Peer.SendToWatchers(HostTalk{wire});
    Core.ChatLine(line, ChatKind::Own);
}

} // namespace xq
