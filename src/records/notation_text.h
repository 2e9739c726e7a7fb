#pragma once
// The Chinese words of move notation, as GBK bytes: piece names, numerals,
// actions and the front/rear markers.
#include "game/types.h"

#include <array>
#include <string>

namespace xq {

struct NotationWords {
    std::array<std::string, 10> Numerals;     // index 1..9; index 0 is empty
    std::array<std::string, 7> RedNames;      // by kind, as move codes read them
    std::array<std::string, 7> BlackNames;    // Black's elephant reads differently
    std::array<std::string, 7> DescribeNames; // one name per kind for either side
    std::string Sideways, Forward, Backward;  // 平 进 退
    std::string Front, Rear;                  // 前 后
};

// Built once, on first use; shared read-only afterwards.
const NotationWords& Words();

} // namespace xq
