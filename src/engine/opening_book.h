#pragma once
// The opening book: lines of moves read from "openbook.dat", matched against
// the game under the four symmetries of the board.
#include "game/game.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace xq {

// A move as one number: from square * 100 + to square; 0 is no move.
using MoveNumber = int;

inline constexpr int BookLineLength = 50;
inline constexpr int BookRecordBytes = 2 * BookLineLength;
inline constexpr int BookCandidateLimit = 500;
inline constexpr std::string_view BookFileName = "openbook.dat";

// The computer's choice when it opens the game (moves of the top side).
inline constexpr std::array<MoveNumber, 4> FixedFirstMoves{120, 1922, 724, 2522};

// One line: the move number of each ply from the start, 0 once the line has ended.
using BookLine = std::array<i16, BookLineLength>;
using OpeningBook = std::vector<BookLine>;

// Pseudo-random numbers for the choice between candidates.
using BookRandom = std::function<std::uint32_t()>;
// Seeded with the current time in seconds at every draw.
std::uint32_t TimeSeededDraw();

// Reads every whole 100-byte record of the file; a missing or unreadable file
// gives an empty book, a short trailing record is ignored.
OpeningBook ReadOpeningBook(const std::filesystem::path& path = BookFileName);
void FreeOpeningBook(OpeningBook& book);

// Transform 0 identity, 1 mirror left to right, 2 mirror top to bottom,
// 3 turn by 180 degrees; each is its own inverse.
int TransformSquare(int transform, int square);
// -1 when the number does not name two squares.
MoveNumber TransformMove(int transform, MoveNumber move);

// The moves the book offers side code 0 after the game's moves so far, one
// entry per matching line, in book order; the fixed first moves at ply 0.
// Only legal moves of side code 0 are kept.
std::vector<MoveNumber> BookCandidates(Game& game, const OpeningBook& book);

// One candidate chosen with `random`, or -1 when the book has nothing.
MoveNumber BookMove(Game& game, const OpeningBook& book, const BookRandom& random = TimeSeededDraw);
// The same as two squares; no move (From -1) when the book has nothing.
BoardMove BookBoardMove(Game& game, const OpeningBook& book,
                        const BookRandom& random = TimeSeededDraw);

} // namespace xq
