#pragma once
// FEN, the position format of other xiangqi programs, and ICCS square names.
// Both describe the board with Red at the bottom.
#include "game/position.h"
#include "game/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace xq {

struct FenPosition {
    Position Board; // Red at the bottom, kings found, pieces counted
    i16 SideToMove = Red;
};

inline constexpr std::string_view StartFen =
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";

// Fails, saying why, on malformed text, a king missing or outside its palace,
// and on positions no game can reach: more pieces of a kind than a side
// starts with, a piece where its kind never stands (a pawn behind its start
// rank, an advisor outside its palace, an elephant off its seven points), the
// kings facing each other, or the side not to move in check.
Result<FenPosition> ParseFen(std::string_view fen);
// The board of a FEN without the question whether a game can reach it: for
// laying positions on purpose, such as the move generator's tests.
Result<FenPosition> ParseFenLayout(std::string_view fen);
// Why a board (Red at the bottom) is not one a game can reach: more pieces of
// a kind than a side starts with, or a piece on a square its kind never
// stands on (the set-up editor's limits). Nothing when it is fine.
std::optional<std::string> UnreachableReason(const Position& board);

// The board must have Red at the bottom.
std::string WriteFen(const Position& board, i16 sideToMove);

// "h2" style names: files a..i from Red's left, ranks 0..9 from Red's side.
std::string SquareName(int square);
int ParseSquareName(std::string_view name); // -1 when malformed
std::string MoveName(int from, int to);     // "h2e2"

} // namespace xq
