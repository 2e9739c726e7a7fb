#pragma once
// Counting the leaves of the legal-move tree: the standard check of a move
// generator against other programs.
#include "game/game.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace xq {

// Leaves of the tree of depth `depth` below the game's position, SideToMove to move.
std::uint64_t Perft(Game& game, int depth);

// The same, split by root move, in generation order.
std::vector<std::pair<GeneratedMove, std::uint64_t>> PerftDivide(Game& game, int depth);

} // namespace xq
