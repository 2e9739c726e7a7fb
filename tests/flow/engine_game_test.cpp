// Games against the real engine, searching to a small fixed depth, through the form.
#include "../engine/task_queue.h"
#include "fakes.h"

#include "engine/built_in_thinker.h"
#include "game/position.h"
#include "records/record_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace xq {
namespace {

using testing::TaskQueue;

// Plays games through TChessForm with the real BuiltInThinker in place of a scripted one, while
// dialogs, sound and text measuring are fakes. A drag makes the form play the human's ply and
// start a search; the result comes back through Queue, and the form plays the reply when Settle
// runs it. Tests therefore call Settle before looking at a reply, and skip it when they want to
// see the form while the computer thinks.
struct EngineFixture {
    testing::ScriptedDialogs Dialog;
    testing::RecordingSound Sounds;
    testing::FixedMeasure Measure;
    testing::FakeFiles Disk;
    TaskQueue Queue;
    // Queue has to be declared above Engine, whose initializer takes its Post function, and Form
    // below both, so that it is destroyed first while its ports still exist.
    BuiltInThinker Engine{Queue.Post(), "no-book-here.dat", SearchLimits{0, 2}};
    std::unique_ptr<TChessForm> Form;

    EngineFixture() {
        Form = std::make_unique<TChessForm>(FormPorts{.Dialog = &Dialog,
                                                      .Sounds = &Sounds,
                                                      .Measure = &Measure,
                                                      .Engine = &Engine,
                                                      .Disk = &Disk},
                                            Settings{}, Environment{"box", "", false, {}});
        Form->FormCreate();
        // Start-up preparation also reports through the queue, so it is finished here before a
        // test begins.
        Settle();
    }
    // Lets the worker finish and plays its result on "the UI thread".
    void Settle() {
        // Wait comes first: running the queue before the worker has posted would find nothing, and
        // the move would stay unplayed.
        Engine.Wait();
        Queue.RunAll();
    }
    void Drag(int from, int to) {
        // Square 70 is row 7, column 7, so its centre is x = 7 * 54 + 27 = 405 and y = 7 * 53 + 25
        // + 26 = 422.
        auto [fx, fy] = testing::FormFixture::Centre(from);
        auto [tx, ty] = testing::FormFixture::Centre(to);
        Form->ChessPanelMouseDown(fx, fy, MouseButton::LeftButton);
        Form->ChessPanelDragOver(tx, ty);
        Form->ChessPanelEndDrag(tx, ty, true);
    }
    void StartComputerGame(bool computerRed) {
        Dialog.Mode = ModeAnswer{PlayChoice::Computer, NetChoice::Server, ""};
        // The first click asks for the mode and leads to the arranging phase; the second one
        // starts the game. The board can be turned only between them.
        Form->NewLabelClick();
        if (computerRed) { // the human takes Black at the bottom
            Form->MutableBoard().RotateBoard();
            // Turning the board moves both kings, so their squares are looked up again.
            Form->MutableBoard().FindKings();
        }
        Form->NewLabelClick(); // 开战
    }
};

TEST(EngineGame, TakeBackAfterTheReplyRestoresTheStart) {
    EngineFixture f;
    f.StartComputerGame(false);
    f.Drag(70, 67);
    f.Settle();
    EXPECT_EQ(f.Form->Board().PlyCount, 2);
    EXPECT_TRUE(f.Form->State().MyTurn);
    // One click takes back two plies, the computer's reply and the human's move, so the human is
    // to move again.
    f.Form->RepentLabelClick();
    EXPECT_EQ(f.Form->Board().BoardToText(), StartBoardText);
    EXPECT_EQ(f.Form->Board().PlyCount, 0);
    EXPECT_TRUE(f.Form->State().MyTurn);
}

TEST(EngineGame, ComputerRedOpensAndTakeBackMakesItThinkAgain) {
    EngineFixture f;
    f.StartComputerGame(true);
    EXPECT_EQ(f.Form->State().ComputerColor, Red);
    // Checked before Settle: the computer, having Red, starts thinking without any move from the
    // human.
    EXPECT_FALSE(f.Form->State().EngineIdle);
    f.Settle();
    ASSERT_EQ(f.Form->Board().PlyCount, 1);
    const HistoryEntry first = f.Form->Board().MoveHistory[0];
    EXPECT_EQ(f.Form->Board().BoardColor[first.To], Red)
        << "Red's pieces keep side code 1 after the think";
    EXPECT_TRUE(f.Form->State().MyTurn);
    // The only ply is the computer's own, so taking it back leaves the computer to move and a new
    // search starts.
    f.Form->RepentLabelClick();
    EXPECT_EQ(f.Form->Board().PlyCount, 0);
    EXPECT_FALSE(f.Form->State().EngineIdle) << "the computer thinks again";
    f.Settle();
    EXPECT_EQ(f.Form->Board().PlyCount, 1);
}

TEST(EngineGame, ResignationAgainstTheComputerShowsTheLoss) {
    EngineFixture f;
    f.StartComputerGame(false);
    f.Drag(70, 67);
    f.Settle();
    // Answers are used up in the order the questions appear.
    f.Dialog.Answers = {true, false}; // resign; do not save
    f.Form->FailLabelClick();
    f.Form->ChessTimerTimer();
    EXPECT_EQ(f.Dialog.Shown,
              (std::vector<std::string>{"真的要认输?", "自己失败了，继续努力！", "保存该对局吗?"}));
    EXPECT_EQ(f.Form->Board().BoardToText(), StartBoardText);
}

TEST(EngineGame, WholeGameToTheEndAndItsRecord) {
    EngineFixture f;
    f.StartComputerGame(false);
    // The human plays a legal move chosen by a fixed pseudo-random sequence.
    std::uint32_t seed = 12345;
    bool ended = false;
    for (int turn = 0; turn < 300 && !ended; ++turn) {
        // Works on a copy, since generating moves changes the board object and the form's own must
        // stay as it is.
        Game probe = f.Form->Board();
        probe.SideToMove = Red;
        probe.SideJustMoved = Black;
        probe.Ply = 0;
        probe.GenerateMoves();
        const int count = probe.MovesEnd() - probe.MovesBegin();
        ASSERT_GT(count, 0) << "the human has a move whenever the game goes on";
        // Unsigned arithmetic wraps, so the sequence is the same on every run. The first step
        // gives 3554416254, whose upper half is 54236; with 44 moves to choose from, index 54236 %
        // 44 = 28 is taken.
        seed = seed * 1103515245u + 12345u;
        const GeneratedMove m = probe.MoveList[probe.MovesBegin() + (seed >> 16) % count];
        const int plies = f.Form->Board().PlyCount;
        f.Drag(m.From, m.To);
        ASSERT_EQ(f.Form->Board().PlyCount, plies + 1) << "a legal drop is played";
        f.Settle();
        const auto& shown = f.Dialog.Shown;
        ended = !shown.empty() &&
                (shown.back() == "计算机赢了!再来一局？" || shown.back() == "你赢了!再来一局？");
        // A game won by the human's move has no reply, so two new plies are required only while
        // play goes on. With plies at 4, the human's move is entry 4 and the reply entry 5.
        if (!ended) {
            ASSERT_EQ(f.Form->Board().PlyCount, plies + 2);
            const HistoryEntry reply = f.Form->Board().MoveHistory[plies + 1];
            ASSERT_EQ(f.Form->Board().BoardColor[reply.To], Black);
        }
    }
    ASSERT_TRUE(ended) << "the game ends within 300 moves";
    RecordProperty("plies", f.Form->Board().PlyCount);
    // Every ply of the game was legal: replay it from the start with the referee.
    Game replay;
    replay.TextToBoard(StartBoardText);
    replay.CountPieces();
    // This refers to the form's live board. With no answers scripted, the offer of another game
    // gets No, and the finished game stays there to be compared.
    const Game& played = f.Form->Board();
    for (int i = 0; i < played.PlyCount; ++i) {
        const HistoryEntry& e = played.MoveHistory[i];
        const int side = i % 2 == 0 ? Red : Black;
        // Legality is judged before the move is made, on the position it was played from.
        ASSERT_TRUE(replay.IsLegalMove(e.From, e.To, side)) << "ply " << i;
        replay.PushHistory(e.From, e.To, -1);
        replay.MovePiece(e.From, e.To);
    }
    // Saved and read back, the record holds the same moves.
    const auto path = std::filesystem::temp_directory_path() /
                      ("qarvel_game_" + std::to_string(::getpid()) + ".cnc");
    // The fake Disk also writes real files by default, which lets ReadRecordFile read the record
    // back from this path.
    f.Dialog.SaveAs = path.string();
    f.Form->BaoCunClick();
    auto text = ReadRecordFile(path.string());
    // Removed before the assertion, so a failed read leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(text) << text.Error();
    Game reread;
    i32 cursor = 0;
    // The same cursor goes on to ReplayToEnd, which reads the moves from where the position ended.
    ASSERT_TRUE(PlaceRecordPosition(reread, *text, cursor));
    EXPECT_EQ(reread.BoardToText(), StartBoardText);
    auto count = ReplayToEnd(reread, *text, cursor, 3000);
    ASSERT_TRUE(count) << count.Error();
    ASSERT_EQ(*count, played.PlyCount);
    for (int i = 0; i < played.PlyCount; ++i) {
        EXPECT_EQ(reread.MoveHistory[i].From, played.MoveHistory[i].From);
        EXPECT_EQ(reread.MoveHistory[i].To, played.MoveHistory[i].To);
    }
    EXPECT_EQ(reread.BoardToText(), played.BoardToText());
}

TEST(EngineGame, ClosingWhileTheComputerThinksStopsIt) {
    EngineFixture f;
    f.StartComputerGame(false);
    f.Drag(70, 67);
    EXPECT_FALSE(f.Form->State().EngineIdle);
    f.Form->FormClose();
    // Lets a search that was under way finish and deliver whatever it posted; the count must still
    // be 1, the human's own move.
    f.Settle();
    EXPECT_EQ(f.Form->Board().PlyCount, 1) << "no move is played after closing";
}

} // namespace
} // namespace xq
