#pragma once
// The program's own levels, "初级" (the first search, stopped by the window's
// ticks) and "中级" (the principal-variation search with a budget in
// milliseconds), on one long-lived worker thread that both share. The opening
// book is read once, at the preparation, and both searches read that copy.
#include "engine/think_thread.h"
#include "engine/thinker.h"

#include <filesystem>
#include <memory>

namespace xq {

inline constexpr int StrongBudgetMs = 3000; // the first level's three seconds

class BuiltInThinker : public Thinker {
  public:
    explicit BuiltInThinker(Poster post, std::filesystem::path bookPath = BookFileName,
                            SearchLimits firstLimits = {}, int middleBudgetMs = StrongBudgetMs);
    ~BuiltInThinker() override;
    BuiltInThinker(const BuiltInThinker&) = delete;
    BuiltInThinker& operator=(const BuiltInThinker&) = delete;

    void Prepare(std::function<void()> done) override;
    void Start(const Game& game, bool useBook, ThinkTicks& ticks,
               std::function<void(ComputerMove)> done) override;
    void Stop() override;
    // "初级" and "中级"; anything else is "初级". Takes effect with the next Start.
    bool LevelAvailable(int level) const override;
    void SetLevel(int level) override;
    void SetMoveBudget(int ms) override { BudgetMs = ms > 0 ? ms : 0; }
    // Starts a think at `level` whatever the chosen one (the fallback of "高级").
    void StartAt(int level, const Game& game, bool useBook, ThinkTicks& ticks,
                 std::function<void(ComputerMove)> done);
    // Threads (0: as many as the machine has cores) and table megabytes of
    // "中级"; they take effect when its search is built, at the preparation.
    void SetSearchResources(int threads, int hashMegabytes);
    // "中级"'s search once prepared (UI thread, while no think runs); null before.
    const PvsSearch* MiddleSearch() const { return Middle.get(); }
    // Returns once the worker is idle; its result, if any, is then posted.
    void Wait() { Worker.Wait(); }
    std::thread::id WorkerId() const { return Worker.Id(); }

  private:
    // Wraps `deliver` so that it runs on the UI thread, and only when no Start
    // or Stop came after it and this object still exists.
    template <class R, class F> std::function<void(R)> Relay(F deliver);

    Poster Post;
    std::filesystem::path BookPath;
    int Level = FirstLevel;
    int BudgetMs = 0;    // the clock's budget for the next think; 0: the level's own
    int FirstTickBudget; // "初级"'s own ticks a move
    Engine First;        // read and updated on the UI thread
    PvsLimits MiddleLimits;
    int MiddleThreads = 1;
    int MiddleHashMb = 16;
    std::shared_ptr<PvsSearch> Middle; // built by the preparation; then the worker's jobs only
    int Generation = 0;                // UI thread only
    std::shared_ptr<BuiltInThinker*> Self;
    // Last, so that the worker has ended before the searches it reads go away.
    ThinkThread Worker;
};

} // namespace xq
