// clock_bench: the computer's time plan under each time control.
//
// 1. A table: for every control and a few states of the clock, the longest
//    move the plan allows (the level's own time is 3 s a move).
// 2. Whole games of one level against itself under one control (1 min + 1 s
//    by default), played through the window's own thinker (its worker thread,
//    its move budget, the 100 ms ticks "初级" counts, the result posted back to
//    a waiting loop that stands for the window): each move is charged to the
//    game's clocks on the monotonic clock from the think's start to the result's
//    arrival, and a side whose flag falls loses on time. Games end at mate, at
//    a ruling of the Asian rules (repetition, 60 moves without a capture, no
//    attackers left), on time, or at a safety limit of plies. Two random legal
//    moves a side open each game, so that the games differ.
//
// usage: clock_bench [--level 1|2] [--games N] [--plies N] [--control TERM]
//                    [--wall-minutes N] [--table-only]
#include "engine/built_in_thinker.h"
#include "engine/computer_frame.h"
#include "flow/computer_play.h"
#include "flow/time_control.h"
#include "game/asian_rules.h"
#include "game/game.h"
#include "game/position.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace xq;

// Reads the monotonic clock, so a change to the system time during a game cannot add to or take
// from a side's clock. The value has no meaning of its own; callers only pass it to the clocks or
// subtract two of them.
long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// No clock runs here: each reading is built by hand and given to PlanMoveTime with the same
// ComputerMoveMs that PlayGame uses, so the table shows the budgets a game would get in those
// states.
void PrintTable() {
    struct State {
        const char* Name;
        ClockReading Left;
    };
    const char* terms[] = {"60+0",      "60+1",      "180+2",    "300+3",  "600+5",
                           "900+10",    "0/1x1",     "0/5x3",    "0/10x1", "0/30x1",
                           "1200/30x1", "1800/60x1", "600/30x3", "60/2x1"};
    std::printf("%-10s %10s %10s %10s %10s\n", "control", "at start", "main 10s", "main 1s",
                "byo-yomi");
    for (const char* term : terms) {
        // The parse result is dereferenced unchecked, so a term added to the list above must be
        // one that ParseTimeControlTerm accepts.
        const TimeControl c = *ParseTimeControlTerm(term);
        const long long base = static_cast<long long>(c.BaseSeconds) * 1000;
        const long long period = static_cast<long long>(c.PeriodSeconds) * 1000;
        // With a BaseSeconds of 60 the first three rows hold 60000, 10000 and 1000 ms of main
        // time. With a BaseSeconds of 0 the minimum gives 0 in all three, and they start with a
        // full period instead, just as the "byo" row does.
        const State states[] = {
            {"start", {base, c.Periods, base == 0, base == 0 ? period : 0, false}},
            {"10s",
             {std::min(base, 10'000LL), c.Periods, base == 0, base == 0 ? period : 0, false}},
            {"1s", {std::min(base, 1'000LL), c.Periods, base == 0, base == 0 ? period : 0, false}},
            {"byo", {0, c.Periods, true, period, false}},
        };
        std::printf("%-10s", term);
        for (const State& s : states) {
            // A control of another kind never reaches this state, so a dash fills the column and
            // keeps the row aligned.
            if (std::strcmp(s.Name, "byo") == 0 && c.Kind != TimeKind::ByoYomi) {
                std::printf(" %10s", "-");
                continue;
            }
            std::printf(" %8dms", PlanMoveTime(c, s.Left, ComputerMoveMs));
        }
        std::printf("\n");
    }
}

// Tries each pair of squares and stops at the first legal one. PlayGame asks this before every
// ply, and a false answer ends the game as a mate whether or not the king is in check.
bool HasLegalMove(Game& g, int side) {
    for (int from = 0; from < SquareCount; ++from) {
        if (g.BoardColor[from] != side) continue;
        for (int to = 0; to < SquareCount; ++to)
            if (to != from && g.IsLegalMove(from, to, side)) return true;
    }
    return false;
}

// Moves come out ordered by from-square, then by to-square. PlayGame picks by index with a seeded
// generator, so changing this order changes the openings that a given seed produces.
std::vector<std::pair<int, int>> LegalMoves(Game& g, int side) {
    std::vector<std::pair<int, int>> moves;
    for (int from = 0; from < SquareCount; ++from) {
        if (g.BoardColor[from] != side) continue;
        for (int to = 0; to < SquareCount; ++to)
            if (to != from && g.IsLegalMove(from, to, side)) moves.emplace_back(from, to);
    }
    return moves;
}

// The window's thread: tasks posted by the thinker run here, between the
// 100 ms ticks that "初级" counts.
class WindowLoop {
  public:
    // The returned function keeps a pointer to this loop and may be called from the worker thread,
    // hence the lock. The loop must outlive whatever holds the function; main declares it before
    // the thinker for that reason.
    Poster Post() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(Mutex);
            Tasks.push_back(std::move(task));
            Wake.notify_one();
        };
    }
    // Runs posted tasks and ticks until `done` says so.
    void RunUntil(const std::function<bool()>& done, ThinkTicks& ticks) {
        auto nextTick = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        // The condition is checked without the lock, before each wait. The flags it reads are
        // meant to be set by tasks, which run on this same thread.
        while (!done()) {
            std::function<void()> task;
            {
                // The lock covers only taking the task out. It is released before the task runs,
                // so a task that posts another one does not deadlock.
                std::unique_lock lock(Mutex);
                Wake.wait_until(lock, nextTick, [&] { return !Tasks.empty(); });
                if (!Tasks.empty()) {
                    task = std::move(Tasks.front());
                    Tasks.pop_front();
                }
            }
            if (task) {
                task();
                // Running a task is not a tick. The deadline stays as it was, and an overdue tick
                // is counted once the queue is empty.
                continue;
            }
            ticks.fetch_add(1);
            // Steps from the planned time, not from now, so late ticks are caught up. If a task
            // keeps the loop busy until 250 ms, the ticks due at 100 and 200 follow at once and
            // the next wait ends at 300.
            nextTick += std::chrono::milliseconds(100);
        }
    }

  private:
    std::mutex Mutex;
    std::condition_variable Wake;
    std::deque<std::function<void()>> Tasks;
};

struct Totals {
    int Games = 0, Mates = 0, Rulings = 0, LimitReached = 0, LostOnTime = 0, Moves = 0;
    // The overrun starts far below zero because it is a maximum that may rightly stay negative: a
    // worst case of 2900 ms used on a 3000 ms budget is -100. LongestBudgetMs belongs to the move
    // in LongestMs and is not a maximum itself.
    long long LongestMs = 0, LongestBudgetMs = 0, WorstOverrunMs = -1'000'000'000;
    long long LeastLeftMs = 1LL << 60;
    long long Plies = 0, LongestGame = 0;
};

// Plays one game with the same thinker on both sides and adds its figures to the totals. The seed
// fixes the random opening and also serves as the game's number in the output.
void PlayGame(const TimeControl& control, int maxPlies, unsigned seed, BuiltInThinker& thinker,
              WindowLoop& loop, Totals& t) {
    Game g;
    g.TextToBoard(StartBoardText);
    g.FindKings();
    g.CountPieces();
    g.ClearHistory();
    g.Rules = RuleSet::Asian;
    std::mt19937 random(seed);
    GameClocks clocks;
    clocks.Reset(control);
    int side = Red;
    clocks.Run(side, NowMs());
    ThinkTicks ticks{0};
    const char* end = "ply limit";
    int ply = 0;
    for (; ply < maxPlies; ++ply) {
        // Comes before JudgeGame, which can itself rule on a side without a move, so that such
        // games are counted as mates and not as rulings.
        if (!HasLegalMove(g, side)) {
            end = "mate";
            ++t.Mates;
            break;
        }
        if (const Ruling r = JudgeGame(g, static_cast<i16>(side)); r.Outcome != Verdict::None) {
            end = "ruling";
            ++t.Rulings;
            break;
        }
        int from = -1, to = -1;
        const long long start = NowMs();
        // Read at the same instant from which the used time is measured, so the budget and the
        // time spent can be compared.
        const ClockReading left = clocks.Read(side, start);
        const int budget = PlanMoveTime(control, left, ComputerMoveMs);
        // The list cannot be empty, since HasLegalMove has just succeeded, so the modulo never
        // divides by zero.
        if (ply < 4) {
            const auto moves = LegalMoves(g, side);
            const auto pick = moves[random() % moves.size()];
            from = pick.first;
            to = pick.second;
        } else {
            const ComputerFrame frame = MakeComputerFrame(g, static_cast<i16>(side));
            bool answered = false;
            ComputerMove answer;
            // One counter serves the whole game. Without the reset, ticks from earlier moves would
            // count against this one.
            ticks.store(0);
            thinker.SetMoveBudget(budget);
            thinker.Start(*frame.View, g.PlyCount < 16, ticks, [&](ComputerMove m) {
                answer = m;
                answered = true;
            });
            // Blocks until the callback has run, which keeps the frame and the locals captured by
            // reference alive for the whole think.
            loop.RunUntil([&] { return answered; }, ticks);
            from = frame.ToShown(answer.From);
            to = frame.ToShown(answer.To);
        }
        const long long now = NowMs();
        const long long used = now - start;
        // A move that arrives after the flag has fallen is not played, and it is left out of the
        // searched moves, the overrun and the ply count.
        if (clocks.Flagged(side, now)) {
            ++t.LostOnTime;
            end = "lost on time";
            std::printf("  game %u: %s lost on time at ply %d (budget %d ms, used %lld ms)\n", seed,
                        side == Red ? "Red" : "Black", ply, budget, used);
            break;
        }
        const ClockReading before = clocks.Read(side, now);
        t.LeastLeftMs = std::min(t.LeastLeftMs, before.ShownMs());
        // The four random opening plies involve no search and would distort the timing figures.
        if (ply >= 4) {
            ++t.Moves;
            if (used > t.LongestMs) {
                t.LongestMs = used;
                t.LongestBudgetMs = budget;
            }
            t.WorstOverrunMs = std::max(t.WorstOverrunMs, used - budget);
        }
        // The squares are range-checked first, so an answer off the board never reaches
        // IsLegalMove. This ending appears only in the game's own line, not in a result counter.
        if (!IsSquare(from) || !IsSquare(to) || !g.IsLegalMove(from, to, side)) {
            end = "no legal move from the search";
            break;
        }
        // Recorded while the board still shows the position before the move.
        g.PushHistory(from, to, -1);
        g.MovePiece(from, to);
        // Uses the same instant as the flag test, so the time charged is the time that was judged.
        clocks.Moved(now);
        side = 1 - side;
    }
    // Every other ending leaves the loop by a break with ply still below the limit, so this counts
    // only games that ran out of plies.
    if (ply >= maxPlies) ++t.LimitReached;
    t.Plies += ply;
    t.LongestGame = std::max<long long>(t.LongestGame, ply);
    const ClockReading red = clocks.Read(Red, NowMs()), black = clocks.Read(Black, NowMs());
    std::printf("  game %u: %d plies, %s; clocks left red %lld ms, black %lld ms\n", seed, ply, end,
                red.MainMs, black.MainMs);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    int games = 50;
    int plies = 400;
    int level = MiddleLevel;
    long long wallMinutes = 0;
    std::string term = "60+1";
    bool tableOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last without its value fails this test and falls through to the usage
        // message.
        if (a == "--games" && i + 1 < argc)
            games = std::atoi(argv[++i]);
        else if (a == "--plies" && i + 1 < argc)
            plies = std::atoi(argv[++i]);
        else if (a == "--level" && i + 1 < argc)
            level = std::atoi(argv[++i]);
        else if (a == "--wall-minutes" && i + 1 < argc)
            wallMinutes = std::atoll(argv[++i]);
        else if (a == "--control" && i + 1 < argc)
            term = argv[++i];
        else if (a == "--table-only")
            tableOnly = true;
        else {
            std::fprintf(stderr, "usage: clock_bench [--level 1|2] [--games N] [--plies N] "
                                 "[--control TERM] [--wall-minutes N] [--table-only]\n");
            return 2;
        }
    }
    PrintTable();
    if (tableOnly) return 0;
    const auto control = ParseTimeControlTerm(term);
    if (!control || !control->On()) {
        std::fprintf(stderr, "not a time control: %s\n", term.c_str());
        return 2;
    }
    WindowLoop loop;
    BuiltInThinker thinker(loop.Post());
    thinker.SetLevel(level);
    {
        // Waits for the preparation to finish before the first game, so that it is not charged to
        // a move. The tick counter is there only because RunUntil needs one.
        bool prepared = false;
        ThinkTicks idle{0};
        thinker.Prepare([&] { prepared = true; });
        loop.RunUntil([&] { return prepared; }, idle);
    }
    Totals t;
    const long long start = NowMs();
    for (int i = 0; i < games; ++i) {
        // Checked only between games: a game under way is played to its end, so the run can exceed
        // the limit. Zero means no limit.
        if (wallMinutes > 0 && NowMs() - start >= wallMinutes * 60'000) {
            std::printf("  wall time of %lld minutes reached: no more games started\n",
                        wallMinutes);
            break;
        }
        PlayGame(*control, plies, static_cast<unsigned>(i + 1), thinker, loop, t);
        ++t.Games;
    }
    std::printf("\n%d whole games at %s (level %d against itself, at most %d plies): %d mated, "
                "%d ended by a ruling, %d at the ply limit, %d lost on time\n",
                t.Games, TimeControlWords(*control).c_str(), level, plies, t.Mates, t.Rulings,
                t.LimitReached, t.LostOnTime);
    std::printf("%lld plies in all, longest game %lld plies; %d searched moves; longest %lld ms "
                "(its budget %lld ms); worst overrun of a budget %lld ms; least time left after "
                "a move %lld ms; wall time %lld s\n",
                t.Plies, t.LongestGame, t.Moves, t.LongestMs, t.LongestBudgetMs, t.WorstOverrunMs,
                t.LeastLeftMs, (NowMs() - start) / 1000);
    // Status 1 reports that at least one game was lost on time, so a script can use the run as a
    // check; bad arguments give 2.
    return t.LostOnTime == 0 ? 0 : 1;
}
