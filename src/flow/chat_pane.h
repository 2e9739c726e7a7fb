#pragma once
// The chat pane's contents: the running log of hints and chat lines, as items
// the view lays out (texts in styles, pictures, line breaks).
#include "flow/ports.h"

#include <string>
#include <string_view>
#include <vector>

namespace xq {

enum class ChatKind { Hint, Own, Opponent, Watcher, Bare };

// The pane's text styles; the view gives each its font and colour.
enum class ChatStyle {
    Spacer,          // the small gap before a new entry
    Title,           // large red
    Body,            // the text of every entry
    HintName,        // the prefix of a hint
    GreenItalic,     // underlined green italics
    GreenUnderlined, // underlined plain green
    OwnName,         // the prefix of this side's lines
    OtherName,       // the prefix of the opponent's and the watchers' lines
};
inline constexpr int ChatStyleCount = 8;

// The small pictures before entries.
enum class ChatPicture { Plain, Hint, Bullet, Own, Opponent, Watcher };

struct ChatItem {
    enum class Type { Text, Picture, Button };
    Type What = Type::Text;
    ChatStyle Style = ChatStyle::Body;
    ChatPicture Picture = ChatPicture::Plain; // for Type::Picture
    int Choice = -1;                          // for Type::Button: the choice it stands for
    bool NewLine = false;                     // starts a new line
    std::string Bytes; // code-page text for Type::Text, the caption of a Type::Button
};

// Room of the pane: 265 wide panel, 261 wide view.
inline constexpr int ChatPaneWidth = 261;
// The research room's choice buttons.
inline constexpr int ChoiceButtonWidth = 80;
inline constexpr int ChoiceButtonHeight = 25;

// Splits text into the part that fits after the prefix and at most nine
// continuation lines, measuring with the window's chat font.
std::vector<std::string> WrapChatText(std::string_view text, std::string_view prefix,
                                      const TextMeasure& measure);

class ChatPane {
  public:
    // The pane keeps about this many items: past KeepItems + TrimStep the
    // oldest lines go, a whole line at a time, in one step.
    static constexpr std::size_t KeepItems = 3000;
    static constexpr std::size_t TrimStep = 1000;

    const std::vector<ChatItem>& Items() const { return Entries; }
    // Grows at every change, so a view can tell a refill from an unchanged pane.
    int Revision() const { return Changes; }
    // Grows at every Clear: a view lays everything out anew.
    int Clears() const { return Cleared; }
    // Items taken off the front since the last Clear: a view shifts what it
    // laid out instead of laying it out again.
    std::size_t Dropped() const { return DroppedItems; }
    void Clear() {
        Entries.clear();
        DroppedItems = 0;
        ++Cleared;
        ++Changes;
    }
    // Appends an entry; false when nothing was written (an empty chat line).
    bool Add(std::string_view text, ChatKind kind, std::string_view prefix,
             const TextMeasure& measure);
    // Low-level pieces, for the research room and the bare lines of watchers.
    void AddPicture(ChatPicture picture, bool newLine = true);
    void AddText(std::string_view bytes, ChatStyle style, bool newLine);
    // A button that stands for choice number choice, captioned with code-page bytes.
    void AddButton(int choice, std::string_view caption, bool newLine);

  private:
    void Append(ChatItem item);

    std::vector<ChatItem> Entries;
    int Changes = 0;
    int Cleared = 0;
    std::size_t DroppedItems = 0;
};

// Splits code-page bytes into characters (a lead byte >= 0x81 with its trail
// byte counts as one character).
std::vector<std::string_view> SplitCharacters(std::string_view bytes);

} // namespace xq
