#pragma once
// Texts of the UCI protocol for xiangqi: moves in ICCS names (files a..i, ranks
// 0..9 from Red's side), or with ranks 1..10 as Fairy-Stockfish writes them,
// and the "position" command for a game in the computer's frame.
#include "game/game.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

namespace xq {

// What an engine's "info" line says about one line of its search.
struct UciInfo {
    int Depth = 0;
    int MultiPv = 1;
    // The score for the side to move: centipawns, or moves to mate (> 0 it
    // mates, < 0 it is mated; 0 no mate).
    int ScoreCp = 0;
    int MateIn = 0;
    std::uint64_t Nodes = 0;
    int NodesPerSecond = 0;
    int TimeMs = 0;
    std::vector<std::string> Pv; // moves as "h2e2" (ranks 0..9)
};

// Reads an "info" line that gives a line of the search: a depth, an exact
// score and a principal variation. Nothing for other lines, bounds
// ("lowerbound", "upperbound") and malformed ones; the variation ends at the
// first move that cannot be read, and keeps at most MaxInfoMoves moves.
inline constexpr std::size_t MaxInfoMoves = 64;
std::optional<UciInfo> ParseInfoLine(std::string_view line, bool ranksFromOne);

} // namespace xq
