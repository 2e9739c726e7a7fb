#pragma once
// Which rules judge repetitions and long games. The program's own rule
// refuses a side the fourth shuttle while the opponent shuttles too; the
// Asian rules let every legal move be played and then rule the repeated
// cycle (a perpetual check or chase loses, other repetitions are drawn), a
// game without a capture for 60 moves and a board where nobody can mate.
#include <cstdint>
#include <optional>
#include <string_view>

namespace xq {

enum class RuleSet : std::uint8_t { Program, Asian };

// "program" and "asian": the names of tools, options and the settings file.
constexpr std::string_view RuleSetName(RuleSet rules) {
    return rules == RuleSet::Asian ? "asian" : "program";
}
constexpr std::optional<RuleSet> ParseRuleSet(std::string_view name) {
    if (name == "program") return RuleSet::Program;
    if (name == "asian") return RuleSet::Asian;
    return std::nullopt;
}

} // namespace xq
