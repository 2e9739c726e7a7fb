#include "pvs_thinker.h"

namespace xq {

PvsThinker::PvsThinker(Poster post, std::filesystem::path bookPath, int budgetMs)
    : Post(std::move(post)), BookPath(std::move(bookPath)), Search(std::make_shared<PvsSearch>()),
      Self(std::make_shared<PvsThinker*>(this)) {
    Search->Limits.BudgetMs = budgetMs;
}

PvsThinker::~PvsThinker() {
    *Self = nullptr;
    Worker.reset();
}

void PvsThinker::Prepare(std::function<void()> done) {
    Worker.reset();
    const int generation = ++Generation;
    std::weak_ptr<PvsThinker*> self = Self;
    Worker = std::make_unique<ThinkThread>(
        BookPath, [post = Post, self, generation, done](ThinkResult r) {
            post([self, generation, done, book = r.Book] {
                auto alive = self.lock();
                if (!alive || !*alive || (*alive)->Generation != generation) return;
                (*alive)->Search->Book = book;
                done();
            });
        });
}

void PvsThinker::Start(const Game& game, bool useBook, ThinkTicks& ticks,
                       std::function<void(ComputerMove)> done) {
    Worker.reset();
    ticks.store(0);
    const int generation = ++Generation;
    std::weak_ptr<PvsThinker*> self = Self;
    Worker = std::make_unique<ThinkThread>(
        game, Search, useBook, [post = Post, self, generation, done](ThinkResult r) {
            post([self, generation, done, r] {
                auto alive = self.lock();
                if (!alive || !*alive || (*alive)->Generation != generation) return;
                done({r.BestMove.From, r.BestMove.To});
            });
        });
}

void PvsThinker::Stop() {
    ++Generation;
    if (Worker) Worker->Stop();
    Worker.reset();
}

void PvsThinker::Wait() {
    if (Worker) Worker->Join();
}

} // namespace xq
