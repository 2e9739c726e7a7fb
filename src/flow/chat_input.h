#pragma once
// The chat box under the pane: a line typed and sent with Enter, or a phrase
// picked from its list, goes to everybody the speaker's role reaches.
#include "flow/form_links.h"
#include <string_view>

namespace xq {

class FormCore;

class ChatInput {
  public:
    ChatInput(FormCore& core, PeerLink& peer) : Core(core), Peer(peer) {}

    // Enter in the box; the window empties the box afterwards in any case.
    void TalkComboKeyDown(std::string_view text);
    // A phrase picked from the list; the box keeps it.
    void TalkComboClick(std::string_view text);

  private:
    void Say(std::string_view text);

    FormCore& Core;
    PeerLink& Peer;
};

} // namespace xq
