#pragma once
// A computer opponent for window tests: ready at once, and never moves.
#include "flow/ports.h"

namespace xq::ui {

class InstantEngine : public Thinker {
  public:
    void Prepare(std::function<void()> done) override { done(); }
    void Start(const Game&, bool, ThinkTicks&, std::function<void(ComputerMove)> done) override {
        done({});
    }
    void Stop() override {}
};

} // namespace xq::ui
