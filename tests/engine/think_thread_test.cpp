/*
 * Checks that one background worker can run searches and load a book, hand its results to a
 * callback, and be stopped, reused or destroyed while busy. Most tests pass the worker a Mailbox
 * sink and then block in Wait until the answer arrives. The mailbox is declared ahead of the
 * worker in these tests, so the worker is gone before the object its callback points to. Searches
 * run on a board turned for the side to move, so their squares must be mapped back before they
 * touch the shown game.
 */
#include "engine/think_thread.h"

#include "engine_test_util.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace xq {
namespace {

using namespace std::chrono_literals;

// Carries results from the worker to the test's own thread, as the window's
// event queue does in the program.
template <class Result = ThinkResult> class Mailbox {
  public:
    std::function<void(Result)> Sink() {
        // The callback keeps a bare pointer to this mailbox, which must outlive any job that may
        // still call it.
        return [this](Result r) {
            {
                std::lock_guard lock(M);
                Results.push_back(std::move(r));
            }
            // Notifying after the lock is released lets the woken thread take the mutex without
            // blocking on this one.
            Ready.notify_all();
        };
    }
    std::optional<Result> Wait(std::chrono::milliseconds timeout) {
        std::unique_lock lock(M);
        // The predicate is tested before sleeping, so a result that came early is not missed, and
        // a spurious wake-up goes back to waiting. On a timeout the caller gets an empty optional.
        if (!Ready.wait_for(lock, timeout, [this] { return !Results.empty(); })) return {};
        Result r = std::move(Results.front());
        Results.pop_front();
        return r;
    }
    std::size_t Count() {
        std::lock_guard lock(M);
        return Results.size();
    }

  private:
    std::mutex M;
    std::condition_variable Ready;
    std::deque<Result> Results;
};

constexpr std::string_view MiddleGame =
    "r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 w";

// Not a pure query: it sets the side and resets Ply in the game it is given, then reports whether
// move generation found something.
bool HasAnyMove(Game& game, i16 side) {
    game.SideToMove = side;
    game.SideJustMoved = static_cast<i16>(1 - side);
    game.Ply = 0;
    return game.GenerateMoves();
}

TEST(ThinkThread, PlaysAWholeGameAgainstItself) {
    auto shown = testing::GameFromFen(StartFen);
    ThinkTicks ticks{0};
    // Book moves are packed as from * 100 + to, so 7067 means 70 to 67 and 724 means 7 to 24; a
    // zero ends the line.
    Engine engine = testing::FixedDepth(2);
    // A small book, written with Red at the bottom; Red searches a turned board.
    engine.Book = std::make_shared<const OpeningBook>(
        OpeningBook{{7067, 724, 8869, 1922, 8988, 0}, {7067, 724, 8869, 2526, 0}, {6467, 120, 0}});
    Mailbox mailbox;
    i16 side = Red;
    int plies = 0;
    bool ended = false;
    // One worker for the whole game.
    ThinkThread worker;
    const std::thread::id workerId = worker.Id();
    for (; plies < 300; ++plies) {
        // Worked out before the search, so that the worker's "no move" answer can be checked
        // against an independent one.
        const bool canMove = HasAnyMove(*shown, side);
        ComputerFrame frame = MakeComputerFrame(*shown, side);
        worker.FindMove(*frame.View, engine, ticks, plies < 16, mailbox.Sink());
        std::optional<ThinkResult> r = mailbox.Wait(60s);
        ASSERT_TRUE(r.has_value()) << "no answer at ply " << plies;
        // The result is sent from inside the job, which may still be finishing when the mail
        // arrives. Waiting ends the job before the engine is changed and the frame goes out of
        // scope.
        worker.Wait();
        EXPECT_EQ(worker.Id(), workerId) << "the same thread at every ply";
        // A side without moves is answered with From -1. Breaking here skips the increment, so
        // plies still equals the number of moves made.
        if (!canMove) {
            EXPECT_EQ(r->BestMove.From, -1);
            ended = true;
            break;
        }
        ASSERT_GE(r->BestMove.From, 0)
            << "no move at ply " << plies << " " << WriteFen(*shown, side);
        const int from = frame.ToShown(r->BestMove.From);
        const int to = frame.ToShown(r->BestMove.To);
        ASSERT_TRUE(shown->IsLegalMove(from, to, side))
            << "ply " << plies << ": " << MoveName(from, to) << " in " << WriteFen(*shown, side);
        ASSERT_TRUE(shown->MakeMove(from, to));
        shown->Ply = 0;
        shown->CountPieces();
        // The worker's findings come back in the result, so PlyBestMove has to be put into the
        // engine by hand for the next search.
        engine.PlyBestMove = r->PlyBestMove;
        side = static_cast<i16>(1 - side);
    }
    EXPECT_EQ(shown->PlyCount, plies);
    // Keeps a game that breaks off after a few plies from passing.
    EXPECT_GE(plies, 20);
    // Either a side ran out of moves or the game reached the ply cap; both
    // kings are still on the board.
    EXPECT_TRUE(ended || plies == 300);
    EXPECT_EQ(shown->BoardKind[shown->KingSquare[0]], King);
    EXPECT_EQ(shown->BoardKind[shown->KingSquare[1]], King);
}

TEST(ThinkThread, SameGameSameAnswerAsADirectThink) {
    ComputerFrame frame = testing::FrameFromFen(MiddleGame);
    Engine engine = testing::FixedDepth(3);
    ThinkTicks ticks{0};
    Mailbox mailbox;
    std::optional<ThinkResult> first, second;
    {
        ThinkThread worker;
        worker.FindMove(*frame.View, engine, ticks, false, mailbox.Sink());
        // Collected before the second request, because a new job stops the one still running.
        first = mailbox.Wait(60s);
        // The same worker again: nothing of the first think carries over.
        worker.FindMove(*frame.View, engine, ticks, false, mailbox.Sink());
        second = mailbox.Wait(60s);
    }
    ASSERT_TRUE(first && second);
    // Runs on the test's own thread, after the block above has ended the worker, so the two never
    // use the engine at once.
    engine.Think(*frame.View, false);
    for (const ThinkResult* r : {&*first, &*second}) {
        EXPECT_EQ(r->BestMove, engine.BestMove);
        EXPECT_EQ(r->Report.Score, engine.Report.Score);
        // Equal node counts are stricter than an equal move: state left from the first search
        // could change the count without changing the answer.
        EXPECT_EQ(r->Report.Nodes, engine.Report.Nodes);
        EXPECT_EQ(r->Report.Depth, 3);
    }
}

TEST(ThinkThread, TicksStartFromZero) {
    // Ticks left over from a long wait would end the search after depth 1.
    ThinkTicks ticks{25000};
    ComputerFrame frame = testing::FrameFromFen(MiddleGame);
    Engine engine(SearchLimits{.TickBudget = DefaultTickBudget, .DepthCap = 3});
    Mailbox mailbox;
    ThinkThread worker;
    worker.FindMove(*frame.View, engine, ticks, false, mailbox.Sink());
    std::optional<ThinkResult> r = mailbox.Wait(60s);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->Report.Depth, 3);
    // Nothing in this test advances the counter, so zero shows that FindMove itself reset it.
    EXPECT_EQ(ticks.load(), 0);
}

TEST(ThinkThread, StopsAndJoinsWhileSearching) {
    ComputerFrame frame = testing::FrameFromFen(MiddleGame);
    Engine engine(SearchLimits{.TickBudget = 0, .DepthCap = 10}); // far too deep to finish
    ThinkTicks ticks{0};
    Mailbox mailbox;
    const auto start = std::chrono::steady_clock::now();
    {
        ThinkThread worker;
        worker.FindMove(*frame.View, engine, ticks, false, mailbox.Sink());
        // Gives the worker time to get into the search, so that Stop interrupts a running job.
        std::this_thread::sleep_for(50ms);
        worker.Stop();
        worker.Wait();
    }
    // Dropping a running worker stops it too.
    {
        ThinkThread dropped;
        dropped.FindMove(*frame.View, engine, ticks, false, mailbox.Sink());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    // Read after both workers are destroyed, so no late delivery can follow. A stopped search must
    // not report a result.
    EXPECT_EQ(mailbox.Count(), 0u);
}

// Jobs run on the worker's one thread, one after the other: a new job waits
// until the running one has seen its stop flag and ended, so that nothing the
// old job reads (the window's ticks) is touched once Stop or Run returned.
TEST(ThinkThread, OneThreadOneJobAtATime) {
    ThinkThread worker;
    std::mutex m;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    // One lock covers both vectors, so events[i] and threads[i] belong to the same call.
    const auto note = [&](std::string e) {
        std::lock_guard lock(m);
        events.push_back(std::move(e));
        threads.push_back(std::this_thread::get_id());
    };
    std::promise<void> running;
    worker.Run([&](const std::atomic<bool>& stop) {
        note("first starts");
        running.set_value();
        while (!stop.load()) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(20ms); // still busy after seeing the flag
        note("first ends");
    });
    // Without this wait the second Run could raise the stop flag before the first job had begun.
    running.get_future().wait();
    worker.Run(
        [&](const std::atomic<bool>& stop) { note(stop.load() ? "second stopped" : "second"); });
    {
        std::lock_guard lock(m);
        // The second job may already have run; the first must have ended by now.
        EXPECT_NE(std::find(events.begin(), events.end(), "first ends"), events.end())
            << "Run returned before the old job ended";
    }
    // Lets the second job finish by itself; the next Run would otherwise be free to stop it. Its
    // note must read "second", which shows that the flag was lowered again after the first job.
    worker.Wait();
    std::promise<void> thirdRunning;
    worker.Run([&](const std::atomic<bool>& stop) {
        thirdRunning.set_value();
        while (!stop.load()) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(20ms);
        note("third ends");
    });
    thirdRunning.get_future().wait();
    worker.Stop();
    {
        std::lock_guard lock(m);
        EXPECT_EQ(events.back(), "third ends") << "Stop returned before the job ended";
    }
    // No lock is needed here: Stop has returned and no job is left to write.
    EXPECT_EQ(events,
              (std::vector<std::string>{"first starts", "first ends", "second", "third ends"}));
    for (std::thread::id id : threads) EXPECT_EQ(id, worker.Id());
    EXPECT_NE(worker.Id(), std::this_thread::get_id());
}

// The callback destroys the worker from the worker's own thread, where an ordinary join would be a
// thread waiting for itself.
TEST(ThinkThread, MayBeReleasedByItsOwnCompletion) {
    ComputerFrame frame = testing::FrameFromFen(MiddleGame);
    Engine engine = testing::FixedDepth(2);
    ThinkTicks ticks{0};
    std::unique_ptr<ThinkThread> worker;
    std::promise<void> started;
    std::shared_future<void> ready = started.get_future().share();
    std::promise<BoardMove> released;
    worker = std::make_unique<ThinkThread>();
    worker->FindMove(*frame.View, engine, ticks, false, [&, ready](ThinkResult r) {
        // Holds the callback until FindMove has returned on the test's thread; otherwise the
        // object could be destroyed while that call was still using it.
        ready.wait();
        worker.reset();
        // Set after the reset, so once the future is ready the test may read the worker pointer
        // without a race.
        released.set_value(r.BestMove);
    });
    std::future<BoardMove> move = released.get_future();
    started.set_value();
    ASSERT_EQ(move.wait_for(60s), std::future_status::ready);
    EXPECT_GE(move.get().From, 0);
    EXPECT_EQ(worker, nullptr);
}

TEST(ThinkThread, PreparationReadsTheBook) {
    const auto path = std::filesystem::temp_directory_path() / "qarvel_think_thread_book.dat";
    {
        std::ofstream out(path, std::ios::binary);
        // Three whole records and ten stray bytes: the incomplete tail must be dropped, giving a
        // size of 3.
        const std::vector<char> bytes(3 * BookRecordBytes + 10, 0);
        out.write(bytes.data(), std::ssize(bytes));
    }
    Mailbox<std::shared_ptr<const OpeningBook>> mailbox;
    ThinkThread worker;
    {
        worker.Prepare(path, mailbox.Sink());
        std::optional<std::shared_ptr<const OpeningBook>> r = mailbox.Wait(60s);
        // The optional tells whether an answer came, the pointer inside it whether there is a
        // book.
        ASSERT_TRUE(r && *r);
        EXPECT_EQ((*r)->size(), 3u);
    }
    std::filesystem::remove(path);
    worker.Prepare(path, mailbox.Sink());
    std::optional<std::shared_ptr<const OpeningBook>> r = mailbox.Wait(60s);
    ASSERT_TRUE(r && *r);
    // A missing file yields an empty book, not a null pointer, and the callback is still called.
    EXPECT_TRUE((*r)->empty());
}

} // namespace
} // namespace xq
