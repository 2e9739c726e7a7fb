// match: plays engines against each other over UCI from balanced opening
// positions, each position twice with the colours reversed, adjudicating by
// the game's rules (no legal move loses, an illegal move, a crash or no answer
// loses), with a draw at the ply limit. Under the program's own rule (the
// default) the forbidden repetition is an illegal move and a third repetition
// of a position is a draw; under the Asian rules (--rules asian) the referee
// rules the repeated cycles, the 60-move limit and dead draws, and this
// program's engine is told to play by them. Prints each game, the score with
// its 95 % error margin, the Elo difference it implies and how many games a
// ruling decided.
//
// usage: match [--games N] [--ms MS] [--plies N] [--concurrency N] [--threads N]
//              [--openings FILE] [--log FILE] [--rules program|asian] [--adjudicate]
//              ENGINE1 ENGINE2
// --adjudicate ends a game early when both engines' scores agree: a side at
// least 700 ahead for two moves each wins, a score within 15 of level for
// eight moves each after ply 150 is a draw.
// --threads (default 1) is given to this program's and Fairy-Stockfish's engines alike.
// ENGINE: qarvel:1, qarvel:2 (xqtool uci at that level; qarvel:2=PROGRAM for another
// build of xqtool), fairy:SKILL
// (Fairy-Stockfish at that Skill Level) or uci:COMMAND.
#include "uci_pipe.h"

#include "engine/computer_frame.h"
#include "engine/zobrist.h"
#include "game/asian_rules.h"
#include "game/fen.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace xq;
using namespace xq::tool;
using namespace std::chrono_literals;

struct EngineEntry {
    std::string Name;
    std::vector<std::string> Command;
    std::vector<std::pair<std::string, std::string>> Options;
};

std::optional<EngineEntry> ParseEntry(const std::string& text, const std::filesystem::path& self,
                                      RuleSet rules, int threads) {
    EngineEntry entry{text, {}, {}};
    if (text.rfind("qarvel:", 0) == 0) {
        // qarvel:LEVEL, or qarvel:LEVEL=PROGRAM for another build of xqtool.
        const std::size_t is = text.find('=');
        const std::string level = text.substr(7, is == std::string::npos ? is : is - 7);
        if (level != "1" && level != "2") return {};
        const std::string program = is == std::string::npos
                                        ? (self.parent_path() / "xqtool").string()
                                        : text.substr(is + 1);
        if (program.empty()) return {};
        entry.Command = {program, "uci"};
        entry.Options = {{"Level", level},
                         {"Rules", std::string(RuleSetName(rules))},
                         {"Threads", std::to_string(threads)},
                         {"Hash", "16"}};
    } else if (text.rfind("fairy:", 0) == 0) {
        entry.Command = {"/usr/games/fairy-stockfish"};
        entry.Options = {
            {"Threads", std::to_string(threads)}, {"Hash", "16"}, {"Skill Level", text.substr(6)}};
    } else if (text.rfind("uci:", 0) == 0) {
        std::istringstream words(text.substr(4));
        for (std::string w; words >> w;) entry.Command.push_back(w);
        if (entry.Command.empty()) return {};
    } else {
        return {};
    }
    return entry;
}

struct Opening {
    std::vector<std::string> Moves;
};

enum class Outcome { FirstWins, Draw, SecondWins };

struct GameRecord {
    Outcome Result = Outcome::Draw;
    std::string Reason;
    int Plies = 0;
    // Ended by a ruling: under the program's rule a forbidden shuttle or a
    // third repetition, under the Asian rules any ruling but a side without a move.
    bool Ruled = false;
};

const char* RulingText(const Ruling& r) {
    switch (r.Reason) {
    case RulingReason::PerpetualCheck:
        return "perpetual check";
    case RulingReason::PerpetualChase:
        return "perpetual chase";
    case RulingReason::CheckAndChase:
        return "perpetual check and chase";
    case RulingReason::Repetition:
        return "repetition without fault";
    case RulingReason::MoveLimit:
        return "60 moves without a capture";
    case RulingReason::NoAttackers:
        return "no attackers left";
    default:
        return "no legal move";
    }
}

struct Player {
    const EngineEntry* Entry;
    std::unique_ptr<UciPipe> Pipe;

    bool Ready() {
        if (Pipe) return true;
        Pipe = UciPipe::Launch(Entry->Command);
        if (Pipe && Pipe->Handshake(Entry->Options)) return true;
        Pipe.reset();
        return false;
    }
};

// The side to move has a legal move in `shown` (Red at the bottom).
bool HasLegalMove(const Game& shown, i16 side) {
    ComputerFrame frame = MakeComputerFrame(shown, side);
    return frame.View->GenerateMoves();
}

// Plays one game; players[0] has Red.
GameRecord PlayGame(const Opening& opening, std::array<Player*, 2> players, int ms, int plyLimit,
                    RuleSet rules, bool adjudicate, std::string& moveText) {
    // Red's view of each engine move's score, when the engine gave one.
    std::vector<std::optional<int>> scores;
    GameRecord record;
    auto shown = std::make_unique<Game>();
    const auto start = ParseFen(StartFen);
    static_cast<Position&>(*shown) = start->Board;
    shown->Rules = rules;
    i16 side = Red;
    std::vector<std::string> moves;
    std::map<std::uint64_t, int> seen;
    auto play = [&](const std::string& iccs) {
        const int from = ParseSquareName(iccs.substr(0, 2));
        const int to = ParseSquareName(iccs.substr(2, 2));
        if (from < 0 || to < 0 || !shown->IsLegalMove(from, to, side) ||
            !shown->PushHistory(from, to, -1))
            return false;
        shown->MovePiece(from, to);
        // The repetition rule asks whether the mover still has attacking
        // pieces, so the counts must follow the captures.
        shown->CountPieces();
        side = static_cast<i16>(1 - side);
        moves.push_back(iccs);
        return true;
    };
    for (const std::string& m : opening.Moves)
        if (!play(m)) {
            record.Reason = "bad opening move " + m;
            return record;
        }
    for (Player* p : players)
        if (p->Ready()) p->Pipe->Send("ucinewgame");
    // players[0] plays Red; `side` is the side to move.
    auto lose = [&](i16 loser, std::string why) {
        record.Result = loser == Red ? Outcome::SecondWins : Outcome::FirstWins;
        record.Reason = std::move(why);
        record.Plies = static_cast<int>(moves.size());
        return record;
    };
    for (;;) {
        if (rules == RuleSet::Asian) {
            const Ruling r = JudgeGame(*shown, side);
            if (r.Outcome != Verdict::None) {
                record.Result = r.Outcome == Verdict::Draw      ? Outcome::Draw
                                : r.Outcome == Verdict::RedWins ? Outcome::FirstWins
                                                                : Outcome::SecondWins;
                record.Reason = RulingText(r);
                record.Ruled = r.Reason != RulingReason::NoMove;
                record.Plies = static_cast<int>(moves.size());
                return record;
            }
        }
        if (!HasLegalMove(*shown, side)) return lose(side, "no legal move");
        const std::uint64_t key = PositionKey(*shown, side);
        if (rules == RuleSet::Program && ++seen[key] >= 3) {
            record.Reason = "third repetition";
            record.Ruled = true;
            record.Plies = static_cast<int>(moves.size());
            return record;
        }
        if (adjudicate) {
            // Both engines have agreed for two moves each that one side is
            // far ahead, or for eight moves each that the game is level.
            auto all = [&](int count, auto test) {
                if (static_cast<int>(scores.size()) < count) return false;
                for (std::size_t i = scores.size() - count; i < scores.size(); ++i)
                    if (!scores[i] || !test(*scores[i])) return false;
                return true;
            };
            if (all(4, [](int s) { return s >= 700; })) {
                lose(Black, "adjudicated, both engines see Red winning");
                return record;
            }
            if (all(4, [](int s) { return s <= -700; })) {
                lose(Red, "adjudicated, both engines see Black winning");
                return record;
            }
            if (moves.size() >= 150 && all(16, [](int s) { return std::abs(s) <= 15; })) {
                record.Reason = "adjudicated draw, both engines see a level game";
                record.Plies = static_cast<int>(moves.size());
                return record;
            }
        }
        if (static_cast<int>(moves.size()) >= plyLimit) {
            record.Reason = "ply limit";
            record.Plies = static_cast<int>(moves.size());
            return record;
        }
        Player& p = *players[side == Red ? 0 : 1];
        if (!p.Ready()) return lose(side, p.Entry->Name + " does not start");
        const bool fromOne = p.Pipe->RanksFromOne();
        std::string command = "position fen " + WriteFen(start->Board, Red);
        if (!moves.empty()) {
            command += " moves";
            for (const std::string& m : moves) command += " " + ToEngineMove(m, fromOne);
        }
        p.Pipe->Send(command);
        p.Pipe->LastScore.reset();
        p.Pipe->Send("go movetime " + std::to_string(ms));
        const auto answer = p.Pipe->WaitFor("bestmove", std::chrono::milliseconds(ms) + 10s);
        if (!answer) {
            p.Pipe.reset();
            return lose(side, p.Entry->Name + " gave no move");
        }
        std::istringstream words(*answer);
        std::string keyword, move;
        words >> keyword >> move;
        const auto iccs = FromEngineMove(move, fromOne);
        if (iccs && rules == RuleSet::Program) {
            const int from = ParseSquareName(iccs->substr(0, 2));
            const int to = ParseSquareName(iccs->substr(2, 2));
            if (shown->RefusalOf(from, to, side) == MoveRefusal::Repetition) {
                lose(side, p.Entry->Name + " played " + move + ", a shuttle the rule forbids");
                record.Ruled = true;
                return record;
            }
        }
        if (!iccs || !play(*iccs)) return lose(side, p.Entry->Name + " played illegal " + move);
        moveText += " " + *iccs;
        scores.push_back(p.Pipe->LastScore ? std::optional<int>(side == Red ? -*p.Pipe->LastScore
                                                                            : *p.Pipe->LastScore)
                                           : std::nullopt);
    }
}

struct Tally {
    int Wins = 0, Draws = 0, Losses = 0; // of the first engine
    int Games() const { return Wins + Draws + Losses; }
};

void PrintSummary(const std::string& first, const std::string& second, const Tally& t) {
    const int n = t.Games();
    if (n == 0) return;
    const double score = (t.Wins + 0.5 * t.Draws) / n;
    // Standard error of the mean of the per-game scores (1, 0.5, 0).
    const double mean2 = (t.Wins + 0.25 * t.Draws) / n;
    const double sd = std::sqrt(std::max(0.0, mean2 - score * score));
    const double margin = n > 1 ? 1.96 * sd / std::sqrt(n - 1.0) : 1.0;
    auto elo = [](double p) {
        p = std::clamp(p, 0.001, 0.999);
        return -400.0 * std::log10(1.0 / p - 1.0);
    };
    std::printf("%s vs %s: %d games, +%d =%d -%d, score %.1f%% +- %.1f%% (95%%), Elo %+.0f "
                "[%+.0f, %+.0f]\n",
                first.c_str(), second.c_str(), n, t.Wins, t.Draws, t.Losses, 100 * score,
                100 * margin, elo(score), elo(score - margin), elo(score + margin));
}

std::optional<int> Number(const std::string& text) {
    try {
        std::size_t used = 0;
        const int n = std::stoi(text, &used);
        if (used != text.size() || n < 1) return {};
        return n;
    } catch (...) {
        return {};
    }
}

int Usage() {
    std::fprintf(stderr, "usage: match [--games N] [--ms MS] [--plies N] [--concurrency N] "
                         "[--threads N] [--openings FILE] [--log FILE] [--rules program|asian] "
                         "[--adjudicate] ENGINE1 ENGINE2\n"
                         "ENGINE: qarvel:1 | qarvel:2[=PROGRAM] | fairy:SKILL | uci:COMMAND\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int games = 20, ms = 200, plies = 300, concurrency = 1, engineThreads = 1;
    std::string openingsPath = QARVEL_MATCH_OPENINGS, logPath;
    RuleSet rules = RuleSet::Program;
    bool adjudicate = false;
    std::vector<std::string> engines;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        std::optional<int> n;
        if (a == "--games" && hasValue && (n = Number(args[++i])))
            games = *n;
        else if (a == "--ms" && hasValue && (n = Number(args[++i])))
            ms = *n;
        else if (a == "--plies" && hasValue && (n = Number(args[++i])))
            plies = *n;
        else if (a == "--concurrency" && hasValue && (n = Number(args[++i])))
            concurrency = std::min(*n, 8);
        else if (a == "--threads" && hasValue && (n = Number(args[++i])))
            engineThreads = std::clamp(*n, 1, 64);
        else if (a == "--openings" && hasValue)
            openingsPath = args[++i];
        else if (a == "--adjudicate")
            adjudicate = true;
        else if (a == "--log" && hasValue)
            logPath = args[++i];
        else if (const auto r = a == "--rules" && hasValue ? ParseRuleSet(args[++i]) : std::nullopt)
            rules = *r;
        else if (a.rfind("--", 0) == 0)
            return Usage();
        else
            engines.push_back(a);
    }
    if (engines.size() != 2) return Usage();
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto first = ParseEntry(engines[0], self, rules, engineThreads),
               second = ParseEntry(engines[1], self, rules, engineThreads);
    if (!first || !second) return Usage();

    std::vector<Opening> openings;
    std::ifstream in(openingsPath);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        Opening o;
        std::istringstream words(line);
        for (std::string w; words >> w;) o.Moves.push_back(w);
        openings.push_back(std::move(o));
    }
    if (openings.empty()) {
        std::fprintf(stderr, "match: no openings in %s\n", openingsPath.c_str());
        return 2;
    }
    std::FILE* log = logPath.empty() ? nullptr : std::fopen(logPath.c_str(), "w");

    Tally tally;
    int ruled = 0;
    std::mutex lock;
    std::atomic<int> next{0};
    auto worker = [&] {
        Player a{&*first, nullptr}, b{&*second, nullptr};
        for (int g = next++; g < games; g = next++) {
            // Game 2k and 2k+1 share an opening, the first engine Red in the first.
            const Opening& opening = openings[(g / 2) % openings.size()];
            const bool firstIsRed = g % 2 == 0;
            std::string moveText;
            const GameRecord r =
                PlayGame(opening, firstIsRed ? std::array{&a, &b} : std::array{&b, &a}, ms, plies,
                         rules, adjudicate, moveText);
            std::lock_guard guard(lock);
            const bool redWon = r.Result == Outcome::FirstWins;
            const bool draw = r.Result == Outcome::Draw;
            ruled += r.Ruled;
            if (draw)
                ++tally.Draws;
            else if (redWon == firstIsRed)
                ++tally.Wins;
            else
                ++tally.Losses;
            const char* result = draw ? "1/2-1/2" : redWon ? "1-0" : "0-1";
            std::printf("game %d: %s (red) - %s (black) %s, %s after %d plies\n", g + 1,
                        (firstIsRed ? first : second)->Name.c_str(),
                        (firstIsRed ? second : first)->Name.c_str(), result, r.Reason.c_str(),
                        r.Plies);
            std::fflush(stdout);
            if (log) {
                std::fprintf(log, "%d %s%s\n", g + 1, result, moveText.c_str());
                std::fflush(log);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < concurrency; ++i) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    if (log) std::fclose(log);
    PrintSummary(first->Name, second->Name, tally);
    std::printf("rules %s: %d of %d games decided by a ruling on repetition, move limit or "
                "material\n",
                std::string(RuleSetName(rules)).c_str(), ruled, tally.Games());
    return 0;
}
