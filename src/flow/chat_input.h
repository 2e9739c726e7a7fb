#pragma once
// The chat box under the pane: a line typed and sent with Enter, or a phrase
// picked from its list, goes to everybody the speaker's role reaches.
#include <string_view>

namespace xq {

class FormCore;
class TChessForm;

class ChatInput {
  public:
    ChatInput(FormCore& core, TChessForm& form) : Core(core), Form(form) {}

    // Enter in the box; the window empties the box afterwards in any case.
    void TalkComboKeyDown(std::string_view text);
    // A phrase picked from the list; the box keeps it.
    void TalkComboClick(std::string_view text);

  private:
    void Say(std::string_view text);

    FormCore& Core;
    TChessForm& Form;
};

} // namespace xq
