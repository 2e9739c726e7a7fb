#pragma once
// Book records: a 90-character position, then four-character tokens: move
// codes, "Tnnn" branch markers standing before the move they offer an
// alternative to, "Vnnn" starting the alternative line nnn, and "END.".
// Every line, the main one and each variation, runs to its own "END.".
#include "game/game.h"
#include "game/result.h"
#include "records/book_cursor.h"
#include "records/move_code.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace xq {

// The whole tree of a record, moves decoded on the way, for tools and tests.
struct BookMove : BoardMove {
    i32 Position = 0; // 1-based place of the code in the record
    std::string Code;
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
