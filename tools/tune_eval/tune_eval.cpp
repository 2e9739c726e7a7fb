// tune_eval: fits the weights of the stronger search's evaluation to labelled
// positions (logistic regression: positions from self-play games labelled with
// the result of their game, or positions labelled with a stronger engine's score).
//
//   tune_eval play GAMES NODES OUT [SEED]  self-play from random openings, NODES a
//                                    move; writes "FEN RESULT" lines (RESULT for Red:
//                                    1, 0.5, 0); runs with other seeds play other games
//   tune_eval fit IN [ROUNDS [PRIOR]]  prints the fitted weights in the form of
//                                    src/engine/strong_eval_weights.h; PRIOR pulls
//                                    them towards the present ones. IN holds
//                                    "FEN ; R" lines, R a result for Red or a
//                                    chance of a Red win (label_positions.py)
//   tune_eval duel GAMES NODES FILE  the weights of FILE (that form) against the
//                                    built-in ones, NODES a move, colours alternating
#include "engine/computer_frame.h"
#include "engine/pvs_search.h"
#include "engine/zobrist.h"
#include "game/fen.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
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

int Play(int games, std::uint64_t nodes, const std::string& out, std::uint32_t seed) {
    std::ofstream file(out);
    if (!file) {
        std::fprintf(stderr, "tune_eval: cannot write %s\n", out.c_str());
        return 1;
    }
    std::mt19937 random(seed);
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

// The weights as one vector: the feature weights, the mover's bonus, then the
// placement tables kind by kind.
constexpr std::size_t MoverIndex = EvalFeatureCount;
constexpr std::size_t PlaceBase = EvalFeatureCount + 1;
constexpr std::size_t WeightCount = PlaceBase + 2 * LatePlaceBase;

std::vector<double> Flatten(const EvalWeights& w) {
    std::vector<double> out(w.Terms.begin(), w.Terms.end());
    out.push_back(w.Mover);
    for (const auto& kind : w.Place) out.insert(out.end(), kind.begin(), kind.end());
    for (const auto& kind : w.LatePlace) out.insert(out.end(), kind.begin(), kind.end());
    return out;
}

EvalWeights Unflatten(const std::vector<double>& v) {
    EvalWeights w{};
    for (int i = 0; i < EvalFeatureCount; ++i) w.Terms[i] = static_cast<int>(std::lround(v[i]));
    w.Mover = static_cast<int>(std::lround(v[MoverIndex]));
    for (int k = 0; k < PlaceKinds; ++k)
        for (int c = 0; c < PlaceCells; ++c) {
            w.Place[k][c] = static_cast<int>(std::lround(v[PlaceBase + k * PlaceCells + c]));
            w.LatePlace[k][c] = static_cast<int>(
                std::lround(v[PlaceBase + LatePlaceBase + k * PlaceCells + c]));
        }
    return w;
}

// The weights in the form of src/engine/strong_eval_weights.h.
void PrintWeights(const EvalWeights& w) {
    static const char* const kinds[] = {"soldier", "advisor", "elephant", "horse",
                                        "cannon",  "chariot", "king"};
    std::printf("inline constexpr EvalWeights TunedWeights{\n    {");
    for (int i = 0; i < EvalFeatureCount; ++i) std::printf("%s%d", i ? ", " : "", w.Terms[i]);
    std::printf("},\n    %d,\n", w.Mover);
    for (const PlaceWeights* table : {&w.Place, &w.LatePlace}) {
        std::printf("    {{%s\n", table == &w.LatePlace ? " // late" : "");
        for (int k = 0; k < PlaceKinds; ++k) {
            std::printf("        {{ // %s\n", kinds[k]);
            for (int r = 0; r < 10; ++r) {
                std::printf("            ");
                for (int c = 0; c < 5; ++c)
                    std::printf("%d%s", (*table)[k][r * 5 + c],
                                c < 4  ? ", "
                                : r < 9 ? ",\n"
                                        : "\n");
            }
            std::printf("        }},\n");
        }
        std::printf("    }}%s\n", table == &w.LatePlace ? "};" : ",");
    }
}

// Reads weights in that form (or any list of the same integers in that order).
std::optional<EvalWeights> ReadWeights(const std::string& path) {
    std::ifstream file(path);
    if (!file) return {};
    std::vector<double> v;
    for (std::string line; std::getline(file, line);) {
        line = line.substr(0, line.find("//"));
        for (std::size_t i = 0; i < line.size();) {
            const bool start = std::isdigit(static_cast<unsigned char>(line[i])) ||
                               (line[i] == '-' && i + 1 < line.size() &&
                                std::isdigit(static_cast<unsigned char>(line[i + 1])));
            if (!start) {
                ++i;
                continue;
            }
            std::size_t used = 0;
            v.push_back(std::stod(line.substr(i), &used));
            i += used;
        }
    }
    if (v.size() != WeightCount) {
        std::fprintf(stderr, "tune_eval: %s holds %zu numbers, %zu wanted\n", path.c_str(),
                     v.size(), WeightCount);
        return {};
    }
    return Unflatten(v);
}

struct Row {
    EvalFeatures F;
    std::vector<PlaceTerm> Places;
    int Tempo;     // +1 when side code 0 (Black) is to move
    double Result; // for side code 0
    double Late;   // lateness / LateScale, the factor of the late placement terms
};

double PlaceFactor(const Row& r, const PlaceTerm& p) {
    return p.Index >= LatePlaceBase ? p.Sign * r.Late : p.Sign;
}

double Score(const Row& r, const std::vector<double>& w) {
    double e = w[MoverIndex] * r.Tempo;
    for (int i = 0; i < EvalFeatureCount; ++i) e += w[i] * r.F[i];
    for (const PlaceTerm& p : r.Places) e += w[PlaceBase + p.Index] * PlaceFactor(r, p);
    return e;
}

double Predict(const Row& r, const std::vector<double>& w, double k) {
    return 1.0 / (1.0 + std::exp(-k * Score(r, w) / 400.0));
}

double Loss(const std::vector<Row>& rows, const std::vector<double>& w, double k) {
    double sum = 0;
    for (const Row& r : rows) {
        const double d = r.Result - Predict(r, w, k);
        sum += d * d;
    }
    return sum / static_cast<double>(rows.size());
}

std::vector<Row> ReadRows(const std::string& in) {
    std::ifstream file(in);
    std::vector<Row> rows;
    for (std::string line; std::getline(file, line);) {
        const auto cut = line.find(" ; ");
        if (cut == std::string::npos) continue;
        auto parsed = ParseFen(line.substr(0, cut));
        if (!parsed) continue;
        const double red = std::stod(line.substr(cut + 3));
        Row row{ExtractFeatures(parsed->Board), {}, parsed->SideToMove == Black ? 1 : -1,
                1.0 - red, 0.0};
        row.Late = ExtractPlaces(parsed->Board, row.Places) / double{LateScale};
        rows.push_back(std::move(row));
    }
    return rows;
}

// The scale that best turns the weights' scores into the labels, and the loss at it.
std::pair<double, double> BestScale(const std::vector<Row>& rows, const std::vector<double>& w) {
    double k = 1.0, best = Loss(rows, w, k);
    for (double c = 0.2; c <= 4.0; c += 0.1)
        if (const double l = Loss(rows, w, c); l < best) best = l, k = c;
    return {k, best};
}

// How well the weights of a file fit positions they were not fitted to.
int Check(const std::string& in, const std::string& path) {
    const std::optional<EvalWeights> read = ReadWeights(path);
    if (!read) return 2;
    const std::vector<Row> rows = ReadRows(in);
    if (rows.empty()) {
        std::fprintf(stderr, "tune_eval: no positions in %s\n", in.c_str());
        return 1;
    }
    const auto [k, loss] = BestScale(rows, Flatten(*read));
    std::printf("%zu positions, K %.2f, loss %.6f\n", rows.size(), k, loss);
    return 0;
}

int Fit(const std::string& in, int rounds, double prior) {
    const std::vector<Row> rows = ReadRows(in);
    if (rows.empty()) {
        std::fprintf(stderr, "tune_eval: no positions in %s\n", in.c_str());
        return 1;
    }
    const std::vector<double> start = Flatten(TunedWeights);
    std::vector<double> w = start;
    // The scale that best turns the present scores into results.
    const auto [k, best] = BestScale(rows, w);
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
            grad[MoverIndex] += g * r.Tempo;
            for (const PlaceTerm& t : r.Places) grad[PlaceBase + t.Index] += g * PlaceFactor(r, t);
        }
        for (std::size_t i = 0; i < n; ++i) {
            grad[i] /= static_cast<double>(rows.size());
            // A pull towards the present weights, so that features and cells
            // the games seldom show (or show together) do not drift to odd values.
            grad[i] += 2 * prior * (w[i] - start[i]);
            m[i] = b1 * m[i] + (1 - b1) * grad[i];
            v[i] = b2 * v[i] + (1 - b2) * grad[i] * grad[i];
            const double mh = m[i] / (1 - std::pow(b1, round));
            const double vh = v[i] / (1 - std::pow(b2, round));
            w[i] -= rate * mh / (std::sqrt(vh) + 1e-12);
        }
        if (round % 200 == 0)
            std::fprintf(stderr, "round %d: loss %.6f\n", round, Loss(rows, w, k));
    }
    PrintWeights(Unflatten(w));
    return 0;
}

// Plays the weights of a file against the built-in ones from random openings.
int Duel(int games, std::uint64_t nodes, const std::string& path) {
    const std::optional<EvalWeights> read = ReadWeights(path);
    if (!read) return 2;
    const EvalWeights mine = *read;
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
    if ((args.size() == 4 || args.size() == 5) && args[0] == "play")
        return Play(std::stoi(args[1]), std::stoull(args[2]), args[3],
                    args.size() == 5 ? static_cast<std::uint32_t>(std::stoul(args[4])) : 20261213);
    if (args.size() == 3 && args[0] == "check") return Check(args[1], args[2]);
    if (args.size() == 4 && args[0] == "duel")
        return Duel(std::stoi(args[1]), std::stoull(args[2]), args[3]);
    if (args.size() >= 2 && args.size() <= 4 && args[0] == "fit")
        return Fit(args[1], args.size() >= 3 ? std::stoi(args[2]) : 2000,
                   args.size() >= 4 ? std::stod(args[3]) : 2e-7);
    std::fprintf(
        stderr,
        "usage: tune_eval play GAMES NODES OUT [SEED] | tune_eval fit IN [ROUNDS [PRIOR]] | "
        "tune_eval duel GAMES NODES FILE | tune_eval check IN FILE\n");
    return 2;
}
