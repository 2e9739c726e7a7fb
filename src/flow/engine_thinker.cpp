#include "flow/engine_thinker.h"

namespace xq {

EngineThinker::EngineThinker(Poster post, std::filesystem::path bookPath, SearchLimits limits)
    : BookPath(std::move(bookPath)), Searcher(limits), Relay(std::move(post)) {}

void EngineThinker::Prepare(std::function<void()> done) {
    Relay.Launch(
        [&](ThinkThread::Completion completion) {
            return std::make_unique<ThinkThread>(BookPath, std::move(completion));
        },
        [this, done](const ThinkResult& r) {
            Searcher.Book = r.Book;
            done();
        });
}

void EngineThinker::Start(const Game& game, bool useBook, ThinkTicks& ticks,
                          std::function<void(ComputerMove)> done) {
    Relay.Launch(
        [&](ThinkThread::Completion completion) {
            return std::make_unique<ThinkThread>(game, Searcher, ticks, useBook,
                                                 std::move(completion));
        },
        [this, done](const ThinkResult& r) {
            Searcher.PlyBestMove = r.PlyBestMove;
            done({r.BestMove.From, r.BestMove.To});
        });
}

void EngineThinker::Stop() {
    Relay.Stop();
}

void EngineThinker::Wait() {
    Relay.Wait();
}

} // namespace xq
