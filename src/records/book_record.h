#pragma once
// Book records: a 90-character position, then four-character tokens: move
// codes, "Tnnn" branch markers standing before the move they offer an
// alternative to, "Vnnn" starting the alternative line nnn, and "END.".
// Every line, the main one and each variation, runs to its own "END.".
#include "game/game.h"
#include "game/result.h"
#include "records/move_code.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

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

// The whole tree of a record, moves decoded on the way, for tools and tests.
struct BookMove {
    i32 Position = 0; // 1-based place of the code in the record
    std::string Code;
    int From = 0;
    int To = 0;
    i16 Side = Red;
    std::string Text; // Chinese reading, GBK
};

struct BookLine;
struct BookNode {
    BookMove Move;
    std::vector<BookLine> Alternatives; // lines that replace Move
};
struct BookLine {
    std::vector<BookNode> Nodes;
    bool Ended = false; // reached "END."; otherwise Fault says why not
    std::string Fault;
};

struct BookTree {
    Position Start;
    BookLine Main;
};

Result<BookTree> ReadBookTree(std::string_view record);

// The side of a move code: upper-case letters (after a front/rear marker, the
// piece letter) are Red's.
i16 CodeSide(std::string_view code);

} // namespace xq
