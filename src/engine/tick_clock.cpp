#include "engine/tick_clock.h"

#include <chrono>

namespace xq {

TickClock::TickClock(ThinkTicks& ticks) : Ticks(ticks) {
    Worker = std::thread([this] {
        std::unique_lock lock(Lock);
        auto next = std::chrono::steady_clock::now();
        while (!Quit) {
            next += std::chrono::milliseconds(100);
            if (Wake.wait_until(lock, next, [this] { return Quit; })) break;
            Ticks.fetch_add(1, std::memory_order_relaxed);
        }
    });
}

TickClock::~TickClock() {
    {
        std::lock_guard lock(Lock);
        Quit = true;
    }
    Wake.notify_all();
    Worker.join();
}

} // namespace xq
