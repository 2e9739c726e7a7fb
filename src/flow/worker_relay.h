#pragma once
// Owns a thinker's worker thread and carries its result to the UI thread.
// A result is dropped when a newer worker has been started, the worker was
// stopped, or the relay (and so the thinker that holds it) is gone.
#include "engine/think_thread.h"

#include <functional>
#include <memory>

namespace xq {

class WorkerRelay {
  public:
    // Runs a task on the UI thread; safe to call from any thread.
    using Poster = std::function<void(std::function<void()>)>;
    using Delivery = std::function<void(const ThinkResult&)>;

    explicit WorkerRelay(Poster post);
    ~WorkerRelay(); // stops and joins a running worker
    WorkerRelay(const WorkerRelay&) = delete;
    WorkerRelay& operator=(const WorkerRelay&) = delete;

    // Ends any running worker, then starts the one that `make` builds with the
    // completion it is given; `deliver` gets the result on the UI thread.
    void Launch(const std::function<std::unique_ptr<ThinkThread>(ThinkThread::Completion)>& make,
                Delivery deliver);
    // Stops the running worker; its result, if any, is dropped.
    void Stop();
    // Waits until the running worker has handed over its result.
    void Wait();

  private:
    Poster Post;
    std::unique_ptr<ThinkThread> Worker;
    // Results of a worker started before the last Stop or Launch are dropped;
    // touched on the UI thread only.
    int Generation = 0;
    // Lets posted tasks notice that this object is gone.
    std::shared_ptr<WorkerRelay*> Self;
};

} // namespace xq
