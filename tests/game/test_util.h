#pragma once
// Small helpers for building games in tests.
#include "game/fen.h"
#include "game/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace xq::testing {

inline std::unique_ptr<Game> GameFromFen(std::string_view fen) {
    auto parsed = ParseFenLayout(fen);
    EXPECT_TRUE(parsed.Ok()) << parsed.Error();
    auto game = std::make_unique<Game>();
    if (!parsed) return game;
    static_cast<Position&>(*game) = parsed->Board;
    game->SideToMove = parsed->SideToMove;
    game->SideJustMoved = static_cast<i16>(1 - parsed->SideToMove);
    return game;
}

inline std::vector<std::pair<int, int>> Moves(Game& game) {
    game.Ply = 0;
    game.GenerateMoves();
    std::vector<std::pair<int, int>> out;
    for (int i = game.MovesBegin(); i < game.MovesEnd(); ++i)
        out.emplace_back(game.MoveList[i].From, game.MoveList[i].To);
    return out;
}

inline std::set<int> DestinationsFrom(Game& game, int from) {
    std::set<int> out;
    for (auto [f, t] : Moves(game))
        if (f == from) out.insert(t);
    return out;
}

inline bool HasMove(Game& game, int from, int to) {
    auto moves = Moves(game);
    return std::find(moves.begin(), moves.end(), std::pair{from, to}) != moves.end();
}

} // namespace xq::testing
