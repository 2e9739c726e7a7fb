#pragma once
// The three computer levels behind the form's one Thinker port: "初级" (the
// first search), "中级" (the principal-variation search) and "高级" (a UCI
// engine, which hands a move it cannot make to "中级").
#include "flow/engine_thinker.h"
#include "pvs_thinker.h"
#include "uci_thinker.h"

#include <filesystem>
#include <functional>
#include <string>

namespace xq {

inline constexpr int FirstLevel = 1, MiddleLevel = 2, TopLevel = 3;

class LevelThinker : public Thinker {
  public:
    LevelThinker(EngineThinker::Poster post, std::string uciCommand,
                 std::filesystem::path bookPath = BookFileName);

    // 1..3; anything else is the first level. Takes effect with the next Start.
    void SetLevel(int level) override;
    int Level() const { return Current; }
    // "高级" needs its program; the others are always there.
    bool LevelAvailable(int level) const override;
    // Told when "高级" failed and "中级" played instead.
    void OnFallBack(std::function<void()> told) { Top.FellBack = std::move(told); }

    void Prepare(std::function<void()> done) override;
    void Start(const Game& game, bool useBook, ThinkTicks& ticks,
               std::function<void(ComputerMove)> done) override;
    void Stop() override;

  private:
    Thinker& Chosen();

    std::string UciCommand;
    EngineThinker First;
    PvsThinker Middle;
    UciThinker Top;
    int Current = FirstLevel;
    Thinker* Running = nullptr;
};

} // namespace xq
