#pragma once
// The computer opponent as the window's logic sees it: one interface over
// "初级", "中级" and "高级" (an outside UCI engine). Results always arrive on
// the UI thread, through the poster the owner gives.
#include "engine/search.h"
#include "game/game.h"

#include <functional>
#include <string>

namespace xq {

inline constexpr int FirstLevel = 1, MiddleLevel = 2, TopLevel = 3;

// Why "高级"'s outside engine could not serve (the window's hints follow this order).
enum class EngineFault {
    None,        // it served, or the reason is not known
    NotStarted,  // the program could not be started
    Died,        // the program ended or crashed
    NoAnswer,    // it did not answer in time
    NotAnEngine, // it answers, but speaks neither UCI nor UCCI
    BadMove,     // it gave no move, or one the rules refuse, where there is one
};

// The computer's move in the game it was given; From -1 when it has none.
struct ComputerMove : BoardMove {
    // "高级" failed in this game; this move and the rest of the game are "中级"'s.
    bool FellBack = false;
    // What went wrong with the engine, with FellBack or with an engine's empty answer.
    EngineFault Fault = EngineFault::None;
};

// "高级"'s outside engine: its program (with arguments, split at spaces) and
// what it is given when it offers the option; 0 leaves the engine's own value.
// The command is split at spaces; a word in double quotes stays whole.
struct OutsideEngine {
    OutsideEngine(std::string command = {}, int threads = 0, int hashMegabytes = 0)
        : Command(std::move(command)), Threads(threads), HashMegabytes(hashMegabytes) {}
    std::string Command;
    int Threads = 0;
    int HashMegabytes = 0;
    bool operator==(const OutsideEngine&) const = default;
};

// Runs a task on the UI thread; safe to call from any thread.
using Poster = std::function<void(std::function<void()>)>;

class Thinker {
  public:
    virtual ~Thinker() = default;
    // The one-time preparation at start-up (tables, opening book).
    virtual void Prepare(std::function<void()> done) = 0;
    // Finds the move of side code 0 (the pieces in the top half) in `game`.
    // `done` runs later, at most once, unless Stop or another Start comes first.
    virtual void Start(const Game& game, bool useBook, ThinkTicks& ticks,
                       std::function<void(ComputerMove)> done) = 0;
    // Ends the running think; its `done` is never called. Returns once no
    // worker reads the game or the ticks any more (a stopped search ends
    // within a node check).
    virtual void Stop() = 0;
    // The levels, 1 "初级" .. 3 "高级"; a thinker of one level has only the first.
    virtual bool LevelAvailable(int level) const { return level == FirstLevel; }
    virtual void SetLevel(int) {}
    // A game against the computer starts: a level that failed in the last one
    // is tried again.
    virtual void NewGame() {}
    // The longest the next Start may think, in milliseconds, from the game's
    // clock; 0 gives each level its own time.
    virtual void SetMoveBudget(int ms) { (void)ms; }
    // The program that plays "高级" from the next game's engine start on.
    virtual void ChooseOutsideEngine(const OutsideEngine& engine) { (void)engine; }
};

} // namespace xq
