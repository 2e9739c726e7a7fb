/*
 * Passes each request to the thinker of the chosen level. Running remembers the one that was
 * started, so Stop reaches it even if SetLevel has changed the level since.
 */
#include "level_thinker.h"

namespace xq {

// Top is built from UciCommand and Middle, so both must stay declared before it in the class.
LevelThinker::LevelThinker(EngineThinker::Poster post, std::string uciCommand,
                           std::filesystem::path bookPath)
    : UciCommand(std::move(uciCommand)), First(post, bookPath), Middle(post, bookPath),
      Top(UciCommand, Middle) {}

void LevelThinker::SetLevel(int level) {
    Current = level >= FirstLevel && level <= TopLevel ? level : FirstLevel;
}

bool LevelThinker::LevelAvailable(int level) const {
    if (level == TopLevel) return UciThinker::Installed(UciCommand);
    return level == FirstLevel || level == MiddleLevel;
}

Thinker& LevelThinker::Chosen() {
    if (Current == MiddleLevel) return Middle;
    if (Current == TopLevel) return Top;
    return First;
}

// Middle's preparation begins when First's has finished, so done is handed on once, at the end of
// the chain.
void LevelThinker::Prepare(std::function<void()> done) {
    // Both searches read the opening book; the form is told once both have.
    First.Prepare([this, done = std::move(done)]() mutable { Middle.Prepare(std::move(done)); });
}

void LevelThinker::Start(const Game& game, bool useBook, ThinkTicks& ticks,
                         std::function<void(ComputerMove)> done) {
    // The earlier search may belong to another level, so it is stopped before Running is replaced.
    if (Running) Running->Stop();
    Running = &Chosen();
    Running->Start(game, useBook, ticks, std::move(done));
}

void LevelThinker::Stop() {
    if (Running) Running->Stop();
    Running = nullptr;
}

} // namespace xq
