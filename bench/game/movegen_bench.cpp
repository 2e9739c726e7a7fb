// Micro-benchmarks of the move generator on a quiet opening and a busy middle game.
#include "game/fen.h"
#include "game/game.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The parse result is used unchecked, so the text must be a valid position. Assigning the Position
// part leaves the two side fields to be set by hand, and they must be opposite.
std::unique_ptr<xq::Game> GameFrom(std::string_view fen) {
    auto game = std::make_unique<xq::Game>();
    auto parsed = xq::ParseFen(fen);
    static_cast<xq::Position&>(*game) = parsed->Board;
    game->SideToMove = parsed->SideToMove;
    game->SideJustMoved = static_cast<xq::i16>(1 - parsed->SideToMove);
    return game;
}

constexpr std::string_view Middle =
    "r1ba1a3/4kn3/2n1b4/pNp1p1p1p/4c4/6P2/P1P2R2P/1CcC5/9/2BAKAB2 w";

void BM_GenerateMoves(benchmark::State& state, std::string_view fen) {
    auto game = GameFrom(fen);
    for (auto _ : state) {
        // The position never changes, so each pass does the same work; handing the list's end to
        // DoNotOptimize keeps that work from being optimised away.
        game->GenerateMoves();
        benchmark::DoNotOptimize(game->MovesEnd());
    }
}
BENCHMARK_CAPTURE(BM_GenerateMoves, start, xq::StartFen);
BENCHMARK_CAPTURE(BM_GenerateMoves, middle, Middle);

void BM_GenerateCaptures(benchmark::State& state) {
    auto game = GameFrom(Middle);
    for (auto _ : state) {
        game->GenerateCaptures();
        benchmark::DoNotOptimize(game->MovesEnd());
    }
}
BENCHMARK(BM_GenerateCaptures);

void BM_MakeUnmake(benchmark::State& state) {
    auto game = GameFrom(Middle);
    // The list is made once, outside the timed loop. It stays valid because each move is taken
    // back before the next, and the index wraps round from end to begin.
    game->GenerateMoves();
    const int begin = game->MovesBegin();
    const int end = game->MovesEnd();
    int i = begin;
    for (auto _ : state) {
        const auto m = game->MoveList[i];
        game->MakeMove(m.From, m.To);
        game->UnmakeMove();
        if (++i == end) i = begin;
    }
}
BENCHMARK(BM_MakeUnmake);

void BM_KingAttacked(benchmark::State& state) {
    auto game = GameFrom(Middle);
    for (auto _ : state) {
        // One iteration tests both kings, so the reported time covers two calls.
        benchmark::DoNotOptimize(game->KingAttacked(0));
        benchmark::DoNotOptimize(game->KingAttacked(1));
    }
}
BENCHMARK(BM_KingAttacked);

} // namespace
