#pragma once
// The computer's worker: one thread that lives as long as its owner and does
// one job at a time off the caller's thread, searching for a move or reading
// the opening book. Every job works on its own copy of the game, so the
// caller's game is never touched while it runs.
#include "engine/pvs_search.h"
#include "engine/search.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace xq {

struct ThinkResult {
    BoardMove BestMove;
    SearchReport Report;
    std::array<BoardMove, MaxPly> PlyBestMove{}; // to carry into the next think
};

class ThinkThread {
  public:
    // A job polls its stop flag and gives up once it is set.
    using Job = std::function<void(const std::atomic<bool>& stop)>;
    // Called on the worker thread when a job has ended, unless it was stopped
    // first; it should hand the result over to the caller's own thread. It may
    // release the ThinkThread.
    using MoveCompletion = std::function<void(ThinkResult)>;
    using BookCompletion = std::function<void(std::shared_ptr<const OpeningBook>)>;

    ThinkThread();
    // Stops the running job and ends the thread.
    ~ThinkThread();
    ThinkThread(const ThinkThread&) = delete;
    ThinkThread& operator=(const ThinkThread&) = delete;

    // Searches a copy of `game` with a copy of `engine`, asking the book first
    // when `useBook`, against the clock `ticks`. The ticks are set to 0 here,
    // so a long wait before the think never counts against it. `ticks` must
    // outlive the job (Stop ends it).
    void FindMove(const Game& game, const Engine& engine, ThinkTicks& ticks, bool useBook,
                  MoveCompletion done);
    // The same with the stronger search, which only jobs of this thread touch
    // until the completion (its tables carry over from move to move); its
    // limits say how long.
    void FindMove(const Game& game, std::shared_ptr<PvsSearch> search, bool useBook,
                  MoveCompletion done);
    // The same within budgetMs, set on the search by the job itself.
    void FindMove(const Game& game, std::shared_ptr<PvsSearch> search, bool useBook, int budgetMs,
                  MoveCompletion done);
    // Makes sure the move tables exist and reads the book at `bookPath`.
    void Prepare(std::filesystem::path bookPath, BookCompletion done);

    // Runs `job` once the running job, asked to stop, has ended.
    void Run(Job job);
    // Asks the running job to stop and returns once it has ended; its
    // completion is then not called, unless the job had already ended.
    void Stop();
    // Returns once the worker has nothing to do.
    void Wait();
    std::thread::id Id() const { return Worker.get_id(); }

  private:
    struct Shared;
    static void Loop(const std::shared_ptr<Shared>& shared);

    // Outlives this object when a completion releases it on the worker thread.
    std::shared_ptr<Shared> State;
    std::thread Worker;
};

} // namespace xq
