// xqtool think [--fen FEN | --board BOARDTEXT [--side red|black]] [--depth N] [--seconds S]
// [--book]
#include "commands.h"
#include "options.h"

#include "engine/computer_frame.h"
#include "engine/tick_clock.h"
#include "game/fen.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace xq::tool {

namespace {

std::optional<int> Number(const std::string& text, int lo, int hi) {
    try {
        std::size_t used = 0;
        const int n = std::stoi(text, &used);
        if (used != text.size() || n < lo || n > hi) return {};
        return n;
    } catch (...) {
        return {};
    }
}

// "openbook.dat" in the current directory, as the program reads it, else the
// one laid beside this tool by the build.
std::filesystem::path BookPath() {
    if (std::filesystem::exists(BookFileName)) return BookFileName;
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return BookFileName;
    return self.parent_path() / BookFileName;
}

} // namespace

int ThinkCommand(Args args) {
    auto position = TakePosition(args);
    if (!position) return Fail(position.Error());
    const std::string depthText = TakeOption(args, "--depth");
    const std::string secondsText = TakeOption(args, "--seconds");
    const bool useBook = TakeFlag(args, "--book");
    if (!args.empty())
        return Fail("usage: xqtool think [--fen FEN | --board TEXT [--side red|black]] [--depth N] "
                    "[--seconds S] [--book]");

    Engine engine;
    if (!depthText.empty()) {
        const auto depth = Number(depthText, 1, 30);
        if (!depth) return Fail("--depth takes 1..30");
        engine.Limits = {.TickBudget = 0, .DepthCap = *depth};
    }
    if (!secondsText.empty()) {
        const auto seconds = Number(secondsText, 1, 3000);
        if (!seconds) return Fail("--seconds takes 1..3000");
        engine.Limits.TickBudget = *seconds * 10;
        if (depthText.empty()) engine.Limits.DepthCap = DefaultDepthCap;
    }
    if (useBook) engine.Book = std::make_shared<const OpeningBook>(ReadOpeningBook(BookPath()));

    Game shown;
    static_cast<Position&>(shown) = position->Board;
    const i16 side = position->SideToMove;
    ComputerFrame frame = MakeComputerFrame(shown, side);

    ThinkTicks ticks{0};
    engine.Ticks = &ticks;
    const auto start = std::chrono::steady_clock::now();
    {
        std::optional<TickClock> clock;
        if (engine.Limits.TickBudget > 0) clock.emplace(ticks);
        engine.Think(*frame.View, useBook);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (engine.BestMove.From < 0) {
        std::printf("bestmove none\n");
        return 0;
    }
    const std::string move =
        MoveName(frame.ToShown(engine.BestMove.From), frame.ToShown(engine.BestMove.To));
    std::printf("bestmove %s score %d depth %d nodes %llu seconds %.3f\n", move.c_str(),
                engine.Report.Score, engine.Report.Depth,
                static_cast<unsigned long long>(engine.Report.Nodes), seconds);
    return 0;
}

} // namespace xq::tool
