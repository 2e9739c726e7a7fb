#include "engine/level_thinker.h"

namespace xq {

bool TopSideCanMove(const Game& game) {
    auto probe = std::make_unique<Game>(game);
    probe->SideToMove = 0;
    probe->SideJustMoved = 1;
    probe->Ply = 0;
    return probe->GenerateMoves();
}

LevelThinker::LevelThinker(Poster post, Thinker* top, std::filesystem::path bookPath,
                           SearchLimits firstLimits, int middleBudgetMs)
    : Own(std::move(post), std::move(bookPath), firstLimits, middleBudgetMs), Top(top),
      Self(std::make_shared<LevelThinker*>(this)) {}

LevelThinker::~LevelThinker() {
    *Self = nullptr;
    if (Top) Top->Stop();
}

void LevelThinker::SetLevel(int level) {
    Current = level >= FirstLevel && level <= TopLevel ? level : FirstLevel;
    Own.SetLevel(Current == TopLevel ? MiddleLevel : Current);
}

bool LevelThinker::LevelAvailable(int level) const {
    if (level == TopLevel) return Top && Top->LevelAvailable(TopLevel);
    return Own.LevelAvailable(level);
}

void LevelThinker::Prepare(std::function<void()> done) {
    // Only the own levels need it; the outside engine starts with its first move.
    Own.Prepare(std::move(done));
}

void LevelThinker::SetMoveBudget(int ms) {
    Own.SetMoveBudget(ms);
    if (Top) Top->SetMoveBudget(ms);
}

void LevelThinker::ChooseOutsideEngine(const OutsideEngine& engine) {
    if (Top) Top->ChooseOutsideEngine(engine);
}

void LevelThinker::Start(const Game& game, bool useBook, ThinkTicks& ticks,
                         std::function<void(ComputerMove)> done) {
    Stop();
    const int generation = Generation;
    if (Current != TopLevel || !Top || TopOff) {
        Own.Start(game, useBook, ticks, std::move(done));
        return;
    }
    auto request = std::make_shared<Game>(game);
    std::weak_ptr<LevelThinker*> self = Self;
    Top->Start(game, useBook, ticks,
               [self, generation, request, useBook, &ticks, done](ComputerMove answer) {
                   auto alive = self.lock();
                   if (!alive || !*alive) return;
                   (*alive)->TopAnswered(generation, request, useBook, ticks, done, answer);
               });
}

void LevelThinker::TopAnswered(int generation, std::shared_ptr<Game> request, bool useBook,
                               ThinkTicks& ticks, const std::function<void(ComputerMove)>& done,
                               ComputerMove answer) {
    if (generation != Generation) return;
    // The engine's word is not taken for the rules: its move must be legal,
    // and only the referee says that there is none.
    const bool legal = answer.From >= 0 && request->IsLegalMove(answer.From, answer.To, 0);
    if (legal || !TopSideCanMove(*request)) {
        done(legal ? ComputerMove{answer.From, answer.To} : ComputerMove{});
        return;
    }
    TopOff = true;
    Top->Stop();
    // An engine that answered, but not with a move the rules take, moved badly.
    const EngineFault fault =
        answer.Fault != EngineFault::None ? answer.Fault : EngineFault::BadMove;
    Own.StartAt(MiddleLevel, *request, useBook, ticks, [done, fault](ComputerMove m) {
        m.FellBack = true;
        m.Fault = fault;
        done(m);
    });
}

void LevelThinker::Stop() {
    ++Generation;
    Own.Stop();
    if (Top) Top->Stop();
}

void LevelThinker::NewGame() {
    TopOff = false;
    if (Top) Top->NewGame();
}

} // namespace xq
