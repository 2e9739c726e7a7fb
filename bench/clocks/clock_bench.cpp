// clock_bench: the computer's time plan under each time control.
//
// 1. A table: for every control and a few states of the clock, the longest
//    move the plan allows (the level's own time is 3 s a move).
// 2. Games of the middle level against itself under one control (1 min + 1 s
//    by default), each move's think measured on the monotonic clock and
//    charged to the game's clocks: a side whose flag falls loses on time.
//    Games end at mate, at the ply limit, or on time. Two random legal moves a
//    side open each game, so that the games differ.
//
// usage: clock_bench [--games N] [--plies N] [--control TERM] [--table-only]
#include "engine/computer_frame.h"
#include "engine/pvs_search.h"
#include "flow/computer_play.h"
#include "flow/time_control.h"
#include "game/game.h"
#include "game/position.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace xq;

long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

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
        const TimeControl c = *ParseTimeControlTerm(term);
        const long long base = static_cast<long long>(c.BaseSeconds) * 1000;
        const long long period = static_cast<long long>(c.PeriodSeconds) * 1000;
        const State states[] = {
            {"start", {base, c.Periods, base == 0, base == 0 ? period : 0, false}},
            {"10s",
             {std::min(base, 10'000LL), c.Periods, base == 0, base == 0 ? period : 0, false}},
            {"1s", {std::min(base, 1'000LL), c.Periods, base == 0, base == 0 ? period : 0, false}},
            {"byo", {0, c.Periods, true, period, false}},
        };
        std::printf("%-10s", term);
        for (const State& s : states) {
            if (std::strcmp(s.Name, "byo") == 0 && c.Kind != TimeKind::ByoYomi) {
                std::printf(" %10s", "-");
                continue;
            }
            std::printf(" %8dms", PlanMoveTime(c, s.Left, ComputerMoveMs));
        }
        std::printf("\n");
    }
}

bool HasLegalMove(Game& g, int side) {
    for (int from = 0; from < SquareCount; ++from) {
        if (g.BoardColor[from] != side) continue;
        for (int to = 0; to < SquareCount; ++to)
            if (to != from && g.IsLegalMove(from, to, side)) return true;
    }
    return false;
}

std::vector<std::pair<int, int>> LegalMoves(Game& g, int side) {
    std::vector<std::pair<int, int>> moves;
    for (int from = 0; from < SquareCount; ++from) {
        if (g.BoardColor[from] != side) continue;
        for (int to = 0; to < SquareCount; ++to)
            if (to != from && g.IsLegalMove(from, to, side)) moves.emplace_back(from, to);
    }
    return moves;
}

struct Totals {
    int Games = 0, Mates = 0, LimitReached = 0, LostOnTime = 0, Moves = 0;
    long long LongestMs = 0, LongestBudgetMs = 0, WorstOverrunMs = -1'000'000'000;
    long long LeastLeftMs = 1LL << 60;
};

void PlayGame(const TimeControl& control, int maxPlies, unsigned seed, PvsSearch& search,
              Totals& t) {
    Game g;
    g.TextToBoard(StartBoardText);
    g.FindKings();
    g.CountPieces();
    g.ClearHistory();
    std::mt19937 random(seed);
    GameClocks clocks;
    clocks.Reset(control);
    int side = Red;
    clocks.Run(side, NowMs());
    search.ClearTable();
    for (int ply = 0; ply < maxPlies; ++ply) {
        if (!HasLegalMove(g, side)) {
            ++t.Mates;
            return;
        }
        int from = -1, to = -1;
        const long long start = NowMs();
        const ClockReading left = clocks.Read(side, start);
        const int budget = PlanMoveTime(control, left, ComputerMoveMs);
        if (ply < 4) {
            const auto moves = LegalMoves(g, side);
            const auto pick = moves[random() % moves.size()];
            from = pick.first;
            to = pick.second;
        } else {
            ComputerFrame frame = MakeComputerFrame(g, static_cast<i16>(side));
            search.Limits.BudgetMs = budget;
            search.Think(*frame.View, false);
            from = frame.ToShown(search.BestMove.From);
            to = frame.ToShown(search.BestMove.To);
        }
        const long long end = NowMs();
        const long long used = end - start;
        if (clocks.Flagged(side, end)) {
            ++t.LostOnTime;
            std::printf("  game %u: %s lost on time at ply %d (budget %d ms, used %lld ms)\n", seed,
                        side == Red ? "Red" : "Black", ply, budget, used);
            return;
        }
        const ClockReading before = clocks.Read(side, end);
        t.LeastLeftMs = std::min(t.LeastLeftMs, before.ShownMs());
        if (ply >= 4) {
            ++t.Moves;
            if (used > t.LongestMs) {
                t.LongestMs = used;
                t.LongestBudgetMs = budget;
            }
            t.WorstOverrunMs = std::max(t.WorstOverrunMs, used - budget);
        }
        if (!IsSquare(from) || !IsSquare(to) || !g.IsLegalMove(from, to, side)) {
            std::printf("  game %u: no legal move from the search at ply %d\n", seed, ply);
            return;
        }
        g.PushHistory(from, to, -1);
        g.MovePiece(from, to);
        clocks.Moved(end);
        side = 1 - side;
    }
    ++t.LimitReached;
}

} // namespace

int main(int argc, char** argv) {
    int games = 50;
    int plies = 60;
    std::string term = "60+1";
    bool tableOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--games" && i + 1 < argc)
            games = std::atoi(argv[++i]);
        else if (a == "--plies" && i + 1 < argc)
            plies = std::atoi(argv[++i]);
        else if (a == "--control" && i + 1 < argc)
            term = argv[++i];
        else if (a == "--table-only")
            tableOnly = true;
        else {
            std::fprintf(stderr, "usage: clock_bench [--games N] [--plies N] [--control TERM] "
                                 "[--table-only]\n");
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
    PrepareTables();
    PvsSearch search;
    Totals t;
    const long long start = NowMs();
    for (int i = 0; i < games; ++i) {
        PlayGame(*control, plies, static_cast<unsigned>(i + 1), search, t);
        ++t.Games;
    }
    std::printf("\n%d games at %s (middle level, at most %d plies): %d mated, %d at the ply "
                "limit, %d lost on time\n",
                t.Games, TimeControlWords(*control).c_str(), plies, t.Mates, t.LimitReached,
                t.LostOnTime);
    std::printf("%d searched moves; longest %lld ms (its budget %lld ms); worst overrun of a "
                "budget %lld ms; least time left after a move %lld ms; wall time %lld s\n",
                t.Moves, t.LongestMs, t.LongestBudgetMs, t.WorstOverrunMs, t.LeastLeftMs,
                (NowMs() - start) / 1000);
    return t.LostOnTime == 0 ? 0 : 1;
}
