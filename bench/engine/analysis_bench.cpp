// The built-in analyser as the review window and the hint use it: for every
// position of a FEN file, an analysis of so many lines for so long, and the
// depth, nodes and nodes per second of its final update.
// usage: bench_analysis [--ms MS] [--lines N] [--threads T] [--every K] [FENFILE]
//        (default 1000 ms, 1 line, 1 thread, every position of bench/engine/positions.fen)
#include "engine/built_in_analyser.h"
#include "game/fen.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>

namespace {

// Stands in for the UI thread: posted tasks run here, in order.
class Inbox {
  public:
    xq::Poster Post() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(M);
            Tasks.push_back(std::move(task));
            Ready.notify_one();
        };
    }
    void RunUntil(const bool& done) {
        while (!done) {
            std::function<void()> task;
            {
                std::unique_lock lock(M);
                Ready.wait(lock, [&] { return !Tasks.empty(); });
                task = std::move(Tasks.front());
                Tasks.pop_front();
            }
            task();
        }
    }

  private:
    std::mutex M;
    std::condition_variable Ready;
    std::deque<std::function<void()>> Tasks;
};

} // namespace

int main(int argc, char** argv) {
    using namespace xq;
    int ms = 1000, lines = 1, threads = 1, every = 1;
    std::string file = QARVEL_BENCH_POSITIONS;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--ms" && i + 1 < argc)
            ms = std::stoi(argv[++i]);
        else if (arg == "--lines" && i + 1 < argc)
            lines = std::stoi(argv[++i]);
        else if (arg == "--threads" && i + 1 < argc)
            threads = std::stoi(argv[++i]);
        else if (arg == "--every" && i + 1 < argc)
            every = std::max(1, std::stoi(argv[++i]));
        else
            file = arg;
    }
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "bench_analysis: cannot read %s\n", file.c_str());
        return 2;
    }
    Inbox inbox;
    BuiltInAnalyser analyser(inbox.Post(), threads);
    std::printf("%3s %5s %10s %10s %7s  %s\n", "#", "depth", "nodes", "nodes/s", "ms", "lines");
    int n = 0, counted = 0;
    long long depths = 0, rate = 0;
    for (std::string fen; std::getline(in, fen);) {
        if (fen.empty() || fen[0] == '#' || n++ % every != 0) continue;
        auto parsed = ParseFen(fen);
        if (!parsed) {
            std::fprintf(stderr, "bench_analysis: %s: %s\n", fen.c_str(), parsed.Error().c_str());
            return 2;
        }
        Game game;
        static_cast<Position&>(game) = parsed->Board;
        AnalysisUpdate last;
        bool done = false;
        analyser.Analyse(game, parsed->SideToMove, lines, ms, [&](const AnalysisUpdate& u) {
            last = u;
            done = u.Final;
        });
        inbox.RunUntil(done);
        std::string said;
        for (const AnalysisLine& l : last.Lines) {
            said += " " +
                    (l.Line.empty() ? std::string("-") : MoveName(l.Line[0].From, l.Line[0].To)) +
                    "(" + (l.MateIn ? "M" + std::to_string(l.MateIn) : std::to_string(l.ScoreRed)) +
                    ")";
        }
        const int depth = last.Lines.empty() ? 0 : last.Lines[0].Depth;
        std::printf("%3d %5d %10llu %10d %7d %s\n", n, depth,
                    static_cast<unsigned long long>(last.Nodes), last.NodesPerSecond,
                    last.ElapsedMs, said.c_str());
        std::fflush(stdout);
        ++counted;
        depths += depth;
        rate += last.NodesPerSecond;
    }
    if (counted > 0)
        std::printf("all %5.1f %10s %10lld\n", static_cast<double>(depths) / counted, "",
                    rate / counted);
    return 0;
}
