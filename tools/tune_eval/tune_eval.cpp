// tune_eval: fits the weights of the stronger search's evaluation to game
// results (logistic regression on positions from self-play games, each
// position labelled with the result of its game).
//
//   tune_eval play GAMES NODES OUT   self-play from random openings, NODES a move;
//                                    writes "FEN RESULT" lines (RESULT for Red: 1, 0.5, 0)
//   tune_eval fit IN [ROUNDS [PRIOR]]  prints the fitted weights as a C++ initializer;
//                                    PRIOR pulls them towards the present ones
//   tune_eval duel GAMES NODES W,W,...  the given weights against the built-in
//                                    ones, NODES a move, colours alternating
#include "engine/computer_frame.h"
#include "engine/pvs_search.h"
#include "engine/zobrist.h"
#include "game/fen.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace xq;

struct Sample {
    FenPosition Position;
    double Result; // for Red
};

std::vector<std::pair<int, int>> LegalMoves(const Game& shown, i16 side) {
    ComputerFrame frame = MakeComputerFrame(shown, side);
    Game& g = *frame.View;
    std::vector<std::pair<int, int>> out;
    g.Ply = 0;
    if (!g.GenerateMoves()) return out;
    for (int i = g.MovesBegin(); i < g.MovesEnd(); ++i)
        out.emplace_back(frame.ToShown(g.MoveList[i].From), frame.ToShown(g.MoveList[i].To));
    return out;
}

int Play(int games, std::uint64_t nodes, const std::string& out) {
    std::ofstream file(out);
    if (!file) {
        std::fprintf(stderr, "tune_eval: cannot write %s\n", out.c_str());
        return 1;
    }
    std::mt19937 random(20261213);
    auto search = std::make_unique<PvsSearch>(18);
    search->Limits = {.BudgetMs = 0, .DepthCap = 40, .NodeCap = nodes};
    int written = 0;
    for (int game = 0; game < games; ++game) {
        auto shown = std::make_unique<Game>();
        static_cast<Position&>(*shown) = ParseFen(StartFen)->Board;
        i16 side = Red;
        std::vector<std::string> fens;
        std::map<std::uint64_t, int> seen;
        double result = 0.5;
        search->ClearTable();
        const int randomPlies = 2 + game % 5;
        for (int ply = 0; ply < 300; ++ply) {
            auto moves = LegalMoves(*shown, side);
            if (moves.empty()) {
                result = side == Red ? 0.0 : 1.0;
                break;
            }
            if (++seen[PositionKey(*shown, side)] >= 3) break;
            std::pair<int, int> move;
            if (ply < randomPlies) {
                move = moves[random() % moves.size()];
            } else {
                ComputerFrame frame = MakeComputerFrame(*shown, side);
                search->Think(*frame.View, false);
                move = {frame.ToShown(search->BestMove.From), frame.ToShown(search->BestMove.To)};
                const bool quiet = shown->BoardKind[move.second] == Empty;
                // Quiet positions teach the evaluation; a decided game ends early.
                if (quiet && !shown->IsInCheck(side) && ply >= 8 &&
                    std::abs(search->Report.Score) < 2000)
                    fens.push_back(WriteFen(*shown, side));
                if (std::abs(search->Report.Score) > MateBound) {
                    const bool moverWins = search->Report.Score > 0;
                    result = (side == Red) == moverWins ? 1.0 : 0.0;
                    break;
                }
            }
            shown->PushHistory(move.first, move.second, -1);
            shown->MovePiece(move.first, move.second);
            side = static_cast<i16>(1 - side);
        }
        for (const std::string& f : fens) file << f << " ; " << result << "\n";
        written += static_cast<int>(fens.size());
        std::fprintf(stderr, "game %d: %.1f, %zu positions\n", game + 1, result, fens.size());
    }
    std::fprintf(stderr, "%d positions\n", written);
    return 0;
}

struct Row {
    EvalFeatures F;
    int Tempo;     // +1 when side code 0 (Black) is to move
    double Result; // for side code 0
};

double Predict(const Row& r, const std::vector<double>& w, double k) {
    double e = w[EvalFeatureCount] * r.Tempo;
    for (int i = 0; i < EvalFeatureCount; ++i) e += w[i] * r.F[i];
    return 1.0 / (1.0 + std::exp(-k * e / 400.0));
}

double Loss(const std::vector<Row>& rows, const std::vector<double>& w, double k) {
    double sum = 0;
    for (const Row& r : rows) {
        const double d = r.Result - Predict(r, w, k);
        sum += d * d;
    }
    return sum / static_cast<double>(rows.size());
}

int Fit(const std::string& in, int rounds, double prior) {
    std::ifstream file(in);
    std::vector<Row> rows;
    for (std::string line; std::getline(file, line);) {
        const auto cut = line.find(" ; ");
        if (cut == std::string::npos) continue;
        auto parsed = ParseFen(line.substr(0, cut));
        if (!parsed) continue;
        const double red = std::stod(line.substr(cut + 3));
        rows.push_back(
            {ExtractFeatures(parsed->Board), parsed->SideToMove == Black ? 1 : -1, 1.0 - red});
    }
    if (rows.empty()) {
        std::fprintf(stderr, "tune_eval: no positions in %s\n", in.c_str());
        return 1;
    }
    std::vector<double> w(TunedWeights.begin(), TunedWeights.end());
    // The scale that best turns the present scores into results.
    double k = 1.0, best = Loss(rows, w, k);
    for (double c = 0.2; c <= 4.0; c += 0.1)
        if (const double l = Loss(rows, w, c); l < best) best = l, k = c;
    std::fprintf(stderr, "%zu positions, K %.2f, loss %.6f\n", rows.size(), k, best);

    // Gradient descent with per-weight step sizes (Adam).
    const std::size_t n = w.size();
    std::vector<double> m(n, 0), v(n, 0);
    const double rate = 0.5, b1 = 0.9, b2 = 0.999;
    for (int round = 1; round <= rounds; ++round) {
        std::vector<double> grad(n, 0);
        for (const Row& r : rows) {
            const double p = Predict(r, w, k);
            const double g = -2.0 * (r.Result - p) * p * (1 - p) * k / 400.0;
            for (int i = 0; i < EvalFeatureCount; ++i) grad[i] += g * r.F[i];
            grad[EvalFeatureCount] += g * r.Tempo;
        }
        for (std::size_t i = 0; i < n; ++i) {
            grad[i] /= static_cast<double>(rows.size());
            // A pull towards the hand-set weights, so that features the games
            // seldom show (or show together) do not drift to odd values.
            grad[i] += 2 * prior * (w[i] - TunedWeights[i]);
            m[i] = b1 * m[i] + (1 - b1) * grad[i];
            v[i] = b2 * v[i] + (1 - b2) * grad[i] * grad[i];
            const double mh = m[i] / (1 - std::pow(b1, round));
            const double vh = v[i] / (1 - std::pow(b2, round));
            w[i] -= rate * mh / (std::sqrt(vh) + 1e-12);
        }
        if (round % 200 == 0)
            std::fprintf(stderr, "round %d: loss %.6f\n", round, Loss(rows, w, k));
    }
    std::printf("inline constexpr EvalWeights TunedWeights{");
    for (std::size_t i = 0; i < n; ++i) std::printf("%s%ld", i ? ", " : "", std::lround(w[i]));
    std::printf("};\n");
    return 0;
}

// Plays the weights `mine` against the built-in ones from random openings.
int Duel(int games, std::uint64_t nodes, const std::string& list) {
    EvalWeights mine{};
    std::istringstream in(list);
    std::string item;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (!std::getline(in, item, ',')) {
            std::fprintf(stderr, "tune_eval: %zu weights wanted\n", mine.size());
            return 2;
        }
        mine[i] = std::stoi(item);
    }
    std::mt19937 random(99);
    std::array<std::unique_ptr<PvsSearch>, 2> players{std::make_unique<PvsSearch>(18),
                                                      std::make_unique<PvsSearch>(18)};
    players[0]->Weights = mine;
    for (auto& p : players) p->Limits = {.BudgetMs = 0, .DepthCap = 40, .NodeCap = nodes};
    double score = 0;
    std::vector<std::pair<int, int>> opening;
    for (int game = 0; game < games; ++game) {
        // Each random opening is played twice, the new weights taking each colour.
        if (game % 2 == 0) {
            opening.clear();
            auto g = std::make_unique<Game>();
            static_cast<Position&>(*g) = ParseFen(StartFen)->Board;
            i16 side = Red;
            for (int ply = 0; ply < 4; ++ply) {
                auto moves = LegalMoves(*g, side);
                const auto m = moves[random() % moves.size()];
                opening.push_back(m);
                g->PushHistory(m.first, m.second, -1);
                g->MovePiece(m.first, m.second);
                side = static_cast<i16>(1 - side);
            }
        }
        const i16 mineSide = game % 2 == 0 ? Red : Black;
        auto shown = std::make_unique<Game>();
        static_cast<Position&>(*shown) = ParseFen(StartFen)->Board;
        i16 side = Red;
        for (const auto& m : opening) {
            shown->PushHistory(m.first, m.second, -1);
            shown->MovePiece(m.first, m.second);
            side = static_cast<i16>(1 - side);
        }
        for (auto& p : players) p->ClearTable();
        std::map<std::uint64_t, int> seen;
        double result = 0.5; // for Red
        for (int ply = 0; ply < 300; ++ply) {
            if (LegalMoves(*shown, side).empty()) {
                result = side == Red ? 0.0 : 1.0;
                break;
            }
            if (++seen[PositionKey(*shown, side)] >= 3) break;
            PvsSearch& p = *players[side == mineSide ? 0 : 1];
            ComputerFrame frame = MakeComputerFrame(*shown, side);
            p.Think(*frame.View, false);
            const int from = frame.ToShown(p.BestMove.From), to = frame.ToShown(p.BestMove.To);
            shown->PushHistory(from, to, -1);
            shown->MovePiece(from, to);
            side = static_cast<i16>(1 - side);
        }
        score += mineSide == Red ? result : 1 - result;
        std::fprintf(stderr, "game %d: new weights %s, score so far %.1f / %d\n", game + 1,
                     mineSide == Red ? "red" : "black", score, game + 1);
    }
    std::printf("new weights scored %.1f of %d\n", score, games);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "play")
        return Play(std::stoi(args[1]), std::stoull(args[2]), args[3]);
    if (args.size() == 4 && args[0] == "duel")
        return Duel(std::stoi(args[1]), std::stoull(args[2]), args[3]);
    if (args.size() >= 2 && args.size() <= 4 && args[0] == "fit")
        return Fit(args[1], args.size() >= 3 ? std::stoi(args[2]) : 2000,
                   args.size() >= 4 ? std::stod(args[3]) : 2e-7);
    std::fprintf(stderr,
                 "usage: tune_eval play GAMES NODES OUT | tune_eval fit IN [ROUNDS [PRIOR]] | "
                 "tune_eval duel GAMES NODES W,W,...\n");
    return 2;
}
