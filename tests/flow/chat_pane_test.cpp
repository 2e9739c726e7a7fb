/*
 * Checks how chat text is cut into lines and how the chat pane stores entries and sheds old ones.
 * Wrapping is tried alone first, with a fixed width per byte so that each break can be worked out
 * by hand. The pane is then driven through Add, which lays down an entry as a run of items
 * (spacer, picture, prefix, text), and read back through Items, Dropped and Clears.
 */
#include "fakes.h"

#include "flow/chat_pane.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace xq {
namespace {

using testing::FixedMeasure;
using testing::Gbk;

TEST(WrapChatText, HundredCharacterLine) {
    FixedMeasure measure; // 6 pixels a byte
    const std::string text(100, 'a');
    const std::string prefix = "me>:";
    const auto lines = WrapChatText(text, prefix, measure);
    // Room 204: first part stops at the first i with 6i + i + 4 + 24 >= 204, i = 26.
    ASSERT_EQ(lines.size(), 4u);
    // The 100 bytes split as 26 + 32 + 32 + 10; the first part is shorter because the prefix
    // shares its line.
    EXPECT_EQ(lines[0].size(), 26u);
    // Continuations stop at the first j with 7j + 1 >= 220, j = 32.
    EXPECT_EQ(lines[1].size(), 32u);
    EXPECT_EQ(lines[2].size(), 32u);
    EXPECT_EQ(lines[3].size(), 10u);
}

TEST(WrapChatText, NineContinuationLinesAtMostAndWholeCharacters) {
    FixedMeasure measure;
    const auto lines = WrapChatText(std::string(1000, 'b'), "", measure);
    ASSERT_EQ(lines.size(), 10u);
    std::string chinese;
    // Each character is two bytes in GBK, so a line of odd length would mean one was cut in half.
    for (int i = 0; i < 40; ++i) chinese += Gbk("中");
    for (const auto& line : WrapChatText(chinese, "", measure)) EXPECT_EQ(line.size() % 2, 0u);
    EXPECT_EQ(WrapChatText("short", "x>:", measure), std::vector<std::string>{"short"});
}

TEST(ChatPane, EntriesCarryPicturePrefixAndStyle) {
    FixedMeasure measure;
    ChatPane pane;
    EXPECT_TRUE(pane.Add("", ChatKind::Hint, "tip>:", measure));
    const auto& items = pane.Items();
    ASSERT_EQ(items.size(), 4u); // empty line, picture, prefix, (empty) text
    EXPECT_EQ(items[0].Style, ChatStyle::Spacer);
    EXPECT_EQ(items[1].What, ChatItem::Type::Picture);
    EXPECT_EQ(items[1].Picture, ChatPicture::Hint);
    EXPECT_EQ(items[2].Bytes, "tip>:");
    EXPECT_EQ(items[2].Style, ChatStyle::HintName);

    EXPECT_FALSE(pane.Add("", ChatKind::Own, "me>:", measure))
        << "an empty chat line writes nothing";
    EXPECT_EQ(pane.Items().size(), 4u);

    struct Case {
        ChatKind kind;
        ChatPicture picture;
        ChatStyle style;
    };
    for (const Case c : {Case{ChatKind::Own, ChatPicture::Own, ChatStyle::OwnName},
                         Case{ChatKind::Opponent, ChatPicture::Opponent, ChatStyle::OtherName},
                         Case{ChatKind::Watcher, ChatPicture::Watcher, ChatStyle::OtherName}}) {
        // The indices below count from the start of the list, so the previous entry has to go
        // first.
        pane.Clear();
        ASSERT_TRUE(pane.Add("hello", c.kind, "x>:", measure));
        EXPECT_EQ(pane.Items()[1].Picture, c.picture);
        EXPECT_EQ(pane.Items()[2].Style, c.style);
        EXPECT_EQ(pane.Items()[3].Bytes, "hello");
    }
    pane.Clear();
    EXPECT_TRUE(pane.Add("", ChatKind::Bare, "", measure)) << "bare entries are always written";
}

TEST(ChatPane, KeepsTheLastItemsAndDropsWholeLines) {
    FixedMeasure measure;
    ChatPane pane;
    std::size_t added = 0;
    std::size_t most = 0;
    for (int i = 0; i < 20000; ++i) {
        // Kept plus dropped is the total ever written, so its growth over one Add is what that Add
        // wrote, even when it also trimmed.
        const std::size_t before = pane.Items().size() + pane.Dropped();
        pane.Add("line " + std::to_string(i), i % 3 ? ChatKind::Own : ChatKind::Hint,
                 "me>:", measure);
        added += pane.Items().size() + pane.Dropped() - before;
        most = std::max(most, pane.Items().size());
    }
    // Trimming works in steps, so the list may run past KeepItems by up to TrimStep.
    EXPECT_LE(most, ChatPane::KeepItems + ChatPane::TrimStep);
    EXPECT_GE(pane.Items().size(), ChatPane::KeepItems);
    EXPECT_EQ(pane.Items().size() + pane.Dropped(), added) << "every item kept or counted dropped";
    EXPECT_TRUE(pane.Items().front().NewLine) << "the first line kept is whole";
    EXPECT_EQ(pane.Items().back().Bytes, "line 19999");
    // In order: the numbers of the lines kept follow each other.
    int last = -1;
    for (const ChatItem& item : pane.Items()) {
        // Spacers, pictures and prefixes lie between the texts and carry no number.
        if (!item.Bytes.starts_with("line ")) continue;
        const int n = std::stoi(item.Bytes.substr(5));
        if (last >= 0) {
            EXPECT_EQ(n, last + 1);
        }
        last = n;
    }
    const int clears = pane.Clears();
    pane.Clear();
    EXPECT_EQ(pane.Clears(), clears + 1);
    EXPECT_EQ(pane.Dropped(), 0u);
}

} // namespace
} // namespace xq
