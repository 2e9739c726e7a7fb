#include "pvs_thinker.h"

namespace xq {

PvsThinker::PvsThinker(Poster post, std::filesystem::path bookPath, int budgetMs)
    : BookPath(std::move(bookPath)), Search(std::make_shared<PvsSearch>()), Relay(std::move(post)) {
    Search->Limits.BudgetMs = budgetMs;
}

void PvsThinker::Prepare(std::function<void()> done) {
    Relay.Launch(
        [&](ThinkThread::Completion completion) {
            return std::make_unique<ThinkThread>(BookPath, std::move(completion));
        },
        [this, done](const ThinkResult& r) {
            Search->Book = r.Book;
            done();
        });
}

void PvsThinker::Start(const Game& game, bool useBook, ThinkTicks& ticks,
                       std::function<void(ComputerMove)> done) {
    ticks.store(0);
    Relay.Launch(
        [&](ThinkThread::Completion completion) {
            return std::make_unique<ThinkThread>(game, Search, useBook, std::move(completion));
        },
        [done](const ThinkResult& r) {
            done({r.BestMove.From, r.BestMove.To});
        });
}

void PvsThinker::Stop() {
    Relay.Stop();
}

void PvsThinker::Wait() {
    Relay.Wait();
}

} // namespace xq
