#pragma once
// The computer's side of a game: the start-up preparation of the engine, its
// moves on the worker thread, and the next game once one side has won.
#include "flow/form_links.h"
#include "flow/ports.h"

namespace xq {

// The time each level takes over a move when no clock presses it.
inline constexpr int ComputerMoveMs = 3000;

class FormCore;

class ComputerPlay {
  public:
    ComputerPlay(FormCore& core, GameControl& control) : Core(core), Control(control) {}
    ~ComputerPlay();
    ComputerPlay(const ComputerPlay&) = delete;
    ComputerPlay& operator=(const ComputerPlay&) = delete;

    // Builds the engine's tables and reads the opening book in the background.
    void Prepare();
    void StartComputerMove();
    // Stops a running worker and waits for it; its result is dropped.
    void Stop();
    // Says that the external engine failed, and how, and that the middle
    // level moved instead.
    void FellBack(EngineFault fault = EngineFault::None);

  private:
    void ThinkDone(ComputerMove result);
    // The next game against the computer; keepColour after the computer has won.
    void NewComputerGame(bool keepColour);

    FormCore& Core;
    GameControl& Control;
};

} // namespace xq
