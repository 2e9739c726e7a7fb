#include "flow/engine_thinker.h"

namespace xq {

EngineThinker::EngineThinker(Poster post, std::filesystem::path bookPath, SearchLimits limits)
    : Post(std::move(post)), BookPath(std::move(bookPath)), Searcher(limits),
      Self(std::make_shared<EngineThinker*>(this)) {}

EngineThinker::~EngineThinker() {
    *Self = nullptr;
    Worker.reset();
}

void EngineThinker::Prepare(std::function<void()> done) {
    Worker.reset();
    const int generation = ++Generation;
    std::weak_ptr<EngineThinker*> self = Self;
    Worker = std::make_unique<ThinkThread>(
        BookPath, [post = Post, self, generation, done](ThinkResult r) {
            post([self, generation, done, book = r.Book] {
                auto alive = self.lock();
                if (!alive || !*alive || (*alive)->Generation != generation) return;
                (*alive)->Searcher.Book = book;
                done();
            });
        });
}

void EngineThinker::Start(const Game& game, bool useBook, ThinkTicks& ticks,
                          std::function<void(ComputerMove)> done) {
    Worker.reset();
    const int generation = ++Generation;
    std::weak_ptr<EngineThinker*> self = Self;
    Worker = std::make_unique<ThinkThread>(
        game, Searcher, ticks, useBook, [post = Post, self, generation, done](ThinkResult r) {
            post([self, generation, done, r] {
                auto alive = self.lock();
                if (!alive || !*alive || (*alive)->Generation != generation) return;
                (*alive)->Searcher.PlyBestMove = r.PlyBestMove;
                done({r.BestMove.From, r.BestMove.To});
            });
        });
}

void EngineThinker::Stop() {
    ++Generation;
    if (Worker) Worker->Stop();
    Worker.reset();
}

void EngineThinker::Wait() {
    if (Worker) Worker->Join();
}

} // namespace xq
