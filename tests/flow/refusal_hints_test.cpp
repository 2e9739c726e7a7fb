// Why a move or a placing is refused, said in the chat pane; the king in
// check marked on the board; the computer's answer to a draw offer.
#include "fakes.h"

#include "flow/texts.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

using testing::FormFixture;

using testing::Board;

// A game against the computer (Black, on top) from a position laid before 开战.
void StartFrom(FormFixture& f, const std::string& text) {
    f.Choose(PlayChoice::Computer);
    f.Form->MutableBoard().TextToBoard(text);
    f.Form->MutableBoard().CountPieces();
    f.Form->NewLabelClick();
    ASSERT_TRUE(f.Form->State().GameOn());
}

std::string LastLine(const FormFixture& f) {
    const auto lines = f.ChatTexts();
    return lines.empty() ? "" : lines.back();
}

void Ticks(FormFixture& f, int n) {
    for (int i = 0; i < n; ++i) f.Form->ChessTimerTimer();
}

// Each refused drop says why, once; a legal one and a drop back on the same
// square say nothing.
TEST(RefusalHints, EachRefusedDropSaysWhy) {
    struct Case {
        const char* Name;
        std::string Text;
        int From, To;
        std::string_view Hint; // empty: no hint
    };
    const Case cases[] = {
        {"a chariot cannot go slanting", Board({{3, 'I'}, {85, '5'}, {81, '1'}}), 81, 73,
         texts::RefusedNotAMove},
        {"the pinned chariot leaves its file", Board({{4, 'I'}, {12, 'E'}, {84, '5'}, {75, '1'}}),
         75, 74, texts::RefusedExposesKing},
        {"the king steps into the other king's file", Board({{4, 'I'}, {84, '5'}, {81, '1'}}), 84,
         85, texts::RefusedExposesKing},
        {"in check, another piece moves", Board({{4, 'I'}, {12, 'E'}, {84, '5'}, {72, '1'}}), 72,
         73, texts::RefusedIgnoresCheck},
        {"in check, the king stays in the file", Board({{4, 'I'}, {12, 'E'}, {84, '5'}}), 84, 75,
         texts::RefusedIgnoresCheck},
        {"legal", Board({{3, 'I'}, {85, '5'}, {81, '1'}}), 81, 72, ""},
        {"dropped where it was", Board({{3, 'I'}, {85, '5'}, {81, '1'}}), 81, 81, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FormFixture f;
        StartFrom(f, c.Text);
        const std::size_t before = f.ChatTexts().size();
        const std::string board = f.Form->Board().BoardToText();
        f.Drag(c.From, c.To);
        if (c.Hint.empty()) {
            EXPECT_EQ(f.ChatTexts().size(), before) << LastLine(f);
        } else {
            EXPECT_EQ(f.ChatTexts().size(), before + 1);
            EXPECT_EQ(LastLine(f), c.Hint);
            EXPECT_EQ(f.Form->Board().BoardToText(), board) << "the piece went back";
            EXPECT_TRUE(f.Form->State().MyTurn);
        }
    }
}

// The fourth shuttle of an attacking chariot is the repetition rule's.
TEST(RefusalHints, TheForbiddenShuttleIsNamed) {
    FormFixture f;
    StartFrom(f, Board({{3, 'I'}, {0, 'E'}, {85, '5'}, {72, '1'}}));
    const std::pair<int, int> human[] = {{72, 63}, {63, 64}, {64, 63}};
    const std::pair<int, int> computer[] = {{0, 1}, {1, 0}, {0, 1}};
    for (int i = 0; i < 3; ++i) {
        f.Drag(human[i].first, human[i].second);
        f.Engine.Answer(computer[i].first, computer[i].second);
        ASSERT_TRUE(f.Form->State().MyTurn) << i;
    }
    const int plies = f.Form->Board().PlyCount;
    f.Drag(63, 64);
    EXPECT_EQ(LastLine(f), texts::RefusedRepetition);
    EXPECT_EQ(f.Form->Board().PlyCount, plies);
}

// At most one refusal a second, counted in the form's timer ticks (ten a
// second); hints turned off say nothing.
TEST(RefusalHints, AtMostOneASecond) {
    FormFixture f;
    StartFrom(f, Board({{3, 'I'}, {85, '5'}, {81, '1'}}));
    const auto refusals = [&] {
        int n = 0;
        for (const std::string& line : f.ChatTexts()) n += line == texts::RefusedNotAMove;
        return n;
    };
    f.Drag(81, 73);
    f.Drag(81, 73);
    EXPECT_EQ(refusals(), 1);
    Ticks(f, 9);
    f.Drag(81, 73);
    EXPECT_EQ(refusals(), 1) << "nine tenths of a second later";
    Ticks(f, 1);
    f.Drag(81, 73);
    EXPECT_EQ(refusals(), 2) << "a second later";
    f.Drag(81, 73);
    EXPECT_EQ(refusals(), 2);

    FormFixture quiet(Settings{.ShowHints = false});
    StartFrom(quiet, Board({{3, 'I'}, {85, '5'}, {81, '1'}}));
    const std::size_t before = quiet.ChatTexts().size();
    quiet.Drag(81, 73);
    EXPECT_EQ(quiet.ChatTexts().size(), before);
}

// The king in check is marked for the board view, whoever gave the check,
// and the mark goes when the check is answered.
TEST(CheckMark, TheCheckedKingIsMarkedUntilTheCheckIsAnswered) {
    FormFixture f;
    StartFrom(f, Board({{3, 'I'}, {9, 'E'}, {85, '5'}, {73, '1'}}));
    TChessForm& form = *f.Form;
    EXPECT_EQ(form.CheckedKing(), -1);
    f.Drag(73, 75); // the chariot to the black king's file
    EXPECT_EQ(form.CheckedKing(), 3);
    f.Engine.Answer(9, 12); // blocked
    EXPECT_EQ(form.CheckedKing(), -1);
    f.Drag(75, 74);
    f.Engine.Answer(12, 13); // the black chariot to the red king's file
    EXPECT_EQ(form.CheckedKing(), 85);
    f.Drag(85, 86);
    EXPECT_EQ(form.CheckedKing(), -1);
}

// The set-up editor says why it will not place a piece: a third advisor, an
// elephant off its squares.
TEST(RefusalHints, TheSetupEditorSaysWhyAPieceIsNotPlaced) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    TChessForm& form = *f.Form;
    form.BaiJuClick();
    ASSERT_TRUE(form.State().SetupMode());
    const auto placeAt = [&](int square, void (TChessForm::*click)()) {
        auto [x, y] = FormFixture::Centre(square);
        form.ChessPanelMouseDown(x, y, MouseButton::RightButton);
        (form.*click)();
        Ticks(f, 10);
    };
    placeAt(84, &TChessForm::HongShiClick);
    placeAt(86, &TChessForm::HongShiClick);
    ASSERT_EQ(form.Board().BoardKind[84], Advisor);
    ASSERT_EQ(form.Board().BoardKind[86], Advisor);
    const std::size_t before = f.ChatTexts().size();
    placeAt(76, &TChessForm::HongShiClick);
    EXPECT_TRUE(form.Board().IsEmpty(76));
    EXPECT_EQ(LastLine(f), texts::RefusedPieceLimit);
    placeAt(80, &TChessForm::HongXiangClick);
    EXPECT_TRUE(form.Board().IsEmpty(80));
    EXPECT_EQ(LastLine(f), texts::RefusedPieceSquare);
    EXPECT_EQ(f.ChatTexts().size(), before + 2);
    placeAt(83, &TChessForm::HongXiangClick);
    EXPECT_EQ(form.Board().BoardKind[83], Elephant);
    EXPECT_EQ(f.ChatTexts().size(), before + 2);
}

// "和棋" against the computer: a draw at once while the setting is off; with
// it on, only an even position (within half a pawn by the computer's static
// evaluation) or one where nobody can mate.
TEST(ComputerDraw, TheSettingDecidesWhetherTheComputerJudges) {
    struct Case {
        const char* Name;
        bool Judges;
        std::string Text; // empty: the opening position
        bool Accepted;
    };
    const std::string computerAhead = Board({{3, 'I'}, {9, 'E'}, {18, 'E'}, {85, '5'}, {81, '1'}});
    const std::string humanAhead = Board({{3, 'I'}, {9, 'E'}, {85, '5'}, {81, '1'}, {80, '1'}});
    const std::string noAttackers =
        Board({{4, 'I'}, {3, 'H'}, {5, 'H'}, {2, 'G'}, {6, 'G'}, {84, '5'}});
    const Case cases[] = {
        {"off, the computer a chariot up", false, computerAhead, true},
        {"off, the human a chariot up", false, humanAhead, true},
        {"on, the opening position", true, "", true},
        {"on, the computer a chariot up", true, computerAhead, false},
        {"on, the human a chariot up", true, humanAhead, false},
        {"on, nobody can mate", true, noAttackers, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FormFixture f(Settings{.ComputerJudgesDraw = c.Judges});
        if (c.Text.empty()) {
            f.Choose(PlayChoice::Computer);
            f.Form->NewLabelClick();
        } else {
            StartFrom(f, c.Text);
        }
        ASSERT_TRUE(f.Form->State().GameOn());
        f.Dialog.Answers = {true, false}; // "真的要和棋吗？", then no record saved
        f.Form->DrawLabelClick();
        Ticks(f, 1);
        EXPECT_EQ(f.Form->State().GameOn(), !c.Accepted);
        const auto lines = f.ChatTexts();
        const auto said = [&](std::string_view text) {
            return std::find(lines.begin(), lines.end(), text) != lines.end();
        };
        EXPECT_EQ(said(texts::Handshake), c.Accepted);
        EXPECT_EQ(said(texts::ComputerRefusesDraw), !c.Accepted);
    }
}

// The settings dialog shows the setting and gives it back.
TEST(ComputerDraw, TheSettingsDialogKeepsTheSetting) {
    FormFixture f;
    f.Dialog.SettingsAnswer = SettingsChoice{true, false, true, 7106614, true};
    f.Form->SetLabelClick();
    ASSERT_TRUE(f.Dialog.SettingsShown);
    EXPECT_FALSE(f.Dialog.SettingsShown->ComputerJudgesDraw);
    EXPECT_TRUE(f.Form->Config().ComputerJudgesDraw);
    f.Dialog.SettingsAnswer = std::nullopt;
    f.Form->SetLabelClick();
    EXPECT_TRUE(f.Dialog.SettingsShown->ComputerJudgesDraw);
    EXPECT_TRUE(f.Form->Config().ComputerJudgesDraw) << "cancelled: kept";
}

} // namespace
} // namespace xq
