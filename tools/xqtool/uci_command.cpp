// xqtool uci: the program's own engine speaking UCI on standard input and
// output, xiangqi FEN and ICCS moves (ranks 0..9 from Red's side), so that
// match tools and other programs can use it. The option "Level" chooses the
// first level (1) or the stronger search (2); "Rules" the repetition rule of
// the engine's own choice (the program's own or the Asian rules); "Threads"
// and "Hash" the stronger search's threads (as many as the machine has cores
// unless told) and table size in megabytes; "MultiPV" how many lines the
// stronger search reports (the best, then the best of the other moves). The
// interface is the arbiter: every move of "position" that obeys the movement
// rules is applied, whatever the repetition rule says. The end of input stops
// a running search and ends the session, as "quit" does.
#include "commands.h"
#include "options.h"

#include "engine/computer_frame.h"
#include "engine/pvs_search.h"
#include "engine/tick_clock.h"
#include "game/fen.h"
#include "game/rules.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace xq::tool {

namespace {

constexpr int DefaultHashMb = 16;
constexpr int MaxHashMb = 1024;
constexpr int MaxMultiPv = 3;

int DefaultThreads() {
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                      PvsSearch::MaxThreads);
}

// A whole decimal number in lo..hi.
std::optional<int> SpinValue(const std::string& text, int lo, int hi) {
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int n = std::stoi(text);
    if (n < lo || n > hi) return std::nullopt;
    return n;
}

struct GoRequest {
    int BudgetMs = 0; // 0: until "stop" (capped for the first level)
    int Depth = 0;
    std::uint64_t Nodes = 0;
    // "go infinite": the move is named only after "stop", even when the search ends first.
    bool Infinite = false;
};

// "info" lines of one iteration of the stronger search, one a line of it.
std::vector<std::string> InfoLines(const PvsReport& r, const ComputerFrame& frame) {
    std::vector<std::string> out;
    const std::uint64_t nps = r.Nodes * 1000 / static_cast<std::uint64_t>(std::max(1, r.ElapsedMs));
    int rank = 0;
    for (const PvsLine& line : r.Lines) {
        const int mate = MateMoves(line.Score);
        std::string text =
            "info depth " + std::to_string(r.Depth) + " multipv " + std::to_string(++rank) +
            " score " +
            (mate != 0 ? "mate " + std::to_string(mate) : "cp " + std::to_string(line.Score)) +
            " nodes " + std::to_string(r.Nodes) + " nps " + std::to_string(nps) + " time " +
            std::to_string(r.ElapsedMs) + " pv";
        for (const BoardMove& m : line.Moves)
            text += " " + MoveName(frame.ToShown(m.From), frame.ToShown(m.To));
        out.push_back(std::move(text));
    }
    return out;
}

class UciSession {
  public:
    UciSession() : Strong(std::make_unique<PvsSearch>(TableBitsForMegabytes(DefaultHashMb))) {
        Strong->SetThreads(DefaultThreads());
        SetPosition("startpos");
    }
    ~UciSession() { Halt(); }

    // One line of input; false after "quit".
    bool Handle(const std::string& line);
    // Lets a running search end by itself.
    void Finish() {
        if (Worker.joinable()) Worker.join();
    }
    // Stops a running search; it still names its move.
    void Stop() { Halt(); }

  private:
    void Say(const std::string& text) {
        std::lock_guard lock(OutLock);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    void Halt() {
        StopFlag.store(true);
        // The first level hears only its clock: run the clock out.
        LevelOneTicks.store(LevelOneTickCap);
        Finish();
    }
    bool SetPosition(const std::string& rest);
    void Go(const std::string& rest);
    void Search(GoRequest request);

    int Level = 2;
    int Lines = 1;
    RuleSet Rules = RuleSet::Program;
    std::unique_ptr<PvsSearch> Strong;
    std::unique_ptr<Game> Current = std::make_unique<Game>();
    i16 SideToMove = Red;
    // Why the last "position" left nothing to search; empty when it was applied whole.
    std::string Unusable;
    std::atomic<bool> StopFlag{false};
    // The first level's clock in ticks of 100 ms; its budget stays below the
    // cap so that running the clock out stops it (after its first iteration).
    static constexpr int LevelOneTickCap = 30000;
    ThinkTicks LevelOneTicks{0};
    std::thread Worker;
    std::mutex OutLock;
};

bool UciSession::SetPosition(const std::string& rest) {
    // Until this position is laid, there is none: a search would answer for
    // the position before it, maybe for the other side.
    Unusable = "no position";
    std::istringstream in(rest);
    std::string word, fen;
    in >> word;
    if (word == "startpos") {
        fen = std::string(StartFen);
        in >> word;
    } else if (word == "fen") {
        while (in >> word && word != "moves") fen += (fen.empty() ? "" : " ") + word;
    } else {
        Say("info string position needs startpos or fen");
        return false;
    }
    auto parsed = ReadFen(fen);
    if (!parsed) {
        Say("info string " + parsed.Error());
        return false;
    }
    auto game = std::make_unique<Game>();
    static_cast<Position&>(*game) = parsed->Board;
    game->Rules = Rules;
    i16 side = parsed->SideToMove;
    if (word == "moves") {
        while (in >> word) {
            if (game->PlyCount >= HistorySize) {
                Say("info string the history is full at " + std::to_string(HistorySize) +
                    " plies; the moves from " + word + " on are ignored");
                return false;
            }
            const int from = word.size() == 4 ? ParseSquareName(word.substr(0, 2)) : -1;
            const int to = word.size() == 4 ? ParseSquareName(word.substr(2, 2)) : -1;
            // The repetition rule binds only the engine's own choice.
            const MoveRefusal why =
                from < 0 || to < 0 ? MoveRefusal::NotAMove : game->RefusalOf(from, to, side);
            if ((why != MoveRefusal::None && why != MoveRefusal::Repetition) ||
                !game->PushHistory(from, to, -1)) {
                Say("info string illegal move " + word + "; no position to search");
                return false;
            }
            game->MovePiece(from, to);
            side = static_cast<i16>(1 - side);
        }
    }
    Current = std::move(game);
    SideToMove = side;
    Unusable.clear();
    return true;
}

void UciSession::Go(const std::string& rest) {
    Halt();
    StopFlag.store(false);
    if (!Unusable.empty()) {
        Say("info string " + Unusable + "; no move");
        Say("bestmove 0000");
        return;
    }
    std::istringstream in(rest);
    GoRequest request;
    long long ownTime = -1, ownIncrement = 0, movesToGo = 0;
    std::string word;
    auto number = [&in]() -> long long {
        long long n = 0;
        if (!(in >> n)) return 0;
        return std::clamp<long long>(n, 0, 1'000'000'000);
    };
    while (in >> word) {
        if (word == "movetime")
            request.BudgetMs = static_cast<int>(std::max<long long>(1, number()));
        else if (word == "depth")
            request.Depth = static_cast<int>(std::min<long long>(number(), 60));
        else if (word == "nodes")
            request.Nodes = static_cast<std::uint64_t>(number());
        else if ((word == "wtime" && SideToMove == Red) || (word == "btime" && SideToMove == Black))
            ownTime = number();
        else if ((word == "winc" && SideToMove == Red) || (word == "binc" && SideToMove == Black))
            ownIncrement = number();
        else if (word == "movestogo")
            movesToGo = number();
        else if (word == "infinite")
            request.Infinite = true;
        else if (word == "wtime" || word == "btime" || word == "winc" || word == "binc")
            number();
    }
    if (ownTime >= 0 && request.BudgetMs == 0) {
        const long long share =
            ownTime / (movesToGo > 0 ? movesToGo + 1 : 25) + ownIncrement * 3 / 4;
        request.BudgetMs =
            static_cast<int>(std::clamp<long long>(share, 1, std::max<long long>(1, ownTime / 2)));
    }
    LevelOneTicks.store(0);
    Worker = std::thread([this, request] { Search(request); });
}

void UciSession::Search(GoRequest request) {
    ComputerFrame frame = MakeComputerFrame(*Current, SideToMove);
    BoardMove best;
    if (Level == 1) {
        // The first level counts time in ticks of 100 ms and cannot be cut short.
        Engine engine;
        const long long budget =
            request.BudgetMs > 0 ? (request.BudgetMs + 99LL) / 100 : DefaultTickBudget;
        engine.Limits.TickBudget =
            static_cast<int>(std::min<long long>(budget, LevelOneTickCap - 1));
        if (request.Depth > 0) engine.Limits.DepthCap = request.Depth;
        // A search to a depth has no time limit, short of "stop".
        if (request.Depth > 0 && request.BudgetMs == 0)
            engine.Limits.TickBudget = LevelOneTickCap - 1;
        engine.Ticks = &LevelOneTicks;
        {
            const TickClock clock(LevelOneTicks);
            engine.Think(*frame.View, false);
        }
        best = engine.BestMove;
        Say("info depth " + std::to_string(engine.Report.Depth) + " score cp " +
            std::to_string(engine.Report.Score) + " nodes " + std::to_string(engine.Report.Nodes));
    } else {
        PvsSearch& s = *Strong;
        s.Limits = {};
        s.Limits.BudgetMs = request.BudgetMs;
        if (request.Depth > 0) s.Limits.DepthCap = request.Depth;
        s.Limits.NodeCap = request.Nodes;
        s.StopRequest = &StopFlag;
        s.MultiPv = Lines;
        s.OnIteration = [this, &frame](const PvsReport& r) {
            for (const std::string& line : InfoLines(r, frame)) Say(line);
        };
        s.Think(*frame.View, false);
        s.OnIteration = nullptr;
        best = s.BestMove;
    }
    // An infinite search that ended by itself (a mate seen, the deepest
    // iteration done) keeps its move until "stop".
    while (request.Infinite && !StopFlag.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Say(best.From < 0 ? "bestmove (none)"
                      : "bestmove " + MoveName(frame.ToShown(best.From), frame.ToShown(best.To)));
}

bool UciSession::Handle(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::string rest;
    std::getline(in, rest);
    if (command == "uci") {
        Say("id name Qarvel");
        Say("id author the Qarvel developers");
        Say("option name Level type spin default 2 min 1 max 2");
        Say("option name Rules type combo default program var program var asian");
        Say("option name Threads type spin default " + std::to_string(DefaultThreads()) +
            " min 1 max " + std::to_string(PvsSearch::MaxThreads));
        Say("option name Hash type spin default " + std::to_string(DefaultHashMb) + " min 1 max " +
            std::to_string(MaxHashMb));
        Say("option name MultiPV type spin default 1 min 1 max " + std::to_string(MaxMultiPv));
        Say("uciok");
    } else if (command == "isready") {
        Say("readyok");
    } else if (command == "setoption") {
        std::istringstream words(rest);
        std::string w, name, value;
        bool inValue = false;
        while (words >> w) {
            if (w == "name") continue;
            if (w == "value") {
                inValue = true;
                continue;
            }
            (inValue ? value : name) += w;
        }
        if (name == "Level" && (value == "1" || value == "2")) {
            Finish();
            Level = value[0] - '0';
        } else if (const auto rules = name == "Rules" ? ParseRuleSet(value) : std::nullopt) {
            Finish();
            Rules = *rules;
            Current->Rules = Rules;
        } else if (const auto threads = name == "Threads"
                                            ? SpinValue(value, 1, PvsSearch::MaxThreads)
                                            : std::nullopt) {
            Finish();
            Strong->SetThreads(*threads);
        } else if (const auto hash =
                       name == "Hash" ? SpinValue(value, 1, MaxHashMb) : std::nullopt) {
            Finish();
            Strong->SetHashMegabytes(*hash);
        } else if (const auto lines =
                       name == "MultiPV" ? SpinValue(value, 1, MaxMultiPv) : std::nullopt) {
            Finish();
            Lines = *lines;
        } else {
            Say("info string unknown option or value: " + name);
        }
    } else if (command == "ucinewgame") {
        Halt();
        Strong->ClearTable();
    } else if (command == "position") {
        Halt();
        SetPosition(rest);
    } else if (command == "go") {
        Go(rest);
    } else if (command == "stop") {
        Halt();
    } else if (command == "quit") {
        Halt();
        return false;
    } else if (!command.empty()) {
        Say("info string unknown command: " + command);
    }
    return true;
}

} // namespace

int UciCommand(Args args) {
    if (!args.empty()) return Fail("usage: xqtool uci");
    auto session = std::make_unique<UciSession>();
    std::string line;
    bool quit = false;
    while (!quit && std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        quit = !session->Handle(line);
    }
    // The end of input is the end of the session: whoever sent "go" is gone.
    session->Stop();
    session.reset();
    return std::ferror(stdout) ? 1 : 0;
}

} // namespace xq::tool
