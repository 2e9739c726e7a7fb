#pragma once
// A stand-in for the main window's 100 ms timer, for tools and benchmarks
// that think without a window: it counts ThinkTicks on a thread of its own.
#include "engine/search.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace xq {

class TickClock {
  public:
    explicit TickClock(ThinkTicks& ticks);
    ~TickClock();
    TickClock(const TickClock&) = delete;
    TickClock& operator=(const TickClock&) = delete;

  private:
    ThinkTicks& Ticks;
    std::mutex Lock;
    std::condition_variable Wake;
    bool Quit = false;
    std::thread Worker;
};

} // namespace xq
