#pragma once
// The computer opponent on its worker thread, behind the form's Thinker port.
// The worker's end is handed to the UI thread through a poster the caller gives.
#include "engine/think_thread.h"
#include "flow/ports.h"
#include "flow/worker_relay.h"

#include <filesystem>
#include <functional>

namespace xq {

class EngineThinker : public Thinker {
  public:
    using Poster = WorkerRelay::Poster;

    EngineThinker(Poster post, std::filesystem::path bookPath = BookFileName,
                  SearchLimits limits = {});

    void Prepare(std::function<void()> done) override;
    void Start(const Game& game, bool useBook, ThinkTicks& ticks,
               std::function<void(ComputerMove)> done) override;
    void Stop() override;
    // Waits until the running worker has handed over its result.
    void Wait();

  private:
    std::filesystem::path BookPath;
    Engine Searcher;
    // Declared after the searcher, so that the worker is joined before the
    // searcher it reads goes away.
    WorkerRelay Relay;
};

} // namespace xq
