#pragma once
// Moves written in the three notations record files use: Chinese
// ("炮二平五", "马８进７", "前车进一"), ICCS ("H2-E2", "h2e2") and WXF ("C2.5",
// "H8+7", "R+.3"). Written on a board with Red at the bottom; read leniently
// in any of the usual forms and checked against the rules.
#include "game/game.h"
#include "game/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace xq {

enum class Notation { Chinese, Iccs, Wxf };

// "chinese", "iccs", "wxf" (any case), also the [Format] values of PGN files.
std::optional<Notation> NotationNamed(std::string_view name);
std::string_view NotationName(Notation notation); // "Chinese", "ICCS", "WXF"

// The text (UTF-8) of from -> to on board, Red at the bottom. Chinese
// notation writes Red's numbers as Chinese numerals and Black's as
// full-width digits. Empty when from holds no piece or a square is off the
// board.
std::string WriteMove(const Position& board, int from, int to, Notation notation);

// A move of the board as the window shows it, either way up: Chinese as
// DescribeMove reads it (GBK, each side counting its own files); ICCS and WXF
// (ASCII) as written with Red at the bottom. The caller finds the kings first.
std::string ShownMove(const Position& board, int from, int to, Notation notation);

// Which notation a written move is in, from its form alone; nothing when it
// is none of them.
std::optional<Notation> NotationOfMove(std::string_view text);

// Reads a written move of side on game (Red at the bottom), in whichever
// notation its form shows. Fails, saying why, when the text is no move, no
// piece of side can make it, it names more than one move, or it breaks the
// rules. Trailing check marks and annotations ("+", "#", "!", "?") are
// ignored.
Result<BoardMove> ReadMove(Game& game, std::string_view text, i16 side);

} // namespace xq
