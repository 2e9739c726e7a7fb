/*
 * Drives the form through what can be done before a game starts: swapping sides, giving a
 * handicap, setting up a position by hand and resuming a saved record. Tests press squares and
 * call the click handlers as the window would, then compare the board text, the play state, the
 * chat hints and what the fake engine was asked. The square comes from an earlier right press,
 * since the handlers take no argument. Squares run from 0 at the top left to 89 at the bottom
 * right, nine to a row, so 85 is row 9, column 4.
 */
#include "fakes.h"

#include "flow/arrangements.h"
#include "game/position.h"
#include "records/record_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace xq {
namespace {

using testing::FormFixture;

// Right press on a square, as before opening the board's menu.
void RightPress(FormFixture& f, int square) {
    auto [x, y] = FormFixture::Centre(square);
    // The form keeps the pressed square for the menu handler that follows, so this call has to
    // come first.
    f.Form->ChessPanelMouseDown(x, y, MouseButton::RightButton);
}

// The chat pane's hint texts run together, so that a wrapped line reads whole.
std::string Chat(const FormFixture& f) {
    std::string all;
    for (const std::string& line : f.ChatTexts()) all += line;
    return all;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    // Searching again from at + 1 also counts overlapping matches: "aa" is found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A board text has one character per square, so reversing it moves square s to 89 - s, a half
// turn: the king on 85 lands on 4.
std::string Reversed(std::string_view text) {
    return std::string(text.rbegin(), text.rend());
}

// Files the tests write and the open dialog hands to the form.
class ArrangementFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run side by side out of each other's
        // directories.
        Dir = std::filesystem::temp_directory_path() /
              ("qarvel_arrange_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    std::string Write(const std::string& name, const std::string& bytes) {
        const auto path = (Dir / name).string();
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the path is used.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // A record of the usual start (Red at the bottom) and the given plies.
    static std::string Record(std::initializer_list<std::pair<int, int>> plies,
                              std::string_view start = StartBoardText) {
        // The layout is the 90 board characters, two bytes for each ply (from and to, both shifted
        // by PlyByteOffset), then "END.". Nothing is checked here, so tests can also build records
        // with forbidden plies.
        std::string text(start);
        for (auto [from, to] : plies) {
            text += static_cast<char>(from + PlyByteOffset);
            text += static_cast<char>(to + PlyByteOffset);
        }
        return text + "END.";
    }
    // The horses go out and back, each side's two in turn (so that no side
    // shuttles one piece, which the rules forbid): any number of plies, Red first.
    static std::string Shuttle(int plies) {
        // Even entries are Red's and odd ones Black's. After four plies, and again after eight,
        // the horses are home and the board is back at its start.
        const std::pair<int, int> cycle[] = {{82, 65}, {1, 20}, {65, 82}, {20, 1},
                                             {88, 69}, {7, 24}, {69, 88}, {24, 7}};
        std::string text(StartBoardText);
        for (int i = 0; i < plies; ++i) {
            text += static_cast<char>(cycle[i % 8].first + PlyByteOffset);
            text += static_cast<char>(cycle[i % 8].second + PlyByteOffset);
        }
        return text + "END.";
    }
    void Resume(FormFixture& f, const std::string& bytes) {
        // The fake dialog must hold the path before the click, because the handler asks for it
        // during the call.
        f.Dialog.OpenAs = Write("game.cnc", bytes);
        f.Form->RestoreQiJuClick();
    }

    std::filesystem::path Dir;
};

TEST(Arrangements, MenuItemsFollowTheWayOfPlayAndTheGame) {
    FormFixture f;
    const FormControls& v = f.Form->Controls();
    // Before a way of play is chosen, swapping is the one item of these six that is enabled.
    EXPECT_TRUE(v.Menu(MenuItem::Swap));
    for (MenuItem item : {MenuItem::XuPan, MenuItem::Save, MenuItem::BaiJu, MenuItem::RangZi,
                          MenuItem::ChongLaiRangZi})
        EXPECT_FALSE(v.Menu(item)) << static_cast<int>(item);

    f.Choose(PlayChoice::Computer);
    for (MenuItem item : {MenuItem::Swap, MenuItem::XuPan, MenuItem::BaiJu})
        EXPECT_TRUE(v.Menu(item)) << static_cast<int>(item);
    // There is no game to save yet; the item comes on once the game has started.
    EXPECT_FALSE(v.Menu(MenuItem::Save));

    // "让掉" follows each right press: a piece, then an empty square.
    RightPress(f, 86);
    EXPECT_TRUE(v.Menu(MenuItem::RangZi));
    RightPress(f, 40);
    EXPECT_FALSE(v.Menu(MenuItem::RangZi));
    RightPress(f, 0);
    EXPECT_TRUE(v.Menu(MenuItem::RangZi)) << "at one machine the opponent's pieces too";
    f.Form->RangZiClick();
    EXPECT_TRUE(v.Menu(MenuItem::ChongLaiRangZi));

    f.Form->NewLabelClick();
    for (MenuItem item : {MenuItem::Swap, MenuItem::XuPan, MenuItem::BaiJu, MenuItem::RangZi,
                          MenuItem::ChongLaiRangZi})
        EXPECT_FALSE(v.Menu(item)) << static_cast<int>(item);
    EXPECT_TRUE(v.Menu(MenuItem::Save));
    // The handlers themselves refuse during a game.
    const std::string during = f.Form->Board().BoardToText();
    // Called directly, past the disabled menu items, so the refusal has to come from the handlers.
    f.Form->ChangeChessClick();
    f.Form->BaiJuClick();
    EXPECT_EQ(f.Form->Board().BoardToText(), during);
    EXPECT_FALSE(f.Form->State().SetupMode());
}

TEST(Arrangements, HandicapNeverTakesAKingAndIsUndone) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    TChessForm& form = *f.Form;
    // Square 85 holds the red king. The request is dropped: nothing is recorded, so there is no
    // handicap to undo either.
    RightPress(f, 85);
    form.RangZiClick();
    EXPECT_EQ(form.Board().BoardKind[85], King);
    EXPECT_TRUE(form.State().Handicap.empty());
    EXPECT_FALSE(form.Controls().Menu(MenuItem::ChongLaiRangZi));

    RightPress(f, 81); // the left chariot: column 0, row 9
    form.RangZiClick();
    RightPress(f, 64); // a cannon: column 1, row 7
    form.RangZiClick();
    // The list keeps the order of removal, with the square and the kind of piece.
    EXPECT_EQ(form.State().Handicap, (std::vector<HandicapPiece>{{81, Chariot}, {64, Cannon}}));
    EXPECT_TRUE(form.Board().IsEmpty(81));
    EXPECT_TRUE(form.Board().IsEmpty(64));

    form.NewRAndBClick();
    EXPECT_EQ(form.Board().BoardToText(), StartBoardText);
    EXPECT_TRUE(form.State().Handicap.empty());
    EXPECT_FALSE(form.Controls().Menu(MenuItem::ChongLaiRangZi));
}

// The swap turns the board by half a turn, so doing it twice cancels out.
TEST(Arrangements, SwapTwiceGivesTheStartBack) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    f.Form->ChangeChessClick();
    EXPECT_EQ(f.Form->Board().BoardToText(), Reversed(StartBoardText));
    f.Form->ChangeChessClick();
    EXPECT_EQ(f.Form->Board().BoardToText(), StartBoardText);
}

TEST(Arrangements, AfterASwapTheComputerIsRedAndOpensAtOnceFromItsBook) {
    FormFixture f;
    f.Choose(PlayChoice::Computer);
    f.Form->ChangeChessClick();
    f.Form->NewLabelClick();
    // No move has been made by hand: starting the game is enough to set the computer thinking when
    // it holds Red.
    EXPECT_EQ(f.Engine.Starts, 1);
    EXPECT_TRUE(f.Engine.UsedBook);
    EXPECT_EQ(f.Form->State().ComputerColor, Red);
    EXPECT_EQ(f.Form->State().MyColor, Black);
    EXPECT_EQ(f.Form->Controls().EnemyLabel.Color, LabelColor::RedText);
}

TEST(Arrangements, HandicapOrSetupKeepsTheComputerOutOfItsBook) {
    {
        FormFixture f;
        f.Choose(PlayChoice::Computer);
        for (int square : {0, 8}) { // both of the computer's chariots
            RightPress(f, square);
            f.Form->RangZiClick();
        }
        EXPECT_EQ(f.Form->State().Handicap,
                  (std::vector<HandicapPiece>{{0, Chariot}, {8, Chariot}}));
        f.Form->NewLabelClick();
        EXPECT_EQ(f.Engine.Starts, 0) << "the human is Red and moves first";
        // Red's cannon goes from row 7, column 7 to the middle column, which hands the turn to the
        // computer.
        f.Drag(70, 67);
        ASSERT_EQ(f.Engine.Starts, 1);
        EXPECT_FALSE(f.Engine.UsedBook);
        // The position given to the engine must lack the chariot too, not just the one on show.
        EXPECT_TRUE(f.Engine.Searched->IsEmpty(0));
    }
    {
        FormFixture f;
        f.Choose(PlayChoice::Computer);
        f.Form->BaiJuClick();
        RightPress(f, 81);
        f.Form->HongCheClick();
        // Square 13 is row 1, column 4, on the file that both kings share.
        RightPress(f, 13); // keeps the kings apart
        f.Form->HeiShiClick();
        f.Form->NewLabelClick();
        ASSERT_TRUE(f.Form->State().GameOn());
        // A quiet step of the chariot from row 9 to row 8, made to pass the turn to the computer.
        f.Drag(81, 72);
        ASSERT_EQ(f.Engine.Starts, 1);
        EXPECT_FALSE(f.Engine.UsedBook);
    }
}

TEST(Arrangements, StartSetupLeavesTwoKingsAndTheTips) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    f.Form->BaiJuClick();
    const Game& g = f.Form->Board();
    const PlayState& s = f.Form->State();
    EXPECT_TRUE(s.SetupMode());
    EXPECT_TRUE(s.SetupGame);
    EXPECT_EQ(s.MyColor, Red);
    // 'N' is an empty square, 'I' the black king and '5' the red one.
    std::string expected(90, 'N');
    expected[4] = 'I';
    expected[85] = '5';
    EXPECT_EQ(g.BoardToText(), expected);
    std::array<i16, 14> counts{};
    // The counters hold seven kinds for each colour, indexed by colour * 7 + kind; with just the
    // kings left, two of the fourteen are 1.
    counts[Black * 7 + King] = counts[Red * 7 + King] = 1;
    EXPECT_EQ(g.PieceCounts, counts);
    EXPECT_EQ(f.ChatTexts().front(), "现在处于摆局状态...");
}

// The placement limits: each row places pieces in turn on the given squares
// and says which ones the editor must accept.
struct Placement {
    const char* What;
    // A member pointer lets one loop run the handler of any piece.
    void (TChessForm::*Handler)();
    std::vector<int> Squares;
    // Runs parallel to Squares and must have the same length, since both are read with one index.
    std::vector<bool> Placed;
};

TEST(Arrangements, PlacementLimitsAndSquares) {
    // Some refusals come from the count, not the square. The sixth red soldier's 10 and the sixth
    // black soldier's 50 lie across the river, where soldiers may stand, and 50 is accepted in a
    // later row. In the same way the red elephant's 63 and the red advisor's 68 are proper
    // squares, refused because two such pieces are already down. By contrast 55 is refused for a
    // first soldier: it is in row 6 but in column 1, between the soldiers' files.
    const Placement cases[] = {
        {"third red chariot", &TChessForm::HongCheClick, {40, 41, 42}, {true, true, false}},
        {"third black chariot", &TChessForm::HeiCheClick, {40, 41, 42}, {true, true, false}},
        {"third red horse", &TChessForm::HongMaClick, {0, 1, 2}, {true, true, false}},
        {"third black cannon", &TChessForm::HeiPaoClick, {70, 71, 72}, {true, true, false}},
        {"sixth red soldier",
         &TChessForm::HongBingClick,
         {54, 56, 58, 60, 62, 10},
         {true, true, true, true, true, false}},
        {"sixth black soldier",
         &TChessForm::HeiBingClick,
         {27, 29, 31, 33, 35, 50},
         {true, true, true, true, true, false}},
        {"red soldier behind its river line",
         &TChessForm::HongBingClick,
         {63, 55, 30},
         {false, false, true}},
        {"black soldier behind its river line", &TChessForm::HeiBingClick, {28, 50}, {false, true}},
        {"red elephant off its squares",
         &TChessForm::HongXiangClick,
         {48, 38, 47, 51, 63},
         {false, false, true, true, false}},
        {"black elephant off its squares",
         &TChessForm::HeiXiangClick,
         {3, 47, 2, 22},
         {false, false, true, true}},
        {"red advisor off its squares",
         &TChessForm::HongShiClick,
         {67, 3, 76, 66, 68},
         {false, false, true, true, false}},
        {"black advisor off its squares",
         &TChessForm::HeiShiClick,
         {4, 12, 13, 21},
         {false, false, true, true}},
        {"an occupied square", &TChessForm::HongPaoClick, {85, 4}, {false, false}},
    };
    for (const Placement& c : cases) {
        // A new form for each row starts the counters again from two lone kings.
        FormFixture f;
        f.Choose(PlayChoice::SameMachine);
        f.Form->BaiJuClick();
        for (std::size_t i = 0; i < c.Squares.size(); ++i) {
            const int square = c.Squares[i];
            // The handlers return nothing, so a placement is recognised by the change in the board
            // text.
            const std::string before = f.Form->Board().BoardToText();
            RightPress(f, square);
            (f.Form.get()->*c.Handler)();
            const bool placed = f.Form->Board().BoardToText() != before;
            EXPECT_EQ(placed, c.Placed[i]) << c.What << ", square " << square;
        }
        // The counters stay in step with the board.
        Position recount = f.Form->Board();
        // Counts the copy afresh from its squares, leaving the counters the form kept while
        // placing pieces untouched for the comparison.
        recount.CountPieces();
        EXPECT_EQ(recount.PieceCounts, f.Form->Board().PieceCounts) << c.What;
    }
}

TEST(Arrangements, DraggingOffTheBoardFreesAPlaceButNeverTakesAKing) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    TChessForm& form = *f.Form;
    form.BaiJuClick();
    for (int square : {40, 41}) {
        RightPress(f, square);
        form.HongCheClick();
    }
    // Plays a whole drag that is let go 600 pixels to the right of the square, beyond the edge of
    // the board.
    auto off = [&](int square) {
        auto [x, y] = FormFixture::Centre(square);
        form.ChessPanelMouseDown(x, y, MouseButton::LeftButton);
        form.ChessPanelDragOver(x + 600, y);
        form.ChessPanelEndDrag(x + 600, y, false);
    };
    off(41);
    off(85);
    EXPECT_TRUE(form.Board().IsEmpty(41));
    EXPECT_EQ(form.Board().BoardKind[85], King);
    // Two chariots had been placed. If taking one off did not lower the counter, this third
    // placement would be refused.
    RightPress(f, 42);
    form.HongCheClick();
    EXPECT_EQ(form.Board().BoardKind[42], Chariot) << "a removed chariot may be placed again";
    // A drag inside the board moves a piece, never onto another.
    f.Drag(42, 40);
    EXPECT_EQ(form.Board().BoardKind[42], Chariot);
    // Square 43 is empty, unlike 40 in the drag before it, which still holds the first chariot.
    f.Drag(42, 43);
    EXPECT_EQ(form.Board().BoardKind[43], Chariot);
    EXPECT_TRUE(form.Board().IsEmpty(42));
}

// Red moves first, so a position where Red could take the king at once must not start. The editor
// stays open for the user to correct it.
TEST(Arrangements, SetupWithTheTopKingAttackedIsRefusedAndStaysOpen) {
    FormFixture f;
    f.Choose(PlayChoice::Computer);
    TChessForm& form = *f.Form;
    form.BaiJuClick();
    // Goes from column 4 to column 3, so the chariot placed next is the only reason for the
    // refusal.
    f.Drag(85, 84);    // the kings off one file
    RightPress(f, 40); // a red chariot on the black king's file
    form.HongCheClick();
    const std::string position = form.Board().BoardToText();

    const std::string wrong = "摆局不对,红方不能第一步就吃掉对方老将!";
    form.NewLabelClick();
    EXPECT_TRUE(form.State().SetupMode());
    EXPECT_FALSE(form.State().GameOn());
    EXPECT_EQ(Count(Chat(f), wrong), 1);

    // The king dragged into the top half is refused the same way.
    f.Drag(84, 30);
    EXPECT_TRUE(form.State().SetupMode());
    // The refused drag must leave no trace: the king is back on 84, not on 30.
    EXPECT_EQ(form.Board().BoardToText(), position);
    // Counting the hint, not just finding it, shows that the second refusal gave a message of its
    // own.
    EXPECT_EQ(Count(Chat(f), wrong), 2);
    EXPECT_EQ(f.Engine.Starts, 0);

    // Moved off the file, the chariot no longer attacks: "开战" starts the game.
    f.Drag(40, 39);
    // The chariot now stands on 39, in column 3, while the black king is in column 4.
    form.NewLabelClick();
    EXPECT_FALSE(form.State().SetupMode());
    EXPECT_TRUE(form.State().GameOn());
    EXPECT_TRUE(form.State().MyTurn);
    EXPECT_EQ(f.ChatTexts().back(), "摆局结束,红先!");
    // The position set up by hand becomes the start of the game, in place of the usual one.
    EXPECT_EQ(form.State().StartPosition, form.Board().BoardToText());
}

TEST(Arrangements, TheKingIntoTheOtherHalfSwapsSidesAndStarts) {
    FormFixture f;
    f.Choose(PlayChoice::Computer);
    TChessForm& form = *f.Form;
    form.BaiJuClick();
    RightPress(f, 72);
    form.HongCheClick();
    RightPress(f, 13); // a black horse between the kings
    form.HeiMaClick();
    // Square 31 is in row 3, in the top half. Dropping the king there is a request to change
    // sides, not a placement, and it starts the game without a further click.
    f.Drag(85, 31);
    const PlayState& s = form.State();
    EXPECT_FALSE(s.SetupMode());
    EXPECT_TRUE(s.GameOn());
    EXPECT_EQ(s.MyColor, Black);
    EXPECT_EQ(s.ComputerColor, Red);
    // The king counts as still on 85 when the board turns, so it ends on 89 - 85 = 4 and not on a
    // square derived from 31.
    EXPECT_EQ(form.Board().BoardKind[4], King);
    EXPECT_EQ(form.Board().BoardColor[4], Red) << "the board turned: Red on top";
    // The red chariot went from 72 to 89 - 72 = 17, and the black horse from 13 to 76.
    EXPECT_EQ(form.Board().BoardColor[17], Red);
    EXPECT_EQ(form.Board().BoardColor[76], Black);
    ASSERT_EQ(f.Engine.Starts, 1) << "the computer, now Red, opens";
    EXPECT_FALSE(f.Engine.UsedBook);
}

// The file has Black at the bottom and one ply after the position. The editor takes the position
// alone and turns it, so the usual start must appear.
TEST_F(ArrangementFiles, ReadIntoTheEditorTurnsRedToTheBottom) {
    FormFixture f;
    f.Choose(PlayChoice::Computer);
    TChessForm& form = *f.Form;
    form.BaiJuClick();
    f.Dialog.OpenAs = Write("black.cnc", Record({{0, 9}}, Reversed(StartBoardText)));
    form.BaiJuReadClick();
    EXPECT_EQ(form.Board().BoardToText(), StartBoardText) << "plies are ignored";
    // The counters now know the board is full.
    RightPress(f, 40);
    // The position read in already has both red chariots, so a third is refused even though 40 is
    // empty.
    form.HongCheClick();
    EXPECT_TRUE(form.Board().IsEmpty(40));
    EXPECT_TRUE(form.State().SetupMode());
}

TEST_F(ArrangementFiles, DamagedFilesNeverChangeTheBoard) {
    std::string noKing = Record({});
    noKing[4] = 'N';
    std::string kingOutside = Record({});
    kingOutside[4] = 'N';
    // The king is present but on square 1, outside its palace.
    kingOutside[1] = 'I';
    std::string threeChariots = Record({});
    // '1' is a red chariot, which makes three with the two of the usual start.
    threeChariots[40] = '1';
    struct Bad {
        std::string Bytes;
        bool PositionBad; // the editor's "读入" reads only the position
    };
    const Bad cases[] = {
        {"hello, this is not a record", true},
        {std::string(200, 'x'), true},
        {std::string(StartBoardText).substr(0, 60), true},
        {noKing, true},
        {kingOutside, true},
        {threeChariots, true},
        {std::string(StartBoardText) + "\x01\x02" + "END.", false}, // a ply off the board
        {std::string(StartBoardText) + "da", false},                // no terminator
        {Record({{40, 41}}), false},                                // a ply from an empty square
        {Record({{82, 4}, {1, 20}}), false},                        // the black king taken
    };
    for (const Bad& c : cases) {
        for (bool inEditor : {false, true}) {
            // In these rows the position itself is good and the damage is in the plies, which the
            // editor does not read, so it would accept the file.
            if (inEditor && !c.PositionBad) continue;
            FormFixture f;
            f.Choose(PlayChoice::Computer);
            if (inEditor) f.Form->BaiJuClick();
            RightPress(f, 81);
            // Outside the editor this takes a chariot off first, so a handler that fell back to
            // the usual start would be noticed; comparing with an untouched board would not show
            // it.
            f.Form->RangZiClick();
            const std::string before = f.Form->Board().BoardToText();
            f.Dialog.OpenAs = Write("bad.cnc", c.Bytes);
            if (inEditor)
                f.Form->BaiJuReadClick();
            else
                f.Form->RestoreQiJuClick();
            EXPECT_EQ(f.Form->Board().BoardToText(), before) << c.Bytes;
            // A record that fails at a later ply must not leave its earlier plies played.
            EXPECT_EQ(f.Form->Board().PlyCount, 0) << c.Bytes;
            EXPECT_FALSE(f.Form->State().GameOn()) << c.Bytes;
            EXPECT_EQ(f.ChatTexts().back(), "象棋文件错误？") << c.Bytes;
            EXPECT_EQ(f.Engine.Starts, 0);
        }
    }
    // A file that cannot be opened is told the same way; cancelling says nothing.
    FormFixture f;
    f.Choose(PlayChoice::Computer);
    f.Dialog.OpenAs = (Dir / "missing.cnc").string();
    f.Form->RestoreQiJuClick();
    EXPECT_EQ(f.ChatTexts().back(), "象棋文件错误？");
    const std::size_t lines = f.ChatTexts().size();
    // An empty OpenAs stands for a cancelled dialog.
    f.Dialog.OpenAs.reset();
    f.Form->RestoreQiJuClick();
    EXPECT_EQ(f.ChatTexts().size(), lines);
    EXPECT_EQ(f.Form->Board().BoardToText(), StartBoardText);
}

// The number of plies decides who is to move, and the king at the bottom of the saved board
// decides which colour the human has.
TEST_F(ArrangementFiles, ResumeAgainstTheComputerGivesTheTurnToWhoeverIsToMove) {
    {
        // Ends after the computer's (Black's) reply: the human moves.
        FormFixture f;
        f.Choose(PlayChoice::Computer);
        // Two plies, one for each side, so Red is to move again.
        Resume(f, Record({{70, 67}, {7, 24}}));
        const PlayState& s = f.Form->State();
        EXPECT_TRUE(s.GameOn());
        EXPECT_TRUE(s.MyTurn);
        EXPECT_EQ(s.MyColor, Red);
        EXPECT_EQ(f.Engine.Starts, 0);
        EXPECT_EQ(f.Form->Board().PlyCount, 2);
        EXPECT_TRUE(f.Form->BoardMarked());
        EXPECT_EQ(s.StartPosition, StartBoardText);
        EXPECT_TRUE(f.Form->Controls().TurnMarkerX == TurnMarkerLeft);
        EXPECT_EQ(f.Caption(f.Form->Controls().MyBuFaLabel1), "1");
        f.Drag(88, 69);
        EXPECT_EQ(f.Engine.Starts, 1);
        EXPECT_TRUE(f.Engine.UsedBook) << "a game from the usual start may use the book";
    }
    {
        // Ends after the human's move: the computer thinks at once.
        FormFixture f;
        f.Choose(PlayChoice::Computer);
        // The third ply is Red's, which leaves the computer to move as soon as the file is read.
        Resume(f, Record({{70, 67}, {7, 24}, {64, 66}}));
        EXPECT_FALSE(f.Form->State().MyTurn);
        ASSERT_EQ(f.Engine.Starts, 1);
        EXPECT_EQ(f.Engine.Searched->BoardKind[66], Cannon);
        // The engine's answer is played on the resumed game and brings the count from three plies
        // to four.
        f.Engine.Answer(1, 20);
        EXPECT_TRUE(f.Form->State().MyTurn);
        EXPECT_EQ(f.Form->Board().PlyCount, 4);
    }
    {
        // A game the human played as Black: the computer is Red on top.
        FormFixture f;
        f.Choose(PlayChoice::Computer);
        // Red (top) opened from square 19 to 22 in the Black-bottom frame.
        Resume(f, Record({{19, 22}}, Reversed(StartBoardText)));
        // The usual cannon opening 70 to 67, seen from the other side, is 89 - 70 = 19 to 89 - 67
        // = 22. After it Black, the human, is to move.
        const PlayState& s = f.Form->State();
        EXPECT_EQ(s.MyColor, Black);
        EXPECT_EQ(s.ComputerColor, Red);
        EXPECT_TRUE(s.MyTurn);
        EXPECT_EQ(f.Engine.Starts, 0);
        EXPECT_EQ(f.Form->Controls().MyLabel.Color, LabelColor::GreenText);
    }
    {
        // A set-up position resumes without the book.
        FormFixture f;
        f.Choose(PlayChoice::Computer);
        std::string position(90, 'N');
        position[3] = 'I'; // off the red king's file: the kings must not face
        position[85] = '5';
        position[81] = '1';
        // A single ply by Red, so the computer has to think at once and the choice about the book
        // can be seen.
        Resume(f, Record({{81, 72}}, position));
        ASSERT_EQ(f.Engine.Starts, 1);
        EXPECT_FALSE(f.Engine.UsedBook);
    }
}

// With both players at one machine, MyColor follows the turn: Black after one ply, Red again after
// the reply.
TEST_F(ArrangementFiles, ResumeAtOneMachineGivesTheMoveToTheSideToMove) {
    FormFixture f;
    f.Choose(PlayChoice::SameMachine);
    Resume(f, Record({{70, 67}}));
    const PlayState& s = f.Form->State();
    EXPECT_TRUE(s.GameOn());
    EXPECT_TRUE(s.MyTurn);
    EXPECT_EQ(s.MyColor, Black);
    EXPECT_FALSE(f.Form->Controls().TurnMarkerX == TurnMarkerLeft);
    f.Drag(7, 24);
    EXPECT_EQ(f.Form->Board().BoardKind[24], Horse);
    EXPECT_EQ(s.MyColor, Red);
}

TEST_F(ArrangementFiles, ARecordAgainstTheRulesIsNotResumed) {
    // Both records have a sound position and bytes in range, so the rules of play must reject
    // them. In the second, the way from 81 to 45 passes 54, where Red's own soldier stands.
    const std::string cases[] = {
        Record({{70, 67}, {64, 65}}), // Red twice running
        Record({{81, 45}}),           // a chariot through its own soldier
    };
    for (const std::string& record : cases) {
        FormFixture f;
        f.Choose(PlayChoice::SameMachine);
        Resume(f, record);
        EXPECT_FALSE(f.Form->State().GameOn());
        EXPECT_EQ(f.Form->Board().PlyCount, 0);
        EXPECT_EQ(f.ChatTexts().back(), "象棋文件错误？");
    }
}

// Tests both sides of the ply limit with moves that are legal throughout, so that the length is
// the sole reason for the refusal.
TEST_F(ArrangementFiles, ThreeHundredPliesResumeAndThreeHundredAndOneDoNot) {
    {
        FormFixture f;
        f.Choose(PlayChoice::SameMachine);
        Resume(f, Shuttle(300));
        EXPECT_TRUE(f.Form->State().GameOn());
        EXPECT_EQ(f.Form->Board().PlyCount, 300);
        // 300 is 37 rounds of eight plies and four more, which also end with the horses at home.
        EXPECT_EQ(f.Form->Board().BoardToText(), StartBoardText);
        EXPECT_EQ(f.Form->State().MyColor, Red);
    }
    {
        FormFixture f;
        f.Choose(PlayChoice::SameMachine);
        Resume(f, Shuttle(301));
        EXPECT_FALSE(f.Form->State().GameOn());
        // A record that is too long is refused as a whole, not cut down to its first 300 plies.
        EXPECT_EQ(f.Form->Board().PlyCount, 0);
        EXPECT_EQ(f.Form->Board().BoardToText(), StartBoardText);
        EXPECT_EQ(f.ChatTexts().back(), "象棋文件错误？");
    }
}

TEST(Arrangements, PlayablePositions) {
    Position start;
    start.TextToBoard(StartBoardText);
    EXPECT_TRUE(IsPlayablePosition(start));
    Position twoBlackKings = start;
    // Replaces the red king on 85, so the position has two black kings and no red one.
    twoBlackKings.Put(85, Black, King);
    EXPECT_FALSE(IsPlayablePosition(twoBlackKings));
    Position sixSoldiers = start;
    // Square 40 is empty and across the river, where a red soldier may stand, so the sixth soldier
    // is at fault and not its place.
    sixSoldiers.Put(40, Red, Soldier);
    EXPECT_FALSE(IsPlayablePosition(sixSoldiers));
}

} // namespace
} // namespace xq
