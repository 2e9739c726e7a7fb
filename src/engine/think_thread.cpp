/*
 * Runs searches and book loading as jobs on one worker thread, one at a time. Run stops the
 * current job, waits for it and leaves the new one in Next, where Loop picks it up. Jobs watch the
 * stop flag and report through a completion called on the worker thread, so a completion may
 * itself start the next job. A job that finds itself stopped ends without calling its completion.
 */
#include "engine/think_thread.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace xq {

// M guards Next, Busy and Quit; StopFlag is atomic because a running job reads it without the
// lock.
struct ThinkThread::Shared {
    std::mutex M;
    std::condition_variable Changed;
    Job Next;
    bool Busy = false; // a job runs
    bool Quit = false;
    std::atomic<bool> StopFlag{false};
};

ThinkThread::ThinkThread() : State(std::make_shared<Shared>()) {
    Worker = std::thread([shared = State] { Loop(shared); });
}

ThinkThread::~ThinkThread() {
    {
        std::lock_guard lock(State->M);
        State->Quit = true;
        State->Next = nullptr;
        State->StopFlag.store(true);
    }
    State->Changed.notify_all();
    // Released from a completion: the loop holds its own share of the state
    // and runs out by itself.
    if (Worker.get_id() == std::this_thread::get_id())
        Worker.detach();
    else
        Worker.join();
}

void ThinkThread::Loop(const std::shared_ptr<Shared>& shared) {
    Shared& s = *shared;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(s.M);
            s.Changed.wait(lock, [&] { return s.Quit || s.Next; });
            if (s.Quit) return;
            job = std::move(s.Next);
            // A moved-from job need not be empty, and a leftover would wake the loop again.
            s.Next = nullptr;
            // Cleared under the same lock that takes the job: an earlier Stop has already removed
            // the job, and a later one sets the flag after this line, so no request is lost.
            s.StopFlag.store(false);
            s.Busy = true;
        }
        // Runs without the lock, since a completion may call Run or Stop, which take it.
        job(s.StopFlag);
        job = nullptr; // its copies go before the owner hears that the worker is idle
        {
            std::lock_guard lock(s.M);
            s.Busy = false;
        }
        s.Changed.notify_all();
    }
}

void ThinkThread::Run(Job job) {
    Stop();
    {
        std::lock_guard lock(State->M);
        State->Next = std::move(job);
    }
    State->Changed.notify_all();
}

void ThinkThread::Stop() {
    std::unique_lock lock(State->M);
    State->Next = nullptr;
    State->StopFlag.store(true);
    // A completion that starts the next job runs on the worker itself.
    if (Worker.get_id() == std::this_thread::get_id()) return;
    // Next was emptied above, so waiting for Busy is enough here; Wait must also check Next, as a
    // queued job is not yet Busy.
    State->Changed.wait(lock, [this] { return !State->Busy; });
}

void ThinkThread::Wait() {
    std::unique_lock lock(State->M);
    if (Worker.get_id() == std::this_thread::get_id()) return;
    State->Changed.wait(lock, [this] { return !State->Busy && !State->Next; });
}

void ThinkThread::FindMove(const Game& game, const Engine& engine, ThinkTicks& ticks, bool useBook,
                           MoveCompletion done) {
    // Shared, because a job must be copyable; only the job uses them.
    auto copy = std::make_shared<Game>(game);
    auto searcher = std::make_shared<Engine>(engine);
    ticks.store(0);
    // The caller's counter is used directly and must outlive the job, unlike the game and engine,
    // which are copied.
    searcher->Ticks = &ticks;
    Run([copy, searcher, useBook, done = std::move(done)](const std::atomic<bool>& stop) {
        searcher->StopRequest = &stop;
        searcher->Think(*copy, useBook);
        if (stop.load()) return;
        ThinkResult result{searcher->BestMove, searcher->Report, searcher->PlyBestMove};
        if (done) done(std::move(result));
    });
}

void ThinkThread::FindMove(const Game& game, std::shared_ptr<PvsSearch> search, bool useBook,
                           MoveCompletion done) {
    FindMove(game, std::move(search), useBook, 0, std::move(done));
}

void ThinkThread::FindMove(const Game& game, std::shared_ptr<PvsSearch> search, bool useBook,
                           int budgetMs, MoveCompletion done) {
    auto copy = std::make_shared<Game>(game);
    Run([copy, search = std::move(search), useBook, budgetMs,
         done = std::move(done)](const std::atomic<bool>& stop) {
        // Set inside the job, after any earlier job on the same search has ended. The search is
        // shared, not copied, so the budget stays in it; 0 leaves its own limit.
        if (budgetMs > 0) search->Limits.BudgetMs = budgetMs;
        search->StopRequest = &stop;
        search->Think(*copy, useBook);
        search->StopRequest = nullptr;
        if (stop.load()) return;
        const PvsReport& r = search->Report;
        ThinkResult result;
        result.BestMove = search->BestMove;
        // Adding 0 promotes the bound to int, as clamp needs one common type. A score of 25000
        // becomes 20000, which fits i16.
        result.Report = {static_cast<i16>(std::clamp(r.Score, -ScoreBound + 0, ScoreBound + 0)),
                         r.Depth, r.Nodes, r.FromBook};
        if (done) done(std::move(result));
    });
}

void ThinkThread::Prepare(std::filesystem::path bookPath, BookCompletion done) {
    Run([path = std::move(bookPath), done = std::move(done)](const std::atomic<bool>& stop) {
        PrepareTables();
        auto book = std::make_shared<const OpeningBook>(ReadOpeningBook(path));
        if (stop.load()) return;
        if (done) done(std::move(book));
    });
}

} // namespace xq
