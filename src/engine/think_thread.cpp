#include "engine/think_thread.h"

#include <algorithm>

namespace xq {

ThinkThread::ThinkThread(const Game& game, const Engine& engine, ThinkTicks& ticks, bool useBook,
                         Completion done)
    : Task(FindMoveTask), UseBook(useBook), Copy(std::make_unique<Game>(game)),
      Searcher(std::make_unique<Engine>(engine)), Done(std::move(done)) {
    Searcher->StopRequest = &StopFlag;
    ticks.store(0);
    Searcher->Ticks = &ticks;
    Worker = std::thread([this] { Execute(); });
}

ThinkThread::ThinkThread(const Game& game, std::shared_ptr<PvsSearch> search, bool useBook,
                         Completion done)
    : Task(FindMoveTask), UseBook(useBook), Copy(std::make_unique<Game>(game)),
      Strong(std::move(search)), Done(std::move(done)) {
    Strong->StopRequest = &StopFlag;
    Worker = std::thread([this] { Execute(); });
}

ThinkThread::ThinkThread(std::filesystem::path bookPath, Completion done)
    : Task(PrepareTask), UseBook(false), BookPath(std::move(bookPath)), Done(std::move(done)) {
    Worker = std::thread([this] { Execute(); });
}

ThinkThread::~ThinkThread() {
    Stop();
    Join();
}

void ThinkThread::Stop() {
    StopFlag.store(true);
}

void ThinkThread::Join() {
    if (!Worker.joinable()) return;
    // Released from its own completion: the body touches nothing more, so the
    // thread may simply run out.
    if (Worker.get_id() == std::this_thread::get_id())
        Worker.detach();
    else
        Worker.join();
}

void ThinkThread::Execute() {
    ThinkResult result;
    result.Task = Task;
    if (Task == FindMoveTask && Strong) {
        Strong->Think(*Copy, UseBook);
        Strong->StopRequest = nullptr;
        result.BestMove = Strong->BestMove;
        const PvsReport& r = Strong->Report;
        result.Report = {static_cast<i16>(std::clamp(r.Score, -ScoreBound + 0, ScoreBound + 0)),
                         r.Depth, r.Nodes, r.FromBook};
    } else if (Task == FindMoveTask) {
        Searcher->Think(*Copy, UseBook);
        result.BestMove = Searcher->BestMove;
        result.Report = Searcher->Report;
        result.PlyBestMove = Searcher->PlyBestMove;
    } else if (Task == PrepareTask) {
        PrepareTables();
        result.Book = std::make_shared<const OpeningBook>(ReadOpeningBook(BookPath));
    }
    if (StopFlag.load()) return;
    // The completion may release this object, so nothing of it is used after the call.
    Completion done = std::move(Done);
    if (done) done(std::move(result));
}

} // namespace xq
