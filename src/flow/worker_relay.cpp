#include "flow/worker_relay.h"

namespace xq {

WorkerRelay::WorkerRelay(Poster post)
    : Post(std::move(post)), Self(std::make_shared<WorkerRelay*>(this)) {}

WorkerRelay::~WorkerRelay() {
    *Self = nullptr;
    Worker.reset();
}

void WorkerRelay::Launch(
    const std::function<std::unique_ptr<ThinkThread>(ThinkThread::Completion)>& make,
    Delivery deliver) {
    Worker.reset();
    const int generation = ++Generation;
    std::weak_ptr<WorkerRelay*> self = Self;
    Worker = make([post = Post, self, generation, deliver = std::move(deliver)](ThinkResult r) {
        post([self, generation, deliver, r = std::move(r)] {
            auto alive = self.lock();
            if (!alive || !*alive || (*alive)->Generation != generation) return;
            deliver(r);
        });
    });
}

void WorkerRelay::Stop() {
    ++Generation;
    if (Worker) Worker->Stop();
    Worker.reset();
}

void WorkerRelay::Wait() {
    if (Worker) Worker->Join();
}

} // namespace xq
