#pragma once
// The worker that does the computer's work off the caller's thread: finding a
// move (task 1) or the start-up preparation (task 2). It works on its own copy
// of the game, so the caller's game is never touched while it runs.
#include "engine/pvs_search.h"
#include "engine/search.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace xq {

inline constexpr std::int32_t FindMoveTask = 1;
inline constexpr std::int32_t PrepareTask = 2;

struct ThinkResult {
    std::int32_t Task = 0;
    EngineMove BestMove;                          // task 1
    SearchReport Report;                          // task 1
    std::array<EngineMove, MaxPly> PlyBestMove{}; // task 1: to carry into the next think
    std::shared_ptr<const OpeningBook> Book;      // task 2
};

class ThinkThread {
  public:
    // Called once on the worker thread when the task has ended, unless the
    // worker was stopped first; it should hand the result over to the
    // caller's own thread. It may release the ThinkThread.
    using Completion = std::function<void(ThinkResult)>;

    // Task 1: searches a copy of `game` (position and history) with a copy of
    // `engine`, asking the book first when `useBook`, against the clock
    // `ticks`. The ticks are set to 0 here, so a long wait before the think
    // never counts against it. `ticks` must outlive the worker.
    ThinkThread(const Game& game, const Engine& engine, ThinkTicks& ticks, bool useBook,
                Completion done);
    // Task 1 with the stronger search: searches a copy of `game` with `search`,
    // which the caller leaves alone until the completion (its tables carry over
    // from move to move); `search`'s limits say how long.
    ThinkThread(const Game& game, std::shared_ptr<PvsSearch> search, bool useBook, Completion done);
    // Task 2: makes sure the move tables exist and reads the book at `bookPath`.
    ThinkThread(std::filesystem::path bookPath, Completion done);
    ~ThinkThread(); // stops and joins

    ThinkThread(const ThinkThread&) = delete;
    ThinkThread& operator=(const ThinkThread&) = delete;

    const std::int32_t Task;
    const bool UseBook;

    // Asks the worker to give up; the completion is then not called, unless
    // the task had already ended.
    void Stop();
    // Waits for the worker to end.
    void Join();

  private:
    void Execute();

    std::unique_ptr<Game> Copy;
    std::unique_ptr<Engine> Searcher;
    std::shared_ptr<PvsSearch> Strong;
    std::filesystem::path BookPath;
    Completion Done;
    std::atomic<bool> StopFlag{false};
    std::thread Worker;
};

} // namespace xq
