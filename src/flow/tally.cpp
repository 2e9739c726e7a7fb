/*
 * Shows the stored counts of won, lost and drawn network games in a notice box, reading them from
 * the settings without changing them.
 */
#include "flow/tally.h"

#include "flow/form_core.h"
#include "flow/texts.h"

#include <string>

namespace xq {

void Tally::ZhanKuangClick() {
    const Settings& set = Core.Setting;
    // Counts 3, 1 and 2 give "联网对战: 胜 3  负 1  和 2".
    const std::string text = std::string(texts::TallyText) + std::to_string(set.WinCount) +
                             std::string(texts::TallyLoss) + std::to_string(set.LossCount) +
                             std::string(texts::TallyDraw) + std::to_string(set.DrawCount);
    Core.Ports.Dialog->Notice(
        {Core.ShowText(text), Core.ShowText(texts::TallyTitle), Core.ShowText(texts::TallyButton)});
}

} // namespace xq
