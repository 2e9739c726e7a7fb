// The research room through the form: books, the record list, stepping,
// choices, guesses and the replay of saved games.
#include "fakes.h"

#include "records/book_store.h"
#include "records/record_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace xq {
namespace {

using testing::FormFixture;
using testing::Gbk;

// Books of the test's own making; ids that hold nothing give the empty text.
class FakeBooks : public BookLibrary {
  public:
    // Records and titles share this map: a record lies under its id, its title under BookTitleBase
    // + id. A test can therefore compare the form's record text with Texts[id] directly.
    std::map<int, std::string> Texts;
    void Add(int id, std::string_view titleUtf8, std::string record) {
        Texts[id] = std::move(record);
        Texts[BookTitleBase + id] = Gbk(titleUtf8);
    }
    // An id that was not added gives an empty string, which the form takes as a gap in the book
    // and leaves out of the list.
    std::string LoadBookRecord(int id) const override {
        const auto it = Texts.find(id);
        return it == Texts.end() ? std::string() : it->second;
    }
};

// The board text fills the first 90 characters of a record and the cursor counts from one, so the
// first move stands at 91. The tests below rely on that number whenever they check RecordCursor.
const std::string Start(StartBoardText);

// The labels of the choice buttons in the order shown; the position in this list is the index that
// ChooseAlternative takes.
std::vector<std::string> Buttons(const FormFixture& f) {
    std::vector<std::string> out;
    for (const ChatItem& item : f.Form->Chat().Items())
        if (item.What == ChatItem::Type::Button) out.push_back(ToUtf8(item.Bytes));
    return out;
}

// The pane's texts joined, so that a wrapped line reads whole.
bool ChatHas(const FormFixture& f, std::string_view utf8) {
    std::string all;
    for (const std::string& text : f.ChatTexts()) all += text;
    return all.find(utf8) != std::string::npos;
}

// Chooses book (1..9), unless it is the one chosen, and double-clicks the
// entry numbered number.
void Open(FormFixture& f, int book, int number) {
    // Choosing a book again is skipped when its list is already filled, so a loop over many
    // records of one book does not go through the menu each time.
    if (f.Form->Controls().BookChecked != book || f.Form->Controls().QiJuListItems.empty()) {
        f.Form->XuanShuLabelClick();
        f.Form->BookClick(book);
    }
    const auto& items = f.Form->Controls().QiJuListItems;
    // The number is matched at the very start of the entry, together with its bracket, so 1 does
    // not find "11) ". The row must be searched for because numbers may have gaps: with records 1
    // and 5 alone, number 5 is row 1.
    const std::string head = std::to_string(number) + ") ";
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const std::string& item) { return item.rfind(head, 0) == 0; });
    // A failed assertion leaves just this helper, not the test that called it.
    ASSERT_NE(it, items.end()) << "no entry " << head;
    f.Form->QiJuListBoxDblClick(static_cast<int>(it - items.begin()));
}

// Tries to pick up the piece on a square. If the drag starts, it is ended on the same spot, so the
// probe leaves neither a move nor a drag behind for the next check.
bool CanLift(FormFixture& f, int square) {
    auto [x, y] = FormFixture::Centre(square);
    f.Form->ChessPanelMouseDown(x, y, MouseButton::LeftButton);
    const bool lifted = f.Form->State().DragActive;
    if (lifted) f.Form->ChessPanelEndDrag(x, y, true);
    return lifted;
}

TEST(ResearchRoom, BookMenuFillsTheListWithNumberedTitles) {
    FakeBooks books;
    // The second book starts at id 43, so 43 and 47 become entries 1 and 5; the ids between them
    // hold nothing.
    books.Add(43, "第一局", Start + "P205END.");
    books.Add(47, "第五局,标题较长的一局", Start + "P205END.");
    FormFixture f({}, nullptr, 5790, &books);
    f.Form->TabSheet2Show();
    EXPECT_TRUE(ChatHas(f, "点击【选书】来选择棋谱。"));

    f.Form->XuanShuLabelClick();
    EXPECT_EQ(f.Dialog.BookMenus, 1);
    ASSERT_EQ(f.Form->Controls().BookMenuItems.size(), 9u);
    EXPECT_EQ(ToUtf8(f.Form->Controls().BookMenuItems[1]), "中国象棋基本战术");

    f.Form->QiJuListBoxDblClick(0);
    EXPECT_FALSE(f.Form->State().BookMode()) << "no book chosen: the list is empty";

    f.Form->BookClick(2);
    EXPECT_EQ(f.Form->Controls().BookChecked, 2);
    EXPECT_EQ(f.Form->State().BookBase, 43);
    const auto& items = f.Form->Controls().QiJuListItems;
    ASSERT_EQ(items.size(), 2u) << "only the records the book holds";
    EXPECT_EQ(ToUtf8(items[0]), "1) 第一局");
    EXPECT_EQ(ToUtf8(items[1]), "5) 第五局,标题较长的一局");
    // FixedMeasure: six pixels a byte.
    EXPECT_EQ(f.Form->Controls().QiJuListScrollWidth, 6 * static_cast<int>(items[1].size()) + 40);

    f.Form->QiJuListBoxDblClick(1);
    EXPECT_TRUE(f.Form->State().BookMode());
    EXPECT_EQ(f.Form->State().RecordText, books.Texts[47]);
    // Opening a record leaves the cursor on its first move, just after the 90 characters of the
    // board.
    EXPECT_EQ(f.Form->State().RecordCursor, 91);
    EXPECT_EQ(f.ChatTexts().front(), "5) 第五局,标题较长的一局");
    EXPECT_TRUE(ChatHas(f, "上下箭头可控制上下回合!"));
    EXPECT_TRUE(f.Form->Controls().Menu(MenuItem::Save));

    // While a game is under way the room is closed.
    f.Choose(PlayChoice::SameMachine);
    f.Form->XuanShuLabelClick();
    EXPECT_EQ(f.Dialog.BookMenus, 1);
    f.Form->QiJuListBoxDblClick(0);
    EXPECT_FALSE(f.Form->State().BookMode());
}

// Record 4 of the first book, as the window shows it.
TEST(ResearchRoom, Record4WalkThrough) {
    // No library is passed here, so the form reads its built-in books.
    FormFixture f;
    Open(f, 1, 4);
    EXPECT_EQ(f.ChatTexts().front(), "4) 双车胁士(一)");
    EXPECT_TRUE(ChatHas(f, "可以【自己走试试】!"));
    // Both are references into the form, so each check below sees the state after the latest click
    // or tick.
    const Game& g = f.Form->Board();
    const FormControls& c = f.Form->Controls();

    f.Form->NextLabelClick(); // 车四平五, taking the advisor
    EXPECT_EQ(g.BoardKind[13], Chariot);
    EXPECT_EQ(g.BoardColor[13], Red);
    EXPECT_TRUE(g.IsEmpty(14));
    EXPECT_EQ(f.Sounds.Played.back(), "chess_eat");
    // Until the timer has brought Black's reply, both labels are off and no piece can be lifted;
    // otherwise a step could slip in between a move and its answer.
    EXPECT_FALSE(c.NextLabel.Enabled);
    EXPECT_FALSE(c.BackLabel.Enabled);
    EXPECT_TRUE(c.QiJuTimerEnabled);
    EXPECT_FALSE(CanLift(f, 12)) << "the reply is due";

    f.Form->QiJuTimerTimer();
    EXPECT_FALSE(c.QiJuTimerEnabled);
    EXPECT_TRUE(ChatHas(f, "黑方有以下3种应招,希望它走:"));
    EXPECT_EQ(Buttons(f), (std::vector<std::string>{"马7退5", "炮5退3", "将5平6"}));
    EXPECT_TRUE(f.Form->State().ChoicePending);
    EXPECT_TRUE(c.NextLabel.Enabled);
    EXPECT_FALSE(CanLift(f, 12)) << "a choice is awaited";
    // The labels are enabled while a choice is pending, yet a step in either direction is turned
    // down: the ply count stays and the end sound plays.
    const int plies = g.PlyCount;
    f.Form->NextLabelClick();
    f.Form->BackLabelClick();
    EXPECT_EQ(g.PlyCount, plies);
    EXPECT_EQ(f.Sounds.Played.back(), "chess_end");

    f.Form->ChooseAlternative(1); // 炮5退3
    EXPECT_EQ(g.PlyCount, 2);
    EXPECT_FALSE(f.Form->State().ChoicePending);
    EXPECT_EQ(Buttons(f).size(), 3u) << "the buttons stay until the game timer ticks";
    f.Form->ChessTimerTimer();
    EXPECT_TRUE(Buttons(f).empty());
    // The same tick that removes the buttons clears the rest of the chat, leaving the record's
    // title.
    EXPECT_EQ(f.ChatTexts(), std::vector<std::string>{"4) 双车胁士(一)"});
    f.Form->QiJuTimerTimer(); // no reply follows a Black move
    EXPECT_EQ(g.PlyCount, 2);

    f.Form->NextLabelClick(); // 车六进一
    EXPECT_EQ(g.BoardKind[3], Chariot);
    EXPECT_TRUE(g.IsEmpty(12));
    f.Sounds.Played.clear();
    // The end is announced by the tick after the last Red move, not by the move itself. No reply
    // is left, so the sound list, emptied above, holds the end sound alone.
    f.Form->QiJuTimerTimer();
    EXPECT_TRUE(ChatHas(f, "该棋局到此结束！"));
    EXPECT_EQ(f.Sounds.Played, std::vector<std::string>{"chess_end"});
    EXPECT_FALSE(c.NextLabel.Enabled);
    EXPECT_TRUE(c.BackLabel.Enabled);
    EXPECT_EQ(g.PlyCount, 3);
}

TEST(ResearchRoom, GuessingTheBooksMoveByDragging) {
    FormFixture f;
    Open(f, 1, 4);
    const Game& g = f.Form->Board();
    f.Form->NextLabelClick();
    f.Form->QiJuTimerTimer();
    f.Form->ChooseAlternative(2); // 将5平6
    f.Form->ChessTimerTimer();

    // Copies the position part of the game alone, so the comparison below covers the board and not
    // the history; the ply count is checked separately.
    const Position before = g;
    f.Drag(12, 21); // the chariot one row back: not the book's move
    EXPECT_TRUE(ChatHas(f, "走的不对，再想想？"));
    EXPECT_EQ(static_cast<const Position&>(g), before);
    EXPECT_EQ(g.PlyCount, 2);

    f.Drag(12, 3); // 车六进一, as the book has it
    EXPECT_EQ(g.BoardKind[3], Chariot);
    // The history counts from zero, so [2] is the third ply. The dragged move must carry the place
    // of the book's move in the record, just as a step by the label would, or stepping back could
    // not restore the cursor.
    EXPECT_EQ(g.MoveHistory[2].RecordPosition, 139);
    EXPECT_FALSE(f.Form->State().MyTurn);
    EXPECT_TRUE(f.Form->Controls().QiJuTimerEnabled);
    f.Form->QiJuTimerTimer();
    EXPECT_TRUE(ChatHas(f, "该棋局到此结束！"));
    EXPECT_FALSE(f.Form->Controls().NextLabel.Enabled);
}

TEST(ResearchRoom, StepsBackIntoABranchAndOffersTheChoicesAgain) {
    FakeBooks books;
    // Red's choice at the start: 兵七进一 炮2平3, or 兵三进一 卒3进1.
    books.Add(103, "红方选择", Start + "T000B711p203END.V000B311b311END.");
    FormFixture f({}, nullptr, 5790, &books);
    Open(f, 3, 1);
    const Game& g = f.Form->Board();
    f.Form->NextLabelClick();
    EXPECT_TRUE(ChatHas(f, "红方有以下2种应招,希望它走:"));
    EXPECT_EQ(Buttons(f), (std::vector<std::string>{"兵七进一", "兵三进一"}));

    // Index 1 is the line after V000. A Red choice is followed by a due reply, as after a step, so
    // MyTurn is false until the timer has played it.
    f.Form->ChooseAlternative(1);
    EXPECT_EQ(g.PlyCount, 1);
    EXPECT_FALSE(f.Form->State().MyTurn) << "the reply is due";
    f.Form->ChessTimerTimer();
    f.Form->QiJuTimerTimer(); // 卒3进1
    EXPECT_EQ(g.PlyCount, 2);
    EXPECT_EQ(g.BoardColor[38], Black);
    EXPECT_EQ(g.BoardKind[38], Soldier);

    // One click takes back two plies, Black's reply and Red's move, and the cursor returns to the
    // branch mark at 91, not to the line chosen. That is why the next step offers both choices
    // again.
    f.Form->BackLabelClick();
    EXPECT_EQ(g.PlyCount, 0) << "a step back ends before a Red move";
    EXPECT_EQ(f.Form->State().RecordCursor, 91);
    EXPECT_EQ(static_cast<const Position&>(g).BoardToText(), Start);
    f.Form->NextLabelClick();
    EXPECT_EQ(Buttons(f).size(), 2u);

    f.Form->ChooseAlternative(0);
    f.Form->ChessTimerTimer();
    f.Form->QiJuTimerTimer(); // 炮2平3
    EXPECT_EQ(g.PlyCount, 2);
    // From 91 on, T000, B711 and p203 take four characters each, so the reply stands at 91 + 4 + 4
    // = 99.
    EXPECT_EQ(g.MoveHistory[1].RecordPosition, 99);
}

TEST(ResearchRoom, AReplyThatEndsTheRecordSaysSo) {
    FakeBooks books;
    // The record ends with Black's reply, so one tick has to play the move and report the end.
    books.Add(1, "红先", Start + "P205p205END.");
    FormFixture f({}, nullptr, 5790, &books);
    Open(f, 1, 1);
    f.Form->NextLabelClick();
    f.Sounds.Played.clear();
    f.Form->QiJuTimerTimer();
    EXPECT_EQ(f.Form->Board().PlyCount, 2);
    EXPECT_TRUE(ChatHas(f, "该棋局到此结束！"));
    // The order matters: the move is heard first, then the end.
    EXPECT_EQ(f.Sounds.Played, (std::vector<std::string>{"chess_move", "chess_end"}));
    EXPECT_FALSE(f.Form->Controls().NextLabel.Enabled);
}

TEST(ResearchRoom, BlackFirstRecordAndAFaultyRecord) {
    FakeBooks books;
    // The small p makes Black the first to move. No Red move comes before it, so the step plays it
    // directly instead of leaving it to the timer.
    books.Add(181, "黑先", Start + "p205P205END.");
    // V000 stands where Black's reply is due, though no T000 has opened a branch.
    books.Add(182, "有误", Start + "P205V000p205END.");
    FormFixture f({}, nullptr, 5790, &books);
    Open(f, 4, 1);
    const Game& g = f.Form->Board();
    f.Form->NextLabelClick(); // 炮2平5
    EXPECT_EQ(g.BoardColor[22], Black);
    EXPECT_EQ(g.BoardKind[22], Cannon);
    EXPECT_TRUE(f.Form->State().MyTurn);
    EXPECT_TRUE(f.Form->Controls().NextLabel.Enabled);
    f.Form->QiJuTimerTimer();
    EXPECT_EQ(g.PlyCount, 1) << "no reply follows Black's move";
    f.Drag(70, 67); // 炮二平五, the user's own move
    EXPECT_EQ(g.PlyCount, 2);
    // Nothing follows Red's 炮二平五, so this tick reports the end instead of a reply.
    f.Form->QiJuTimerTimer();
    EXPECT_TRUE(ChatHas(f, "该棋局到此结束！"));

    // Row 1 is entry 2, the faulty record. Red's P205 can still be played; the fault appears when
    // the tick looks for the reply, and from then on the ply count stays at 1.
    f.Form->QiJuListBoxDblClick(1);
    f.Form->NextLabelClick();
    f.Form->QiJuTimerTimer();
    EXPECT_TRUE(ChatHas(f, "该对局有误,请写信告诉我."));
    EXPECT_EQ(g.PlyCount, 1);
    f.Form->NextLabelClick();
    EXPECT_EQ(g.PlyCount, 1);
    EXPECT_EQ(f.Sounds.Played.back(), "chess_end");
}

// Every record the books hold can be listed, studied to the end of a line,
// taking a different choice at each branch point, and stepped back to its start.
TEST(ResearchRoom, EveryStoredRecordIsStudiedToItsEndAndBack) {
    FormFixture f;
    const Game& g = f.Form->Board();
    const auto& table = BookTable();
    int studied = 0;
    for (const StoredBookRecord& stored : StoredBookRecords()) {
        // Finds the book whose id range, both ends included, holds the record. Id 47 falls in the
        // book that starts at 43, so it is entry 47 - 43 + 1 = 5.
        const auto book = std::find_if(table.begin(), table.end(), [&](const Book& b) {
            return stored.Id >= b.FirstId && stored.Id <= b.LastId;
        });
        ASSERT_NE(book, table.end()) << stored.Id;
        const int number = stored.Id - book->FirstId + 1;
        Open(f, static_cast<int>(book - table.begin()) + 1, number);
        ASSERT_TRUE(f.Form->State().BookMode()) << stored.Id;
        const std::string start = static_cast<const Position&>(g).BoardToText();
        // Counts on through the whole record instead of starting over at each branch. With three
        // buttons and then two it takes 0 % 3 = 0 and 1 % 2 = 1, so later branches do not always
        // follow their first line.
        int choice = 0;
        // Each pass does the one thing the form is waiting for: a choice first, then a due reply,
        // then a step. The bound turns a record that never ends into a failed check instead of a
        // hung test.
        for (int step = 0; step < 4000; ++step) {
            const FormControls& c = f.Form->Controls();
            if (f.Form->State().ChoicePending) {
                f.Form->ChooseAlternative(choice++ % static_cast<int>(Buttons(f).size()));
                f.Form->ChessTimerTimer();
            } else if (c.QiJuTimerEnabled) {
                f.Form->QiJuTimerTimer();
            } else if (c.NextLabel.Enabled && !ChatHas(f, "该对局有误")) {
                f.Form->NextLabelClick();
            } else {
                break;
            }
        }
        // A record that reports a fault counts as finished too; what fails is one that stops with
        // no message.
        EXPECT_TRUE(ChatHas(f, "该棋局到此结束！") || ChatHas(f, "该对局有误"))
            << "record " << stored.Id << " stopped without a word";
        EXPECT_GT(g.PlyCount, 0) << stored.Id;
        // A step back may take one ply or two, so the loop watches the ply count instead of
        // working out the number of steps.
        for (int step = 0; step < 4000 && f.Form->Controls().BackLabel.Enabled && g.PlyCount > 0;
             ++step)
            f.Form->FormKeyDown(ArrowKey::DownKey);
        EXPECT_EQ(g.PlyCount, 0) << stored.Id;
        EXPECT_EQ(static_cast<const Position&>(g).BoardToText(), start) << stored.Id;
        ++studied;
    }
    // Without this the test would pass on an empty store, having checked nothing.
    EXPECT_GT(studied, 0);
}

TEST(ResearchRoom, DoubleClickListsTheBooksMoves) {
    FormFixture f;
    Open(f, 1, 4);
    // Before the first move the hint names Red's first move; after a reply has been chosen it
    // names the next move of that line, so the list follows the cursor.
    f.Form->ChessImageDblClick();
    EXPECT_TRUE(ChatHas(f, "可以走以下走法："));
    EXPECT_TRUE(ChatHas(f, "车四平五"));
    f.Form->NextLabelClick();
    f.Form->QiJuTimerTimer();
    f.Form->ChooseAlternative(0);
    f.Form->ChessTimerTimer();
    f.Form->ChessImageDblClick();
    EXPECT_TRUE(ChatHas(f, "车六进一"));
}

TEST(ResearchRoom, UpAndDownKeysFollowTheirLabels) {
    FormFixture f;
    Open(f, 1, 4);
    const Game& g = f.Form->Board();
    f.Form->FormKeyDown(ArrowKey::UpKey);
    EXPECT_EQ(g.PlyCount, 1);
    f.Form->FormKeyDown(ArrowKey::UpKey); // disabled while the reply is due
    f.Form->FormKeyDown(ArrowKey::DownKey);
    EXPECT_EQ(g.PlyCount, 1);
    f.Form->QiJuTimerTimer();
    f.Form->ChooseAlternative(0);
    f.Form->ChessTimerTimer();
    // Two plies have been played, Red's move and the chosen reply, and one key press takes back
    // both.
    f.Form->FormKeyDown(ArrowKey::DownKey);
    EXPECT_EQ(g.PlyCount, 0);
    EXPECT_EQ(f.Form->State().RecordCursor, 91);
}

// Gives each test a folder on the real disk for its record files. The process id in the name keeps
// test programs running at the same time apart, and the folder is removed after each test, so no
// file passes from one to the next.
class Replay : public ::testing::Test {
  protected:
    void SetUp() override {
        Dir = std::filesystem::temp_directory_path() /
              ("qarvel_replay_" + std::to_string(::getpid()));
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }
    // Writes the bytes as given and returns the full path for the open dialog. Binary mode and the
    // explicit length matter: text with NUL bytes in it must arrive complete.
    std::string Write(std::string_view name, std::string_view text) {
        const auto path = (Dir / name).string();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        return path;
    }
    // Builds the move part of a saved record from pairs of squares, two characters a ply. Squares
    // count from 0 at the top left, nine to a row, so 70 is row 7, column 7.
    static std::string Plies(std::initializer_list<std::pair<int, int>> plies) {
        std::string out;
        for (auto [from, to] : plies) {
            const PlyCode code = MakePlyCode(from, to);
            out += code.From;
            out += code.To;
        }
        return out;
    }
    std::filesystem::path Dir;
};

TEST_F(Replay, OddLengthRecordStepsAFullMoveAndBackOnePlyAtTheEnd) {
    FormFixture f;
    f.Dialog.OpenAs = Write("three.cnc", Start + Plies({{70, 67}, {7, 24}, {88, 69}}) + "END.");
    f.Form->ReadLabelClick();
    const Game& g = f.Form->Board();
    const FormControls& c = f.Form->Controls();
    EXPECT_TRUE(f.Form->State().ReplayMode());
    EXPECT_EQ(f.Form->State().MyColor, Red);
    EXPECT_TRUE(ChatHas(f, "用'同机对战'的'续盘'功能可以更好地进行研究!"));
    f.Form->ChessImageDblClick();
    // The hint replaces the text that was in the chat, so the move stands there alone.
    EXPECT_EQ(f.ChatTexts(), std::vector<std::string>{"炮二平五"});

    f.Form->NextLabelClick();
    EXPECT_EQ(g.PlyCount, 1);
    EXPECT_FALSE(c.NextLabel.Enabled);
    EXPECT_TRUE(c.QiJuTimerEnabled);
    f.Form->QiJuTimerTimer();
    EXPECT_EQ(g.PlyCount, 2);
    EXPECT_TRUE(c.NextLabel.Enabled && c.BackLabel.Enabled);

    f.Drag(89, 88); // not the record's move: nothing
    EXPECT_EQ(g.PlyCount, 2);
    f.Drag(88, 69); // the record's third ply, the last
    EXPECT_EQ(g.PlyCount, 3);
    f.Form->QiJuTimerTimer();
    EXPECT_TRUE(ChatHas(f, "该棋局到此结束！"));
    EXPECT_EQ(f.Sounds.Played.back(), "chess_end");
    EXPECT_FALSE(c.NextLabel.Enabled);
    const auto chat = f.Form->Chat().Revision();
    f.Form->ChessImageDblClick();
    EXPECT_EQ(f.Form->Chat().Revision(), chat) << "nothing to show at the end";

    f.Form->BackLabelClick();
    EXPECT_EQ(g.PlyCount, 2);
    // With Red's last ply undone the cursor stands behind two plies of two characters: 91 + 4 =
    // 95.
    EXPECT_EQ(f.Form->State().RecordCursor, 95);
    // Here the last ply is Black's, so the step takes back a full move. Both steps end with Red,
    // the user's side, to move.
    f.Form->BackLabelClick();
    EXPECT_EQ(g.PlyCount, 0);
    EXPECT_EQ(static_cast<const Position&>(g).BoardToText(), Start);
    EXPECT_TRUE(c.NextLabel.Enabled);
}

TEST_F(Replay, RecordSavedFromBlacksSidePlaysItsFirstPlyAtOnce) {
    Position turned;
    turned.TextToBoard(Start);
    // A half turn sends square s to 89 - s. Red's cannon move 70 to 67 becomes 19 to 22, and
    // Black's horse move 7 to 24 becomes 82 to 65, the plies written below.
    turned.RotateBoard(); // Black at the bottom
    FormFixture f;
    f.Dialog.OpenAs =
        Write("black.cnc", turned.BoardToText() + Plies({{19, 22}, {82, 65}}) + "END.");
    f.Form->ReadLabelClick();
    const Game& g = f.Form->Board();
    EXPECT_EQ(f.Form->State().MyColor, Black);
    // Black is the user's side, so opening the file already plays Red's first ply; the step that
    // follows is Black's own move.
    EXPECT_EQ(g.PlyCount, 1);
    EXPECT_EQ(g.BoardColor[22], Red);
    EXPECT_EQ(g.BoardKind[22], Cannon);
    f.Form->NextLabelClick();
    EXPECT_EQ(g.PlyCount, 2);
    EXPECT_TRUE(ChatHas(f, "该棋局到此结束！"));
}

TEST_F(Replay, FilesThatCannotBeReplayed) {
    FormFixture f;
    f.Dialog.OpenAs = (Dir / "missing.cnc").string();
    f.Form->ReadLabelClick();
    ASSERT_EQ(f.Dialog.Shown.size(), 1u);
    EXPECT_EQ(f.Dialog.Shown[0], "象棋文件错误？");
    EXPECT_FALSE(f.Form->State().ReplayMode());

    f.Dialog.OpenAs = Write("short.cnc", "NNNEND.");
    // Far fewer than 90 characters stand before the end mark, so there is no board to read and the
    // file is refused at opening.
    f.Form->ReadLabelClick();
    EXPECT_EQ(f.Dialog.Shown.size(), 2u);

    // A ply off the board is refused; further steps make no progress.
    f.Dialog.OpenAs = Write("bad.cnc", Start + "d~END.");
    f.Form->ReadLabelClick();
    EXPECT_TRUE(f.Form->State().ReplayMode());
    f.Form->NextLabelClick();
    f.Form->QiJuTimerTimer();
    f.Form->NextLabelClick();
    EXPECT_EQ(f.Form->Board().PlyCount, 0);
    // The cursor stays on the refused ply, so each further step meets it again and the board does
    // not change.
    EXPECT_EQ(f.Form->State().RecordCursor, 91);
}

TEST_F(Replay, OnlyRecordsThatObeyTheRulesAreReplayed) {
    FormFixture f;
    // A file of NUL bytes is no position at all, not an empty board.
    f.Dialog.OpenAs = Write("zeros.cnc", std::string(5000, '\0'));
    f.Form->ReadLabelClick();
    ASSERT_EQ(f.Dialog.Shown.size(), 1u);
    EXPECT_EQ(f.Dialog.Shown[0], "象棋文件错误？");
    EXPECT_FALSE(f.Form->State().ReplayMode());

    // Black's chariot through its own soldier: the replay stops before it.
    f.Dialog.OpenAs = Write("through.cnc", Start + Plies({{70, 67}, {0, 36}, {7, 24}}) + "END.");
    f.Form->ReadLabelClick();
    // The file still opens, since its position is sound; the plies are tested as they are played.
    // The third one is legal but comes after the fault and must not be reached.
    ASSERT_TRUE(f.Form->State().ReplayMode());
    f.Form->NextLabelClick();
    f.Form->QiJuTimerTimer();
    const Game& g = f.Form->Board();
    EXPECT_EQ(g.PlyCount, 1);
    EXPECT_EQ(g.BoardKind[0], Chariot);
    EXPECT_TRUE(ChatHas(f, "该对局有误"));
    EXPECT_FALSE(f.Form->Controls().NextLabel.Enabled);
    f.Form->NextLabelClick();
    EXPECT_EQ(g.PlyCount, 1);
}

} // namespace
} // namespace xq
