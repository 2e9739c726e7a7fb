// xqtool perft [--fen FEN | --board BOARDTEXT [--side red|black]] [--divide] DEPTH
#include "commands.h"
#include "options.h"

#include "game/fen.h"
#include "game/perft.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace xq::tool {

// TakePosition and TakeFlag remove their options first, so exactly one word, DEPTH, may remain.
int PerftCommand(Args args) {
    auto position = TakePosition(args);
    if (!position) return Fail(position.Error());
    const bool divide = TakeFlag(args, "--divide");
    if (args.size() != 1)
        return Fail(
            "usage: xqtool perft [--fen FEN | --board TEXT [--side red|black]] [--divide] DEPTH");
    int depth = 0;
    try {
        depth = std::stoi(args[0]);
    } catch (...) {
        // std::stoi throws both for text without a leading number and for one too large for int,
        // so both end here.
        return Fail("DEPTH must be a number");
    }
    if (depth < 1 || depth > 8) return Fail("DEPTH must be 1..8");

    auto game = std::make_unique<Game>();
    static_cast<Position&>(*game) = position->Board;
    game->SideToMove = position->SideToMove;
    // The two side fields must name opposite sides. With sides numbered 0 and 1, 1 - side gives
    // the opponent.
    game->SideJustMoved = static_cast<i16>(1 - position->SideToMove);

    const auto start = std::chrono::steady_clock::now();
    std::uint64_t nodes = 0;
    // Each root move is printed with its own count, and the counts add up to the total for the
    // depth. Printing these lines falls inside the measured time.
    if (divide) {
        for (const auto& [move, count] : PerftDivide(*game, depth)) {
            std::printf("%s %llu\n", MoveName(move.From, move.To).c_str(),
                        static_cast<unsigned long long>(count));
            nodes += count;
        }
    } else {
        nodes = Perft(*game, depth);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("perft %d nodes %llu seconds %.3f\n", depth, static_cast<unsigned long long>(nodes),
                seconds);
    return 0;
}

} // namespace xq::tool
