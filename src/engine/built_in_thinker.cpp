#include "engine/built_in_thinker.h"

#include <algorithm>
#include <thread>

namespace xq {

BuiltInThinker::BuiltInThinker(Poster post, std::filesystem::path bookPath,
                               SearchLimits firstLimits, int middleBudgetMs)
    : Post(std::move(post)), BookPath(std::move(bookPath)), First(firstLimits),
      Self(std::make_shared<BuiltInThinker*>(this)) {
    MiddleLimits.BudgetMs = middleBudgetMs;
    FirstTickBudget = firstLimits.TickBudget;
}

BuiltInThinker::~BuiltInThinker() {
    *Self = nullptr;
    Worker.Stop();
}

void BuiltInThinker::SetSearchResources(int threads, int hashMegabytes) {
    if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency());
    MiddleThreads = std::clamp(threads, 1, PvsSearch::MaxThreads);
    MiddleHashMb = std::clamp(hashMegabytes, 1, 1024);
}

bool BuiltInThinker::LevelAvailable(int level) const {
    return level == FirstLevel || level == MiddleLevel;
}

void BuiltInThinker::SetLevel(int level) {
    Level = level == MiddleLevel ? MiddleLevel : FirstLevel;
}

template <class R, class F> std::function<void(R)> BuiltInThinker::Relay(F deliver) {
    const int generation = ++Generation;
    std::weak_ptr<BuiltInThinker*> self = Self;
    return [post = Post, self, generation, deliver = std::move(deliver)](R r) {
        post([self, generation, deliver, r = std::move(r)] {
            auto alive = self.lock();
            if (!alive || !*alive || (*alive)->Generation != generation) return;
            deliver(**alive, r);
        });
    };
}

void BuiltInThinker::Prepare(std::function<void()> done) {
    // The worker reads the book once, for both searches, and builds "中级"'s
    // table (megabytes to clear) off the UI thread. Both are handed over on the UI
    // thread, where no job runs any more once a result that is not stale arrives.
    struct Prepared {
        std::shared_ptr<const OpeningBook> Book;
        std::shared_ptr<PvsSearch> Search;
    };
    auto deliver =
        Relay<Prepared>([done = std::move(done)](BuiltInThinker& self, const Prepared& p) {
            p.Search->Limits = self.MiddleLimits;
            self.Middle = p.Search;
            self.First.Book = p.Book;
            self.Middle->Book = p.Book;
            if (done) done();
        });
    Worker.Prepare(BookPath,
                   [deliver, threads = MiddleThreads, bits = TableBitsForMegabytes(MiddleHashMb)](
                       std::shared_ptr<const OpeningBook> book) {
                       auto search = std::make_shared<PvsSearch>(bits);
                       search->SetThreads(threads);
                       deliver({std::move(book), std::move(search)});
                   });
}

void BuiltInThinker::Start(const Game& game, bool useBook, ThinkTicks& ticks,
                           std::function<void(ComputerMove)> done) {
    StartAt(Level, game, useBook, ticks, std::move(done));
}

void BuiltInThinker::StartAt(int level, const Game& game, bool useBook, ThinkTicks& ticks,
                             std::function<void(ComputerMove)> done) {
    if (level == MiddleLevel) {
        ticks.store(0);
        if (!Middle) { // not prepared: built here, once
            Middle = std::make_shared<PvsSearch>(TableBitsForMegabytes(MiddleHashMb));
            Middle->SetThreads(MiddleThreads);
            Middle->Limits = MiddleLimits;
        }
        Worker.FindMove(
            game, Middle, useBook, BudgetMs > 0 ? BudgetMs : MiddleLimits.BudgetMs,
            Relay<ThinkResult>([done = std::move(done)](BuiltInThinker&, const ThinkResult& r) {
                done({r.BestMove.From, r.BestMove.To});
            }));
        return;
    }
    // The window's ticks are a tenth of a second; a budget is never less than one.
    First.Limits.TickBudget = BudgetMs > 0 ? std::max(1, BudgetMs / 100) : FirstTickBudget;
    Worker.FindMove(
        game, First, ticks, useBook,
        Relay<ThinkResult>([done = std::move(done)](BuiltInThinker& self, const ThinkResult& r) {
            // The best move of each ply orders the next think's moves.
            self.First.PlyBestMove = r.PlyBestMove;
            done({r.BestMove.From, r.BestMove.To});
        }));
}

void BuiltInThinker::Stop() {
    ++Generation;
    Worker.Stop();
}

} // namespace xq
