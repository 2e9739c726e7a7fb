#include "flow/chat_pane.h"

#include "text/codec.h"

namespace xq {

std::vector<std::string_view> SplitCharacters(std::string_view bytes) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n =
            static_cast<unsigned char>(bytes[i]) >= 0x81 && i + 1 < bytes.size() ? 2 : 1;
        out.push_back(bytes.substr(i, n));
        i += n;
    }
    return out;
}

namespace {

// Byte length of the first count characters.
std::size_t PrefixBytes(const std::vector<std::string_view>& chars, std::size_t count) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; ++i) n += chars[i].size();
    return n;
}

// Punctuation that closes what stands before it, in both code pages the pane
// may hold: no line starts with one.
bool IsClosing(std::string_view c) {
    static const std::vector<std::string> Closing = [] {
        std::vector<std::string> out;
        for (const char* utf8 : {"，", "。", "、", "；", "：", "！", "？", "）", "》", "」", "』",
                                 "】", "〕", "”", "’", "…", "～"})
            for (CodePage page : {CodePage::Gbk, CodePage::Big5})
                if (std::string bytes = FromUtf8(utf8, page); bytes.size() == 2)
                    out.push_back(std::move(bytes));
        for (char ascii : std::string_view(",.;:!?)]}")) out.emplace_back(1, ascii);
        return out;
    }();
    for (const std::string& closing : Closing)
        if (c == closing) return true;
    return false;
}

// Latin words and numbers are kept whole; other characters may part anywhere.
bool IsWordPart(std::string_view c) {
    return c.size() == 1 && static_cast<unsigned char>(c[0]) > ' ' &&
           static_cast<unsigned char>(c[0]) < 0x7F;
}

bool MayBreakBefore(const std::vector<std::string_view>& chars, std::size_t i) {
    return !IsClosing(chars[i]) && !(IsWordPart(chars[i - 1]) && IsWordPart(chars[i]));
}

// The byte length of a line that the measure lets run to cut bytes, moved back
// to where a line may break: not inside a word, not before closing
// punctuation. Spaces at the break stay at the end of the line. A word too long
// for a line is cut where the measure says.
std::size_t LineBreak(std::string_view rest, std::size_t cut) {
    const auto chars = SplitCharacters(rest);
    std::size_t k = 0;
    while (k < chars.size() && PrefixBytes(chars, k) < cut) ++k;
    if (k == 0 || k >= chars.size()) return cut;
    std::size_t at = k;
    while (at > 0 && !MayBreakBefore(chars, at)) --at;
    if (at == 0) {
        // Nowhere better: at least keep closing punctuation off the next line's start.
        at = k;
        while (at < chars.size() && IsClosing(chars[at])) ++at;
    }
    while (at < chars.size() && chars[at] == " ") ++at;
    return PrefixBytes(chars, at);
}

} // namespace

std::vector<std::string> WrapChatText(std::string_view text, std::string_view prefix,
                                      const TextMeasure& measure) {
    const int room = ChatPaneWidth - 57;
    const int prefixWidth = measure.Width(prefix);
    const int prefixLength = static_cast<int>(prefix.size());
    std::vector<std::string> lines;

    auto cut = [&](std::string_view rest, auto tooWide) {
        const auto chars = SplitCharacters(rest);
        for (std::size_t i = 0; i <= chars.size(); ++i) {
            const std::string_view head = rest.substr(0, PrefixBytes(chars, i));
            if (tooWide(measure.Width(head), static_cast<int>(i))) return head.size();
        }
        return rest.size();
    };

    std::string_view rest = text;
    const std::size_t fits = cut(rest, [&](int width, int count) {
        return width + count + prefixLength + prefixWidth >= room;
    });
    const std::size_t first = fits == 0 ? 0 : LineBreak(rest, fits);
    lines.emplace_back(rest.substr(0, first));
    rest.remove_prefix(first);
    for (int line = 0; line < 9 && !rest.empty(); ++line) {
        std::size_t n =
            cut(rest, [&](int width, int count) { return width + count + 1 >= room + 16; });
        if (n == 0) n = SplitCharacters(rest).front().size(); // never stall on one wide character
        n = LineBreak(rest, n);
        lines.emplace_back(rest.substr(0, n));
        rest.remove_prefix(n);
    }
    return lines;
}

void ChatPane::Append(ChatItem item) {
    Entries.push_back(std::move(item));
    ++Changes;
    if (Entries.size() <= KeepItems + TrimStep) return;
    // Cut where a line begins, so that the first line kept is whole.
    std::size_t cut = Entries.size() - KeepItems;
    while (cut < Entries.size() && !Entries[cut].NewLine) ++cut;
    if (cut >= Entries.size()) return;
    Entries.erase(Entries.begin(), Entries.begin() + static_cast<std::ptrdiff_t>(cut));
    DroppedItems += cut;
}

void ChatPane::AddPicture(ChatPicture picture, bool newLine) {
    ChatItem item;
    item.What = ChatItem::Type::Picture;
    item.Picture = picture;
    item.NewLine = newLine;
    Append(std::move(item));
}

void ChatPane::AddText(std::string_view bytes, ChatStyle style, bool newLine) {
    ChatItem item;
    item.Style = style;
    item.NewLine = newLine;
    item.Bytes = std::string(bytes);
    Append(std::move(item));
}

void ChatPane::AddButton(int choice, std::string_view caption, bool newLine) {
    ChatItem item;
    item.What = ChatItem::Type::Button;
    item.Choice = choice;
    item.NewLine = newLine;
    item.Bytes = std::string(caption);
    Append(std::move(item));
}

bool ChatPane::Add(std::string_view text, ChatKind kind, std::string_view prefix,
                   const TextMeasure& measure) {
    if (text.empty() &&
        (kind == ChatKind::Own || kind == ChatKind::Opponent || kind == ChatKind::Watcher))
        return false;
    const std::string shown = measure.Shown(text);
    std::vector<std::string> parts;
    if (kind == ChatKind::Bare) {
        // The speaker's picture and name are already there; the window's name
        // stands in for that prefix when the first line's room is measured.
        parts = WrapChatText(shown, "ChessForm", measure);
        AddText(parts.front(), ChatStyle::Body, false);
    } else {
        static constexpr ChatPicture Pictures[] = {ChatPicture::Hint, ChatPicture::Own,
                                                   ChatPicture::Opponent, ChatPicture::Watcher};
        static constexpr ChatStyle PrefixStyles[] = {ChatStyle::HintName, ChatStyle::OwnName,
                                                     ChatStyle::OtherName, ChatStyle::OtherName};
        const int k = static_cast<int>(kind);
        AddText("", ChatStyle::Spacer, true);
        AddPicture(Pictures[k]);
        AddText(prefix, PrefixStyles[k], false);
        parts = WrapChatText(shown, prefix, measure);
        AddText(parts.front(), ChatStyle::Body, false);
    }
    for (std::size_t i = 1; i < parts.size(); ++i) AddText(parts[i], ChatStyle::Body, true);
    return true;
}

} // namespace xq
