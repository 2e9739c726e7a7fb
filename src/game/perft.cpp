#include "game/perft.h"

namespace xq {

std::uint64_t Perft(Game& game, int depth) {
    if (depth <= 0) return 1;
    game.GenerateMoves();
    const int begin = game.MovesBegin();
    const int end = game.MovesEnd();
    if (depth == 1) return static_cast<std::uint64_t>(end - begin);
    std::uint64_t total = 0;
    for (int i = begin; i < end; ++i) {
        const GeneratedMove m = game.MoveList[i];
        game.MakeMove(m.From, m.To);
        total += Perft(game, depth - 1);
        game.UnmakeMove();
    }
    return total;
}

std::vector<std::pair<GeneratedMove, std::uint64_t>> PerftDivide(Game& game, int depth) {
    std::vector<std::pair<GeneratedMove, std::uint64_t>> out;
    if (depth <= 0) return out;
    game.GenerateMoves();
    for (int i = game.MovesBegin(); i < game.MovesEnd(); ++i) {
        const GeneratedMove m = game.MoveList[i];
        game.MakeMove(m.From, m.To);
        out.emplace_back(m, Perft(game, depth - 1));
        game.UnmakeMove();
    }
    return out;
}

} // namespace xq
