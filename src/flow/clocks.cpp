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
    if (Core.View.NewLabel.Enabled) return;
    if (!s.StartAgreed && !s.Local()) return;
    auto cool = [](int& cooldown, LabelState& label) {
        if (cooldown == 0) return;
        if (++cooldown >= CooldownEnd) {
            label.Enabled = true;
            cooldown = 0;
        }
    };
    cool(s.DrawCooldown, Core.View.DrawLabel);
    cool(s.TakeBackCooldown, Core.View.RepentLabel);
    if (s.Mode == PlayMode::SameMachine) return;
    if (s.MyTurn)
        ++s.MyClock;
    else
        ++s.OpponentClock;
    Core.ShowClocks();
    if (s.Mode != PlayMode::Network) return;
    Core.Ports.Tray->SetWindowIconFrame(s.MyTurn ? IconCount % 2 : 0);
    if (s.MyTurn) ++IconCount;
    if (IconCount >= 100) IconCount = 0;
}

} // namespace xq
