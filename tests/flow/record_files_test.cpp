// Record files in the window: read through the file port in every format the
// program reads, several games to choose from, variations studied as choices,
// faults that change nothing, and "保存" as .cnc or PGN.
#include "fakes.h"

#include "game/fen.h"
#include "records/pgn.h"
#include "records/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace xq {
namespace {

using testing::FormFixture;

// Joins the text items of the chat in order, converted to UTF-8, and leaves the choice buttons
// out, so a search can match a message split over several items.
std::string AllChat(const FormFixture& f) {
    std::string all;
    for (const ChatItem& item : f.Form->Chat().Items())
        if (item.What == ChatItem::Type::Text) all += ToUtf8(item.Bytes);
    return all;
}

// Counts the buttons in the chat. Each move offered at a branch point is one button, so the count
// tells how many choices the form offers.
int Buttons(const FormFixture& f) {
    const auto& items = f.Form->Chat().Items();
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](const ChatItem& item) {
        return item.What == ChatItem::Type::Button;
    }));
}

// Files only in memory: the form must not find them on the disk.
FormFixture& InMemory(FormFixture& f) {
    // With the disk turned off, a read can succeed just for names put in Disk.Held. The fixture is
    // returned so that a test can fill Held in the same statement.
    f.Disk.Disk = false;
    return f;
}

// The second game has no Black tag, so its entry in the list ends after the dash. It opens with
// two soldier moves, the first game with a cannon and a horse, so the board tells which one was
// opened.
constexpr std::string_view TwoGames = "[Red \"Wang\"]\n[Black \"Li\"]\n1. 炮二平五 马８进７ *\n\n"
                                      "[Red \"Zhao\"]\n1. 兵七进一 卒７进１ 1-0\n";

TEST(RecordFiles, SeveralGamesAreListedAndTheChosenOneReplayed) {
    FormFixture f;
    InMemory(f).Disk.Held["two.pgn"] = std::string(TwoGames);
    f.Dialog.OpenAs = "two.pgn";
    // The typed answer counts from one, as the prompt does: 2 means the Zhao game.
    f.Dialog.Inputs.push_back("2");
    f.Form->ReadLabelClick();
    ASSERT_EQ(f.Dialog.InputsAsked.size(), 1u);
    const std::string prompt = ToUtf8(f.Dialog.InputsAsked[0].Prompt);
    EXPECT_NE(prompt.find("1. Wang - Li"), std::string::npos) << prompt;
    EXPECT_NE(prompt.find("2. Zhao - "), std::string::npos) << prompt;
    ASSERT_TRUE(f.Form->State().ReplayMode());
    // The click plays Red's ply and the timer tick plays Black's reply, which makes the two plies
    // checked below.
    f.Form->NextLabelClick();
    f.Form->QiJuTimerTimer();
    const Game& g = f.Form->Board();
    EXPECT_EQ(g.PlyCount, 2);
    // 兵七进一 takes the soldier from c3 to c4 and 卒７进１ the one from g6 to g5; the first game fills
    // neither square.
    EXPECT_EQ(g.BoardKind[ParseSquareName("c4")], Soldier);
    EXPECT_EQ(g.BoardColor[ParseSquareName("g5")], Black);

    // Cancelling the choice, or naming no game, opens nothing.
    FormFixture cancelled;
    InMemory(cancelled).Disk.Held["two.pgn"] = std::string(TwoGames);
    cancelled.Dialog.OpenAs = "two.pgn";
    // The list ends at 2, so 7 names no game.
    cancelled.Dialog.Inputs.push_back("7");
    cancelled.Form->ReadLabelClick();
    EXPECT_FALSE(cancelled.Form->State().ReplayMode());
    EXPECT_EQ(cancelled.Form->Board().BoardToText(), FormFixture().Form->Board().BoardToText());
}

TEST(RecordFiles, AGameWithVariationsIsStudiedWithItsBranchesAsChoices) {
    FormFixture f;
    // Both brackets replace Black's first move, so after h2e2 there are three choices: h9g7 from
    // the main line, then b9c7 and h7e7 in file order.
    InMemory(f).Disk.Held["lines.pgn"] =
        "[Red \"Wang\"]\n[Black \"Li\"]\n1. h2e2 h9g7 (1... b9c7 2. b0c2) (1... h7e7) 2. h0g2 *";
    f.Dialog.OpenAs = "lines.pgn";
    f.Form->ReadLabelClick();
    ASSERT_TRUE(f.Form->State().BookMode());
    EXPECT_NE(AllChat(f).find("Wang - Li"), std::string::npos) << AllChat(f);
    f.Form->NextLabelClick(); // 炮二平五
    EXPECT_EQ(f.Form->Board().PlyCount, 1);
    f.Form->NextLabelClick(); // Black's move has three choices
    EXPECT_TRUE(f.Form->State().ChoicePending);
    EXPECT_EQ(Buttons(f), 3);
    // Choices count from zero with the main line first, so 2 is the second bracket, h7e7.
    f.Form->ChooseAlternative(2); // 炮８平５
    const Game& g = f.Form->Board();
    ASSERT_EQ(g.PlyCount, 2);
    EXPECT_EQ(g.BoardKind[ParseSquareName("e7")], Cannon);
    EXPECT_EQ(g.BoardColor[ParseSquareName("e7")], Black);
}

TEST(RecordFiles, FilesOfEveryFormatAreToldApartByContentNotName) {
    // The extensions do not tell the notation inside. The squares are empty in the opening
    // position, so a Red piece there proves that the move was read: H2+3, for example, brings the
    // horse from h0 to g2.
    const struct {
        std::string_view Name;
        std::string Bytes;
        std::string_view Square; // where the game's first move lands
    } files[] = {
        {"iccs.cnc", "1. h2e2 h9g7 *", "e2"},
        {"chinese.txt", "1. 兵三进一 *", "g4"},
        {"wxf.xqf", "[Format \"WXF\"]\n1. H2+3 *", "g2"},
    };
    for (const auto& file : files) {
        // A new form for each file, so a replay left open by the previous one cannot satisfy the
        // checks.
        FormFixture f;
        InMemory(f).Disk.Held[std::string(file.Name)] = file.Bytes;
        f.Dialog.OpenAs = std::string(file.Name);
        f.Form->ReadLabelClick();
        ASSERT_TRUE(f.Form->State().ReplayMode()) << file.Name;
        f.Form->NextLabelClick();
        EXPECT_EQ(f.Form->Board().BoardColor[ParseSquareName(file.Square)], Red) << file.Name;
    }
}

TEST(RecordFiles, AFaultSaysWhereAndChangesNothing) {
    FormFixture f;
    InMemory(f).Disk.Held["bad.pgn"] = "[Event \"x\"]\n1. h2e2 h9g7\n2. h0g2 z9z8 *\n";
    const std::string before = f.Form->Board().BoardToText();
    f.Dialog.OpenAs = "bad.pgn";
    f.Form->ReadLabelClick();
    ASSERT_EQ(f.Dialog.Shown.size(), 1u);
    EXPECT_EQ(f.Dialog.Shown[0], "象棋文件错误？");
    const std::string chat = AllChat(f);
    EXPECT_NE(chat.find("bad.pgn: line 3, column 9: expected a move of Black"), std::string::npos)
        << chat;
    EXPECT_FALSE(f.Form->State().ReplayMode());
    EXPECT_EQ(f.Form->Board().BoardToText(), before);
}

TEST(RecordFiles, TheFormReadsAndWritesOnlyThroughItsFilePort) {
    // A real file the port does not hold is not found: the form does not open files itself.
    const std::string path = ::testing::TempDir() + "qarvel_port_only.cnc";
    // The file holds a complete board and an end mark, so the failed opening below comes from the
    // port and not from the contents.
    ASSERT_TRUE(WriteFileBytes(path, std::string(StartBoardText) + "END.").Ok());
    FormFixture f;
    InMemory(f);
    f.Dialog.OpenAs = path;
    f.Form->ReadLabelClick();
    EXPECT_FALSE(f.Form->State().ReplayMode());
    // The port's list of reads proves that the form did ask for the path and was told no.
    EXPECT_EQ(f.Disk.Reads, std::vector<std::string>{path});
    std::remove(path.c_str());

    f.Choose(PlayChoice::SameMachine);
    f.Form->NewLabelClick();
    f.Drag(ParseSquareName("h2"), ParseSquareName("e2"));
    ASSERT_EQ(f.Form->Board().PlyCount, 1);
    f.Dialog.SaveAs = "game.cnc";
    f.Form->BaoCunClick();
    ASSERT_EQ(f.Disk.Writes, std::vector<std::string>{"game.cnc"});
    const PlyCode ply = MakePlyCode(ParseSquareName("h2"), ParseSquareName("e2"));
    // The record is the position before the first ply, then two characters for the ply, then the
    // end mark; the board after the move is not stored.
    EXPECT_EQ(f.Disk.Held["game.cnc"],
              std::string(StartBoardText) + ply.From + ply.To + std::string(RecordEnd));

    // A refused write says so.
    const std::size_t shown = f.Dialog.Shown.size();
    f.Disk.RefuseWrites = true;
    // SaveAs still names game.cnc, so the refusal is the one difference from the save that worked.
    f.Form->BaoCunClick();
    EXPECT_EQ(f.Dialog.Shown.size(), shown + 1);
}

TEST(RecordFiles, SavedAsPgnWithTagsAndReadBack) {
    FormFixture f;
    InMemory(f);
    f.Choose(PlayChoice::SameMachine);
    f.Form->NewLabelClick();
    f.Drag(ParseSquareName("h2"), ParseSquareName("e2"));
    f.Drag(ParseSquareName("h9"), ParseSquareName("g7"));
    ASSERT_EQ(f.Form->Board().PlyCount, 2);
    // The upper-case extension must select PGN just as a lower-case one would.
    f.Dialog.SaveAs = "game.PGN";
    f.Form->BaoCunClick();
    const std::string pgn = f.Disk.Held["game.PGN"];
    EXPECT_NE(pgn.find("[Game \"Chinese Chess\"]"), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("[Date \""), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("1. 炮二平五 马８进７"), std::string::npos) << pgn;
    // Parsing the saved text catches output that looks right but cannot be read: the two plies
    // dragged above must return as two moves.
    const PgnGames read = ReadPgn(pgn);
    ASSERT_FALSE(read.Fault);
    ASSERT_EQ(read.Games.size(), 1u);
    EXPECT_EQ(read.Games[0].Main.Moves.size(), 2u);
}

TEST(RecordFiles, ResumeAndTheEditorReadPgnAndFen) {
    FormFixture f;
    InMemory(f).Disk.Held["game.pgn"] = "1. 炮二平五 马８进７ 2. 马二进三 *";
    f.Choose(PlayChoice::Computer);
    f.Dialog.OpenAs = "game.pgn";
    f.Form->RestoreQiJuClick();
    EXPECT_TRUE(f.Form->State().GameOn());
    // Resuming puts the three plies on the board at once, with no stepping as in a replay.
    EXPECT_EQ(f.Form->Board().PlyCount, 3);

    FormFixture editor;
    const std::string_view fen = "3k5/9/9/9/9/9/9/9/R8/5K3 w - - 0 1";
    InMemory(editor).Disk.Held["end.fen"] = std::string(fen) + "\n";
    editor.Choose(PlayChoice::SameMachine);
    editor.Form->BaiJuClick();
    ASSERT_TRUE(editor.Form->State().SetupMode());
    editor.Dialog.OpenAs = "end.fen";
    editor.Form->BaiJuReadClick();
    // The test itself passes Red here, so the comparison checks the placement of the pieces, not
    // the side to move read from the file.
    EXPECT_EQ(WriteFen(editor.Form->Board(), Red), fen);
}

} // namespace
} // namespace xq
