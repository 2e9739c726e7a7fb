#pragma once
// The game clocks, the request cooldowns and the move counters.
#include <string>

namespace xq {

class FormCore;

// "h:   mm:   ss"
std::string ClockText(int seconds);

// Moves made by Red and by Black after n plies.
inline int RedMoves(int plies) {
    return plies / 2 + plies % 2;
}
inline int BlackMoves(int plies) {
    return plies / 2;
}

// A network request's label comes back this many once-a-second steps after
// the request, counting from 1.
inline constexpr int CooldownEnd = 500;

class Clocks {
  public:
    explicit Clocks(FormCore& core) : Core(core) {}
    // The once-a-second work of the main timer: cooldowns, the clock of the
    // side to move, and the blinking icon in network play.
    void OnSecond();

  private:
    FormCore& Core;
    int IconCount = 0;
};

} // namespace xq
