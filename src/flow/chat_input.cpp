// The chat box: who gets a line, and how the speaker's own pane shows it.
#include "flow/chat_input.h"

#include "flow/chess_form.h"
#include "net/protocol.h"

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
    // What the others will read: the framing bytes never travel.
    const std::string line = StripControlBytes(text);
    if (s.Role == NetRole::Watcher) {
        Form.SendToPeer(WatcherTalk{std::nullopt, line});
        Core.ChatLine(line, ChatKind::Watcher);
        return;
    }
    Form.SendToPeer(ChallengerTalk{line});
    Form.SendToWatchers(HostTalk{line});
    Core.ChatLine(line, ChatKind::Own);
}

} // namespace xq
