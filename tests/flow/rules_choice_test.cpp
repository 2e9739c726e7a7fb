// The rules of games at this machine: chosen in the mode dialog and the
// settings dialog, kept in the settings, and the Asian rules' rulings ending a
// game in words.
#include "fakes.h"

#include "flow/texts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace xq {
namespace {

using testing::FormFixture;

using testing::Board;

void Ticks(FormFixture& f, int n) {
    for (int i = 0; i < n; ++i) f.Form->ChessTimerTimer();
}

// A game against the computer (Black, on top) from a laid position, under the
// rules the mode dialog gives.
void StartFrom(FormFixture& f, const std::string& text, bool asian) {
    f.Dialog.Mode = ModeAnswer{PlayChoice::Computer, NetChoice::Server, "", 1, asian};
    f.Form->NewLabelClick();
    f.Form->MutableBoard().TextToBoard(text);
    f.Form->MutableBoard().CountPieces();
    f.Form->NewLabelClick();
    ASSERT_TRUE(f.Form->State().GameOn());
}

bool Said(const std::vector<std::string>& lines, std::string_view text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// The red chariot checks the black king from i9 and i8 by turns (squares 8
// and 17) and the king steps between d9 and d8 (3 and 12). Under the Asian
// rules the start standing a third time ends the game: Red checked with every
// move and loses, in words. Under the program's own rule the chariot's fourth
// shuttle is refused instead, and the game goes on.
TEST(RulesChoice, APerpetualCheckEndsTheGameUnderTheAsianRules) {
    const std::string text = Board({{3, 'I'}, {17, '1'}, {85, '5'}});
    for (const bool asian : {true, false}) {
        SCOPED_TRACE(asian ? "Asian rules" : "program's rule");
        FormFixture f(Settings{.AsianRules = !asian});
        StartFrom(f, text, asian);
        EXPECT_EQ(f.Form->Config().AsianRules, asian) << "the mode dialog's choice is kept";
        const std::pair<int, int> human[] = {{17, 8}, {8, 17}, {17, 8}, {8, 17}};
        const std::pair<int, int> computer[] = {{3, 12}, {12, 3}, {3, 12}, {12, 3}};
        for (int i = 0; i < 4; ++i) {
            f.Drag(human[i].first, human[i].second);
            if (!asian && i == 3) break; // refused: still the human's turn
            ASSERT_FALSE(f.Form->State().MyTurn) << i;
            f.Engine.Answer(computer[i].first, computer[i].second);
        }
        const std::string words = "红方长将，判负。";
        if (asian) {
            EXPECT_TRUE(Said(f.Dialog.Shown, words)) << "the ruling in a box";
            EXPECT_TRUE(Said(f.ChatTexts(), words)) << "and in the pane";
            f.Dialog.Answers = {false}; // no record saved
            Ticks(f, 1);
            EXPECT_FALSE(f.Form->State().GameOn());
        } else {
            EXPECT_FALSE(Said(f.Dialog.Shown, words));
            EXPECT_EQ(f.ChatTexts().back(), texts::RefusedRepetition);
            EXPECT_TRUE(f.Form->State().GameOn());
            EXPECT_TRUE(f.Form->State().MyTurn);
        }
    }
}

// The rulings in the words the players know, for either side.
TEST(RulesChoice, RulingsAreSaidInWords) {
    struct Case {
        const char* Shows;
        std::string Text;
        std::vector<std::pair<int, int>> Human, Computer; // the cycle, played twice
        const char* Words;
    };
    const Case cases[] = {
        // The red chariot chases the black horse between b9 and a7 (1 and 18)
        // from b3 and a3 (55 and 54).
        {"a perpetual chase of a horse",
         Board({{1, 'F'}, {4, 'I'}, {54, '1'}, {84, '5'}}),
         {{54, 55}, {55, 54}},
         {{1, 18}, {18, 1}},
         "红方长捉黑马，判负。"},
        // Both sides shuttle a chariot in their own corner.
        {"idle shuttles",
         Board({{0, 'E'}, {4, 'I'}, {84, '5'}, {89, '1'}}),
         {{89, 80}, {80, 89}},
         {{0, 9}, {9, 0}},
         "双方不变作和。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shows);
        FormFixture f;
        StartFrom(f, c.Text, true);
        for (int round = 0; round < 2; ++round)
            for (std::size_t i = 0; i < c.Human.size(); ++i) {
                f.Drag(c.Human[i].first, c.Human[i].second);
                ASSERT_FALSE(f.Form->State().MyTurn);
                f.Engine.Answer(c.Computer[i].first, c.Computer[i].second);
            }
        EXPECT_TRUE(Said(f.Dialog.Shown, c.Words));
    }
}

// The mode dialog is offered the rules of the last game; the settings dialog
// shows them and keeps what it gives back.
TEST(RulesChoice, TheDialogsShowAndKeepTheChoice) {
    FormFixture f(Settings{.AsianRules = true});
    f.Dialog.Mode = std::nullopt;
    f.Form->NewLabelClick();
    ASSERT_TRUE(f.Dialog.ModeAsked);
    EXPECT_TRUE(f.Dialog.ModeAsked->AsianRules);

    SettingsChoice answer{true, false, true, 7106614, false, false};
    f.Dialog.SettingsAnswer = answer;
    f.Form->SetLabelClick();
    ASSERT_TRUE(f.Dialog.SettingsShown);
    EXPECT_TRUE(f.Dialog.SettingsShown->AsianRules);
    EXPECT_FALSE(f.Form->Config().AsianRules);
    f.Dialog.SettingsAnswer = std::nullopt;
    f.Form->SetLabelClick();
    EXPECT_FALSE(f.Form->Config().AsianRules) << "cancelled: kept";
    f.Form->NewLabelClick();
    EXPECT_FALSE(f.Dialog.ModeAsked->AsianRules);
}

} // namespace
} // namespace xq
