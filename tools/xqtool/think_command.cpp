// xqtool think [--fen FEN | --board BOARDTEXT [--side red|black]] [--depth N] [--seconds S]
// [--ms MS] [--book] [--level 1|2|3] [--engine COMMAND] [--threads N] [--hash MB]
#include "commands.h"
#include "options.h"

#include "engine/computer_frame.h"
#include "engine/pvs_search.h"
#include "engine/tick_clock.h"
#include "game/fen.h"
#include "uci_pipe.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace xq::tool {

namespace {

// The whole text must be the number: for "12x" only 2 of 3 characters are used, so it is refused.
// Text that is no number, or overflows int, throws and also gives an empty result. Both bounds are
// allowed values.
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

// The steady clock is not moved by changes to the system time, so the span cannot turn negative.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What the three levels share. Position is borrowed and must outlive the request. An empty Depth
// or Ms means the user set no such limit, and each level then picks its own. ThinkCommand fills
// the first five fields by position, so their order matters.
struct ThinkRequest {
    const ToolPosition* Position;
    std::optional<int> Depth;
    std::optional<int> Ms;
    bool UseBook;
    std::string EngineCommand;
    int Threads = 1; // of the second level
    int HashMb = 16; // the second level's table
};

// Searches with the first level, whose time is counted in ticks of 100 ms. With neither depth nor
// time given, the engine's own default limits stand.
int ThinkFirstLevel(const ThinkRequest& r) {
    Engine engine;
    // A tick budget of 0 means no time limit, and no clock is started for it below.
    if (r.Depth) engine.Limits = {.TickBudget = 0, .DepthCap = *r.Depth};
    if (r.Ms) {
        // Rounded up to whole ticks: 250 ms gives (250 + 99) / 100 = 3, and 1 ms gives 1, so a
        // given time never becomes the 0 that means no limit.
        engine.Limits.TickBudget = (*r.Ms + 99) / 100;
        if (!r.Depth) engine.Limits.DepthCap = DefaultDepthCap;
    }
    if (r.UseBook)
        engine.Book = std::make_shared<const OpeningBook>(ReadOpeningBook(ToolBookPath()));

    Game shown;
    static_cast<Position&>(shown) = r.Position->Board;
    // The engine searches the frame's view of the board, not the one the user gave, so its squares
    // must go back through ToShown before they are printed.
    ComputerFrame frame = MakeComputerFrame(shown, r.Position->SideToMove);

    ThinkTicks ticks{0};
    // The engine reads the same counter that the TickClock drives, which is how a running search
    // learns that its time is over.
    engine.Ticks = &ticks;
    const auto start = std::chrono::steady_clock::now();
    {
        // Without a budget the clock stays empty. The inner block ends the clock as soon as Think
        // returns, before the counter it refers to goes away.
        std::optional<TickClock> clock;
        if (engine.Limits.TickBudget > 0) clock.emplace(ticks);
        engine.Think(*frame.View, r.UseBook);
    }
    const double seconds = SecondsSince(start);
    // A negative square means the search found no move. That is an answer, not an error, so the
    // exit status is 0.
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

// Searches with the second level, whose limits are in milliseconds and which takes the thread
// count and table size from the request.
int ThinkSecondLevel(const ThinkRequest& r) {
    auto search = std::make_unique<PvsSearch>(TableBitsForMegabytes(r.HashMb));
    search->SetThreads(r.Threads);
    // A given time always counts; a depth alone lifts the time limit (0); with neither, the search
    // gets 3 seconds. So "--depth 8 --ms 500" keeps both limits, while "--depth 8" runs until
    // depth 8 is done.
    search->Limits.BudgetMs = r.Ms ? *r.Ms : r.Depth ? 0 : 3000;
    if (r.Depth) search->Limits.DepthCap = *r.Depth;
    if (r.UseBook)
        search->Book = std::make_shared<const OpeningBook>(ReadOpeningBook(ToolBookPath()));

    Game shown;
    static_cast<Position&>(shown) = r.Position->Board;
    ComputerFrame frame = MakeComputerFrame(shown, r.Position->SideToMove);
    // Timing starts here, so making the table and reading the book are not counted.
    const auto start = std::chrono::steady_clock::now();
    search->Think(*frame.View, r.UseBook);
    const double seconds = SecondsSince(start);
    if (search->BestMove.From < 0) {
        std::printf("bestmove none\n");
        return 0;
    }
    const std::string move =
        MoveName(frame.ToShown(search->BestMove.From), frame.ToShown(search->BestMove.To));
    std::printf("bestmove %s score %d depth %d nodes %llu seconds %.3f\n", move.c_str(),
                search->Report.Score, search->Report.Depth,
                static_cast<unsigned long long>(search->Report.Nodes), seconds);
    return 0;
}

// The external engine, driven over UCI.
int ThinkThirdLevel(const ThinkRequest& r) {
    using namespace std::chrono_literals;
    std::vector<std::string> command;
    std::istringstream words(r.EngineCommand);
    // The command is split at white space with no quoting, so "engine -x 1" becomes a program and
    // two arguments.
    for (std::string w; words >> w;) command.push_back(w);
    auto engine = UciPipe::Launch(command);
    // The handshake must succeed before anything else is sent, and it is not tried when the launch
    // failed.
    if (!engine || !engine->Handshake({}))
        return Fail("cannot start the engine: " + r.EngineCommand);
    const bool fromOne = engine->RanksFromOne();
    const int ms = r.Ms ? *r.Ms : 3000;
    engine->Send("position fen " + WriteFen(r.Position->Board, r.Position->SideToMove));
    // Only one limit is sent. A depth is used only when no time was given; with both, the time
    // wins and the depth is dropped.
    engine->Send(r.Depth && !r.Ms ? "go depth " + std::to_string(*r.Depth)
                                  : "go movetime " + std::to_string(ms));
    const auto start = std::chrono::steady_clock::now();
    // The engine gets its time plus 30 seconds of grace. With only a depth, ms is still 3000, so
    // the wait ends after 33 seconds.
    const auto deadline = start + std::chrono::milliseconds(ms) + 30s;
    // The engine's last word on depth and nodes before its move.
    std::string depth = "0", nodes = "0";
    for (;;) {
        // The time left is worked out anew for each line, so a steady stream of "info" lines
        // cannot push the deadline back.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Past the deadline the difference is negative, so it is raised to 0.
        const auto line = engine->ReadLine(std::max(left, std::chrono::milliseconds(0)));
        if (!line) return Fail("the engine gave no move");
        std::istringstream parts(*line);
        std::string word;
        parts >> word;
        if (word == "info") {
            // Words are scanned one by one, and a value is read only after a wanted key.
            // "seldepth" is a word of its own and is not taken for "depth". Later lines overwrite
            // earlier values.
            for (std::string key, value; parts >> key;) {
                if (key == "depth" && parts >> value) depth = value;
                if (key == "nodes" && parts >> value) nodes = value;
            }
            continue;
        }
        if (word != "bestmove") continue;
        std::string move;
        parts >> move;
        // The engine may count ranks from 1 where ICCS counts from 0, so the move is converted. An
        // answer that gives no move is printed as "none".
        const auto iccs = FromEngineMove(move, fromOne);
        std::printf("bestmove %s depth %s nodes %s seconds %.3f\n", iccs ? iccs->c_str() : "none",
                    depth.c_str(), nodes.c_str(), SecondsSince(start));
        return 0;
    }
}

} // namespace

// "openbook.dat" in the current directory, as the program reads it, else the
// one laid beside this tool by the build.
std::filesystem::path ToolBookPath() {
    // A book in the current directory wins and is returned as a relative path.
    if (std::filesystem::exists(BookFileName)) return BookFileName;
    std::error_code error;
    // On Linux this link names the running executable. The error_code form does not throw; where
    // the link cannot be read, the bare file name is returned.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return BookFileName;
    return self.parent_path() / BookFileName;
}

int ThinkCommand(Args args) {
    auto position = TakePosition(args);
    if (!position) return Fail(position.Error());
    const std::string depthText = TakeOption(args, "--depth");
    const std::string secondsText = TakeOption(args, "--seconds");
    const std::string msText = TakeOption(args, "--ms");
    const std::string levelText = TakeOption(args, "--level");
    std::string engineCommand = TakeOption(args, "--engine");
    const std::string threadsText = TakeOption(args, "--threads");
    const std::string hashText = TakeOption(args, "--hash");
    const bool useBook = TakeFlag(args, "--book");
    // Everything known has been removed, so any word left is a mistake.
    if (!args.empty())
        return Fail("usage: xqtool think [--fen FEN | --board TEXT [--side red|black]] [--depth N] "
                    "[--seconds S | --ms MS] [--book] [--level 1|2|3] [--engine COMMAND] "
                    "[--threads N] [--hash MB]");

    // The pointer refers to the value inside position, which lives until this function returns,
    // after the search is over. Threads and HashMb keep their defaults.
    ThinkRequest request{&*position, {}, {}, useBook, {}};
    if (!depthText.empty()) {
        request.Depth = Number(depthText, 1, 30);
        if (!request.Depth) return Fail("--depth takes 1..30");
    }
    if (!secondsText.empty()) {
        const auto seconds = Number(secondsText, 1, 3000);
        if (!seconds) return Fail("--seconds takes 1..3000");
        // The largest value, 3000 seconds, gives 3,000,000 ms, the same limit as --ms and well
        // within int.
        request.Ms = *seconds * 1000;
    }
    if (!msText.empty()) {
        // Read after --seconds, so --ms wins when both are given.
        request.Ms = Number(msText, 1, 3000000);
        if (!request.Ms) return Fail("--ms takes 1..3000000");
    }
    if (!threadsText.empty()) {
        const auto n = Number(threadsText, 1, PvsSearch::MaxThreads);
        if (!n) return Fail("--threads takes 1.." + std::to_string(PvsSearch::MaxThreads));
        request.Threads = *n;
    }
    if (!hashText.empty()) {
        const auto n = Number(hashText, 1, 1024);
        if (!n) return Fail("--hash takes 1..1024");
        request.HashMb = *n;
    }
    int level = 1;
    if (!levelText.empty()) {
        const auto n = Number(levelText, 1, 3);
        if (!n) return Fail("--level takes 1, 2 or 3");
        level = *n;
    }
    if (engineCommand.empty()) engineCommand = "/usr/games/fairy-stockfish";
    request.EngineCommand = engineCommand;
    // Options are checked whatever the level, but --threads and --hash reach only the second level
    // and --engine only the third, which makes no use of --book.
    if (level == 3) return ThinkThirdLevel(request);
    if (level == 2) return ThinkSecondLevel(request);
    return ThinkFirstLevel(request);
}

} // namespace xq::tool
