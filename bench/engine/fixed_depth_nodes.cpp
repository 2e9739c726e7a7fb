// Nodes of "中级"'s search at a fixed depth, one thread, for every position of
// a FEN file: the same build gives the same figures, so two builds side by
// side show whether a change moved the search (multipv_nodes.sh).
// usage: bench_fixed_depth [--depth D] [FENFILE]   (default depth 7, bench/engine/positions.fen)
#include "engine/computer_frame.h"
#include "engine/pvs_search.h"
#include "game/fen.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    using namespace xq;
    int depth = 7;
    std::string file = QARVEL_BENCH_POSITIONS;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--depth" && i + 1 < argc)
            depth = std::stoi(argv[++i]);
        else
            file = arg;
    }
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "bench_fixed_depth: cannot read %s\n", file.c_str());
        return 2;
    }
    std::uint64_t total = 0;
    int n = 0;
    for (std::string fen; std::getline(in, fen);) {
        if (fen.empty() || fen[0] == '#') continue;
        auto parsed = ParseFen(fen);
        if (!parsed) {
            std::fprintf(stderr, "bench_fixed_depth: %s: %s\n", fen.c_str(),
                         parsed.Error().c_str());
            return 2;
        }
        Game shown;
        static_cast<Position&>(shown) = parsed->Board;
        ComputerFrame frame = MakeComputerFrame(shown, parsed->SideToMove);
        // A fresh search each time: nothing carries over from the position before.
        PvsSearch search(20);
        search.Limits = {.BudgetMs = 0, .DepthCap = depth, .NodeCap = 0};
        search.Think(*frame.View, false);
        const std::string move =
            search.BestMove.From < 0
                ? "none"
                : MoveName(frame.ToShown(search.BestMove.From), frame.ToShown(search.BestMove.To));
        std::printf("%3d %12llu %6s %6d\n", ++n,
                    static_cast<unsigned long long>(search.Report.Nodes), move.c_str(),
                    search.Report.Score);
        total += search.Report.Nodes;
    }
    std::printf("all %12llu\n", static_cast<unsigned long long>(total));
    return 0;
}
