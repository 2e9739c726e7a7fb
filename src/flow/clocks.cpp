#include "flow/clocks.h"

#include "flow/form_core.h"

namespace xq {

std::string ClockText(int seconds) {
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(seconds / 3600) + ":   " + two(seconds / 60 % 60) + ":   " +
           two(seconds % 60);
}

void Clocks::OnSecond() {
    PlayState& s = Core.State;
    // Clocks and cooldowns run while a game runs; with a peer, once both have started.
    if (!s.GameOn() || (!s.StartAgreed && !s.Local())) return;
    auto cool = [](int& cooldown) {
        if (cooldown != 0 && ++cooldown >= CooldownEnd) cooldown = 0;
    };
    cool(s.DrawCooldown);
    cool(s.TakeBackCooldown);
    if (s.Mode == PlayMode::SameMachine) return;
    if (s.MyTurn)
        ++s.MyClock;
    else
        ++s.OpponentClock;
    if (s.Mode != PlayMode::Network) return;
    Core.Ports.Tray->SetWindowIconFrame(s.MyTurn ? IconCount % 2 : 0);
    if (s.MyTurn) ++IconCount;
    if (IconCount >= 100) IconCount = 0;
}

} // namespace xq
