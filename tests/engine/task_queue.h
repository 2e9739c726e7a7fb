#pragma once
// Tasks posted to "the UI thread" wait here until the test runs them.
#include "engine/thinker.h"

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace xq::testing {

// Tasks posted by a worker wait here until the test runs them, as the UI thread would.
class TaskQueue {
  public:
    Poster Post() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(Mutex);
            Tasks.push_back(std::move(task));
        };
    }
    void RunAll() {
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(Mutex);
                if (Tasks.empty()) return;
                task = std::move(Tasks.front());
                Tasks.pop_front();
            }
            task();
        }
    }

    // Runs the tasks as they come until `done` holds, for at most `rounds`
    // rounds of 10 ms; whether it held.
    template <class Done> bool RunUntil(Done done, int rounds = 3000) {
        for (int i = 0; i < rounds; ++i) {
            RunAll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

  private:
    std::mutex Mutex;
    std::deque<std::function<void()>> Tasks;
};

} // namespace xq::testing
