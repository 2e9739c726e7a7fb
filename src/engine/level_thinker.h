#pragma once
// The three computer levels behind the window's one Thinker: "初级" and "中级"
// (the program's own searches on their shared worker) and "高级", an outside
// engine the owner gives. Every move any level hands back is checked here
// against the rules. When "高级" gives no usable move while the referee says
// there is one (it failed, went silent, answered "(none)" or nonsense), "中级"
// plays that move and the rest of the game; "高级" is tried again at the next
// game. A result of a think that was stopped or superseded is dropped.
#include "engine/built_in_thinker.h"

#include <memory>

namespace xq {

class LevelThinker : public Thinker {
  public:
    // `top` plays "高级" when it is there and its LevelAvailable(TopLevel) says so.
    LevelThinker(Poster post, Thinker* top, std::filesystem::path bookPath = BookFileName,
                 SearchLimits firstLimits = {}, int middleBudgetMs = StrongBudgetMs);
    ~LevelThinker() override;

    // 1..3; anything else is the first level. Takes effect with the next Start.
    void SetLevel(int level) override;
    int Level() const { return Current; }
    bool LevelAvailable(int level) const override;
    // Whether "高级" failed in this game and "中级" stands in for it.
    bool TopLevelOff() const { return TopOff; }

    void Prepare(std::function<void()> done) override;
    void Start(const Game& game, bool useBook, ThinkTicks& ticks,
               std::function<void(ComputerMove)> done) override;
    void Stop() override;
    void NewGame() override;
    void SetMoveBudget(int ms) override;
    void ChooseOutsideEngine(const OutsideEngine& engine) override;

    BuiltInThinker& BuiltIn() { return Own; }

  private:
    // Called with "高级"'s answer to the request of `generation`.
    void TopAnswered(int generation, std::shared_ptr<Game> request, bool useBook, ThinkTicks& ticks,
                     const std::function<void(ComputerMove)>& done, ComputerMove answer);

    BuiltInThinker Own;
    Thinker* Top;
    int Current = FirstLevel;
    bool TopOff = false;
    int Generation = 0; // UI thread only
    std::shared_ptr<LevelThinker*> Self;
};

// Whether side code 0 (the top half) has a legal move in `game`, as the referee says.
bool TopSideCanMove(const Game& game);

} // namespace xq
