// Search speed: for every position of a FEN file, the side to move thinks as
// the computer does (with the tick clock), and the depth reached, the nodes and
// the nodes per second are printed as a table.
// usage: bench_engine [--seconds S] [FENFILE]   (default 3 s, bench/engine/positions.fen)
#include "engine/computer_frame.h"
#include "engine/tick_clock.h"
#include "game/fen.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// Reads the whole file first, then searches each position with a new Engine and tick counter, so
// no engine state carries over from one row to the next. A position that does not parse ends the
// run with status 2, after the rows already printed.
int main(int argc, char** argv) {
    using namespace xq;
    int seconds = 3;
    std::string file = QARVEL_BENCH_POSITIONS;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::stoi(argv[++i]);
        else
            file = arg;
    }
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "bench_engine: cannot read %s\n", file.c_str());
        return 2;
    }
    std::vector<std::string> fens;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') fens.push_back(line);

    std::printf("%3s %-5s %5s %10s %10s %8s %6s %7s\n", "#", "side", "depth", "nodes", "nodes/s",
                "move", "score", "seconds");
    std::uint64_t totalNodes = 0;
    double totalSeconds = 0;
    int totalDepth = 0;
    int n = 0;
    for (const std::string& fen : fens) {
        auto parsed = ParseFen(fen);
        if (!parsed) {
            std::fprintf(stderr, "bench_engine: %s: %s\n", fen.c_str(), parsed.Error().c_str());
            return 2;
        }
        Game shown;
        static_cast<Position&>(shown) = parsed->Board;
        // The search works on the frame's own view of the board, so its squares must go through
        // ToShown before they are named.
        ComputerFrame frame = MakeComputerFrame(shown, parsed->SideToMove);
        ThinkTicks ticks{0};
        // The budget is counted in ticks, ten to a second: 3 seconds give 30.
        Engine engine(SearchLimits{.TickBudget = seconds * 10, .DepthCap = DefaultDepthCap});
        engine.Ticks = &ticks;
        const auto start = std::chrono::steady_clock::now();
        {
            // Think occupies this thread, so the ticks must be advanced from elsewhere while it
            // runs. The block ends the clock's life before the elapsed time is taken.
            TickClock clock(ticks);
            engine.Think(*frame.View, false);
        }
        const double used =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string move =
            engine.BestMove.From < 0
                ? "none"
                : MoveName(frame.ToShown(engine.BestMove.From), frame.ToShown(engine.BestMove.To));
        ++n;
        std::printf("%3d %-5s %5d %10llu %10.0f %8s %6d %7.2f\n", n,
                    parsed->SideToMove == Red ? "red" : "black", engine.Report.Depth,
                    static_cast<unsigned long long>(engine.Report.Nodes),
                    static_cast<double>(engine.Report.Nodes) / used, move.c_str(),
                    engine.Report.Score, used);
        std::fflush(stdout);
        totalNodes += engine.Report.Nodes;
        totalSeconds += used;
        totalDepth += engine.Report.Depth;
    }
    // The overall speed is total nodes over total time, not the mean of the rows. A million nodes
    // in 1 s and another million in 3 s give 500000 a second, where the mean of the two rates
    // would be 666667.
    if (n > 0)
        std::printf("all %-5s %5.1f %10llu %10.0f\n", "", static_cast<double>(totalDepth) / n,
                    static_cast<unsigned long long>(totalNodes),
                    static_cast<double>(totalNodes) / totalSeconds);
    return 0;
}
