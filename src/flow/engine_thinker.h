#pragma once
// The computer opponent on its worker thread, behind the form's Thinker port.
// The worker's end is handed to the UI thread through a poster the caller gives.
#include "engine/think_thread.h"
#include "flow/ports.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace xq {

class EngineThinker : public Thinker {
  public:
    // Runs a task on the UI thread; safe to call from any thread.
    using Poster = std::function<void(std::function<void()>)>;

    EngineThinker(Poster post, std::filesystem::path bookPath = BookFileName,
                  SearchLimits limits = {});
    ~EngineThinker() override; // stops and joins a running worker

    void Prepare(std::function<void()> done) override;
    void Start(const Game& game, bool useBook, ThinkTicks& ticks,
               std::function<void(ComputerMove)> done) override;
    void Stop() override;
    // Waits until the running worker has handed over its result.
    void Wait();

  private:
    Poster Post;
    std::filesystem::path BookPath;
    Engine Searcher;
    std::unique_ptr<ThinkThread> Worker;
    // Results of a worker started before the last Stop are dropped; touched on the UI thread only.
    int Generation = 0;
    // Lets posted tasks notice that this object is gone.
    std::shared_ptr<EngineThinker*> Self;
};

} // namespace xq
