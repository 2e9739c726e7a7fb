#pragma once
// The four-character move codes of the books ("P805", "m725", "QM18"):
// resolving a code against the board, its Chinese reading, and matching a
// move made on the board against the candidate codes of a book record.
#include "game/game.h"

#include <span>
#include <string>
#include <string_view>

namespace xq {

// Where a decoded move goes. The caller zeroes it before each decode; a field
// the decode cannot determine keeps the caller's value.
struct MoveSquares {
    i32 fromColumn = 0;
    i32 fromRow = 0;
    i32 toColumn = 0;
    i32 toRow = 0;

    int From() const { return SquareAt(fromRow, fromColumn); }
    int To() const { return SquareAt(toRow, toColumn); }
    BoardMove Move() const { return MoveBetween(From(), To()); }
};

// "一".."九" as GBK for 1..9; the empty text otherwise.
std::string ChineseNumeral(int n);

// Resolves the first four characters of code against the board of game (Red
// at the bottom, as in every book) and writes its Chinese reading (GBK) into
// moveText. Asks the referee, which only touches the engine's scratch state.
// Returns true when both squares were determined; fields that could not be
// are left as they were, and nothing outside the board or the code is read.
bool DecodeMove(Game& game, std::string_view code, MoveSquares& squares, std::string& moveText);

// positions holds 1-based places in record, each the start of a candidate
// code. When the first count of them include a code that decodes to exactly
// from -> to, sets cursor past that code and returns true; otherwise leaves
// cursor alone and returns false.
bool FindBookMove(Game& game, int from, int to, std::string_view record, i32& cursor, int count,
                  std::span<const i32> positions);

} // namespace xq
