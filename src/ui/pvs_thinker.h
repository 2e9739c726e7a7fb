#pragma once
// The stronger computer level ("中级") behind the form's Thinker port: the
// principal-variation search on its worker thread, with a budget in
// milliseconds a move. Its results are handed to the UI thread by the poster.
#include "engine/think_thread.h"
#include "flow/engine_thinker.h"
#include "flow/ports.h"
#include "flow/worker_relay.h"

#include <filesystem>
#include <memory>

namespace xq {

inline constexpr int StrongBudgetMs = 3000; // the first level's three seconds

class PvsThinker : public Thinker {
  public:
    using Poster = EngineThinker::Poster;

    explicit PvsThinker(Poster post, std::filesystem::path bookPath = BookFileName,
                        int budgetMs = StrongBudgetMs);

    void Prepare(std::function<void()> done) override;
    void Start(const Game& game, bool useBook, ThinkTicks& ticks,
               std::function<void(ComputerMove)> done) override;
    void Stop() override;
    // Waits until the running worker has handed over its result.
    void Wait();

  private:
    std::filesystem::path BookPath;
    std::shared_ptr<PvsSearch> Search;
    WorkerRelay Relay;
};

} // namespace xq
