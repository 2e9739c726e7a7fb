// The computer's levels behind the one Thinker: the shared worker and book of
// "初级" and "中级", results that come too late, and "高级" (a scripted stand-in
// here) checked by the referee and replaced by "中级" when it fails.
#include "engine/level_thinker.h"

#include "engine_test_util.h"
#include "task_queue.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace xq {
namespace {

using testing::TaskQueue;

// "高级" as the test scripts it: every request is kept, answered when the test likes.
class ScriptedTop : public Thinker {
  public:
    std::vector<std::function<void(ComputerMove)>> Requests;
    int Stops = 0;
    int NewGames = 0;
    void Prepare(std::function<void()> done) override { done(); }
    void Start(const Game&, bool, ThinkTicks&, std::function<void(ComputerMove)> done) override {
        Requests.push_back(std::move(done));
    }
    // Keeps the requests: an engine's late answer may still come.
    void Stop() override { ++Stops; }
    bool LevelAvailable(int level) const override { return level == TopLevel; }
    void NewGame() override { ++NewGames; }
};

// The start position after Red's h2e2; the computer (Black, code 0) on top to move.
std::unique_ptr<Game> AfterCentralCannon() {
    auto game = testing::GameFromFen(StartFen);
    game->PushHistory(70, 67, -1);
    game->MovePiece(70, 67);
    game->CountPieces();
    return game;
}

// Black on top is mated: it has no move at all.
std::unique_ptr<Game> TopMated() {
    return std::move(testing::FrameFromFen("3k4R/7R1/9/9/9/9/9/9/9/4K4 b").View);
}

bool Legal(const Game& game, ComputerMove m) {
    auto probe = std::make_unique<Game>(game);
    return probe->IsLegalMove(m.From, m.To, 0);
}

struct Fixture {
    TaskQueue Queue;
    ScriptedTop Top;
    // "初级" to depth 2, "中级" with 50 ms a move: quick, and the same searches.
    LevelThinker Levels{Queue.Post(), &Top, "no-book-here.dat", SearchLimits{0, 2}, 50};
    ThinkTicks Ticks{0};
    std::vector<ComputerMove> Delivered;

    Fixture() {
        bool prepared = false;
        Levels.Prepare([&] { prepared = true; });
        Settle();
        EXPECT_TRUE(prepared);
    }
    void Start(const Game& game) {
        Levels.Start(game, false, Ticks, [this](ComputerMove m) { Delivered.push_back(m); });
    }
    // Lets the worker finish and runs what it posted, as the UI thread would.
    void Settle() {
        Levels.BuiltIn().Wait();
        Queue.RunAll();
    }
};

TEST(LevelThinker, OneLongLivedWorkerForBothOwnLevels) {
    Fixture f;
    const std::thread::id worker = f.Levels.BuiltIn().WorkerId();
    EXPECT_NE(worker, std::this_thread::get_id());
    auto game = AfterCentralCannon();
    for (int level : {FirstLevel, MiddleLevel, FirstLevel, MiddleLevel}) {
        f.Levels.SetLevel(level);
        f.Start(*game);
        f.Settle();
        EXPECT_EQ(f.Levels.BuiltIn().WorkerId(), worker) << "level " << level;
    }
    ASSERT_EQ(f.Delivered.size(), 4u);
    for (ComputerMove m : f.Delivered) EXPECT_TRUE(Legal(*game, m));
}

// The settings' threads reach "中级"'s search at the preparation (0: one a
// core), and its moves stay legal with them.
TEST(LevelThinker, MiddleLevelSearchesWithTheThreadsOfTheSettings) {
    const int cores =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, PvsSearch::MaxThreads);
    for (auto [threads, expected] : {std::pair{2, 2}, {0, cores}, {1, 1}}) {
        TaskQueue queue;
        ScriptedTop top;
        LevelThinker levels{queue.Post(), &top, "no-book-here.dat", SearchLimits{0, 2}, 50};
        levels.BuiltIn().SetSearchResources(threads, 1);
        levels.Prepare({});
        levels.BuiltIn().Wait();
        queue.RunAll();
        ASSERT_NE(levels.BuiltIn().MiddleSearch(), nullptr);
        EXPECT_EQ(levels.BuiltIn().MiddleSearch()->Threads(), expected) << threads;
        levels.SetLevel(MiddleLevel);
        ThinkTicks ticks{0};
        std::vector<ComputerMove> delivered;
        auto game = AfterCentralCannon();
        levels.Start(*game, false, ticks, [&](ComputerMove m) { delivered.push_back(m); });
        levels.BuiltIn().Wait();
        queue.RunAll();
        ASSERT_EQ(delivered.size(), 1u) << threads;
        EXPECT_TRUE(Legal(*game, delivered[0])) << threads;
    }
}

TEST(LevelThinker, TheBookIsReadOnceAtThePreparationAndSharedByBothLevels) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("qarvel_levels_book_" + std::to_string(::getpid()) + ".dat");
    {
        // One line: Red's central cannon h2e2 (70-67), Black's horse h9g7 (7-24).
        std::array<unsigned char, BookRecordBytes> record{};
        const int moves[] = {7067, 724};
        for (int i = 0; i < 2; ++i) {
            record[2 * i] = static_cast<unsigned char>(moves[i] & 0xff);
            record[2 * i + 1] = static_cast<unsigned char>(moves[i] >> 8);
        }
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(record.data()), std::ssize(record));
    }
    TaskQueue queue;
    LevelThinker levels(queue.Post(), nullptr, path, SearchLimits{0, 2}, 50);
    bool prepared = false;
    levels.Prepare([&] { prepared = true; });
    levels.BuiltIn().Wait();
    queue.RunAll();
    ASSERT_TRUE(prepared);
    // Gone from the disk: whatever the levels know of the book now, they read at the preparation.
    std::filesystem::remove(path);
    auto game = AfterCentralCannon();
    ThinkTicks ticks{0};
    for (int level : {FirstLevel, MiddleLevel}) {
        levels.SetLevel(level);
        std::optional<ComputerMove> move;
        levels.Start(*game, true, ticks, [&](ComputerMove m) { move = m; });
        levels.BuiltIn().Wait();
        queue.RunAll();
        ASSERT_TRUE(move) << "level " << level;
        EXPECT_EQ(move->From, 7) << "level " << level;
        EXPECT_EQ(move->To, 24) << "level " << level;
    }
}

// A result of a think that was stopped or superseded never reaches the form,
// whichever level thought and wherever the result was on its way.
TEST(LevelThinker, StaleResultsAreDropped) {
    enum class Then { Superseded, StoppedWhileThinking, StoppedBeforeDelivery };
    struct Case {
        int level;
        Then then;
    };
    const Case cases[] = {
        {FirstLevel, Then::Superseded},
        {FirstLevel, Then::StoppedWhileThinking},
        {FirstLevel, Then::StoppedBeforeDelivery},
        {MiddleLevel, Then::Superseded},
        {MiddleLevel, Then::StoppedWhileThinking},
        {MiddleLevel, Then::StoppedBeforeDelivery},
        {TopLevel, Then::Superseded},
        {TopLevel, Then::StoppedBeforeDelivery},
    };
    auto game = AfterCentralCannon();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "level " << c.level << " case " << static_cast<int>(c.then));
        Fixture f;
        f.Levels.SetLevel(c.level);
        int stale = 0;
        f.Levels.Start(*game, false, f.Ticks, [&](ComputerMove) { ++stale; });
        if (c.then == Then::StoppedBeforeDelivery) f.Levels.BuiltIn().Wait(); // result posted
        if (c.then == Then::Superseded)
            f.Start(*game);
        else
            f.Levels.Stop();
        f.Settle();
        if (c.level == TopLevel) {
            // The engine answers every request it got, the first one late.
            ASSERT_EQ(f.Top.Requests.size(), c.then == Then::Superseded ? 2u : 1u);
            f.Top.Requests.front()({7, 24});
            if (c.then == Then::Superseded) f.Top.Requests.back()({1, 20});
        }
        EXPECT_EQ(stale, 0);
        ASSERT_EQ(f.Delivered.size(), c.then == Then::Superseded ? 1u : 0u);
        if (c.then == Then::Superseded) {
            EXPECT_TRUE(Legal(*game, f.Delivered[0]));
        }
    }
}

// "高级"'s answers: a legal move is played; no move or a false one, while the
// referee sees a move, hands the move and the rest of the game to "中级", said
// once, with the engine's fault (a bad move when it gave one); no move where
// there is none is passed on.
TEST(LevelThinker, TheTopLevelIsCheckedAndReplacedForTheRestOfTheGame) {
    struct Case {
        const char* name;
        ComputerMove answer;
        bool mated;
        bool fallsBack;
        EngineFault fault = EngineFault::None;
    };
    const Case cases[] = {
        {"legal", {7, 24}, false, false},
        {"bestmove (none)", {-1, -1}, false, true, EngineFault::BadMove},
        {"illegal", {0, 1}, false, true, EngineFault::BadMove},
        {"off the board", {7, 95}, false, true, EngineFault::BadMove},
        {"(none) when mated", {-1, -1}, true, false},
        {"silent", {-1, -1, false, EngineFault::NoAnswer}, false, true, EngineFault::NoAnswer},
        {"died", {-1, -1, false, EngineFault::Died}, false, true, EngineFault::Died},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.Levels.SetLevel(TopLevel);
        auto game = c.mated ? TopMated() : AfterCentralCannon();
        f.Start(*game);
        ASSERT_EQ(f.Top.Requests.size(), 1u);
        f.Top.Requests[0](c.answer);
        f.Settle();
        ASSERT_EQ(f.Delivered.size(), 1u);
        const ComputerMove m = f.Delivered[0];
        EXPECT_EQ(m.FellBack, c.fallsBack);
        EXPECT_EQ(m.Fault, c.fault);
        EXPECT_EQ(f.Levels.TopLevelOff(), c.fallsBack);
        if (c.mated) {
            EXPECT_EQ(m.From, -1);
            continue;
        }
        EXPECT_TRUE(Legal(*game, m));
        if (!c.fallsBack) {
            EXPECT_EQ(m.From, c.answer.From);
            EXPECT_EQ(m.To, c.answer.To);
            continue;
        }
        // The next move: "中级" at once, without asking the engine or saying so again.
        f.Start(*game);
        f.Settle();
        EXPECT_EQ(f.Top.Requests.size(), 1u);
        ASSERT_EQ(f.Delivered.size(), 2u);
        EXPECT_FALSE(f.Delivered[1].FellBack);
        EXPECT_TRUE(Legal(*game, f.Delivered[1]));
        // A new game tries the engine again.
        f.Levels.NewGame();
        EXPECT_EQ(f.Top.NewGames, 1);
        EXPECT_FALSE(f.Levels.TopLevelOff());
        f.Start(*game);
        EXPECT_EQ(f.Top.Requests.size(), 2u);
    }
}

TEST(LevelThinker, LevelsOnOffer) {
    TaskQueue queue;
    ScriptedTop top;
    LevelThinker with(queue.Post(), &top), without(queue.Post(), nullptr);
    for (int level : {FirstLevel, MiddleLevel}) {
        EXPECT_TRUE(with.LevelAvailable(level));
        EXPECT_TRUE(without.LevelAvailable(level));
    }
    EXPECT_TRUE(with.LevelAvailable(TopLevel));
    EXPECT_FALSE(without.LevelAvailable(TopLevel));
    with.SetLevel(7);
    EXPECT_EQ(with.Level(), FirstLevel);
    with.SetLevel(TopLevel);
    EXPECT_EQ(with.Level(), TopLevel);
}

} // namespace
} // namespace xq
