#pragma once
// Texts of the UCI protocol for xiangqi: moves in ICCS names (files a..i, ranks
// 0..9 from Red's side), or with ranks 1..10 as Fairy-Stockfish writes them,
// and the "position" command for a game in the computer's frame.
#include "game/game.h"

#include <optional>
#include <string>
#include <string_view>

namespace xq {

// "h2e2" (ranks 0..9) in an engine's notation.
std::string ToEngineMove(std::string_view iccs, bool ranksFromOne);
// An engine's move as "h2e2" (ranks 0..9); nothing when malformed.
std::optional<std::string> FromEngineMove(std::string_view move, bool ranksFromOne);

// "position fen START moves ..." for a game whose side to move has side code
// 0 in the top half (the computer's frame): the top side is written as Black,
// which the rules do not tell apart from Red once the game is under way. The
// start is found by taking the history back; squares are the game's own.
std::string UciPositionCommand(const Game& game, bool ranksFromOne);

} // namespace xq
