#pragma once
// The chat box under the pane: a line typed and sent with Enter, or a phrase
// picked from its list, goes to everybody the speaker's role reaches. A line
// that starts with "/" is a move instead ("/炮二平五", "/h2e2", "/C2.5").
#include "flow/form_links.h"
#include <string_view>

namespace xq {

class FormCore;

class ChatInput {
  public:
    ChatInput(FormCore& core, PeerLink& peer, GameControl& control)
        : Core(core), Peer(peer), Control(control) {}

    // Enter in the box; the window empties the box afterwards in any case.
    void TalkComboKeyDown(std::string_view text);
    // A phrase picked from the list; the box keeps it.
    void TalkComboClick(std::string_view text);

  private:
    void Say(std::string_view text);
    // A written move (UTF-8, without its "/"), played as the user's drop would be.
    void TypedMove(std::string_view utf8);

    FormCore& Core;
    PeerLink& Peer;
    GameControl& Control;
};

} // namespace xq
