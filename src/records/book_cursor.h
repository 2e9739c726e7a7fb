#pragma once
// What comes next at a place of a book record: the end of a line, one move, or
// a branch point with the places of its choices. Kept apart from the tree
// reader so that the window's logic can use it beside the engine's names.
#include "game/types.h"

#include <array>
#include <string_view>

namespace xq {

// Up to 19 branch markers in a run, so up to 20 choices at a branch point.
inline constexpr int MaxBranchChoices = 20;

struct BranchChoices {
    i32 BranchCount = 0;
    // 1-based places of the first move of each choice, main continuation first.
    std::array<i32, MaxBranchChoices> BranchPositions{};
};

enum class CursorAt {
    End,           // "END.": the line is over
    Move,          // one move, at BranchPositions[0]
    BranchPoint,   // Choices moves, at BranchPositions[0 .. Choices)
    Fault,         // the record cannot be read on from here
    ChoiceAwaited, // a branch point whose choice is already on show
};

struct Examination {
    CursorAt What;
    int Choices; // 0 (end, fault, choice awaited), 1 (one move) or n >= 2
};

// What comes next at the 1-based cursor. A move fills BranchPositions[0]; a
// branch point fills the first n entries and BranchCount; every place given
// holds a whole move code. A faulty place (a variation marker inside a line,
// a record that ends without "END.", more than 19 markers in a run, a marker
// whose variation is missing or does not begin with a move, markers not
// followed by a move) leaves choices untouched.
Examination ExamineCursor(std::string_view record, i32 cursor, bool choicePending,
                          BranchChoices& choices);

} // namespace xq
