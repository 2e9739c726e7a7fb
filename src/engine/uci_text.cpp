#include "engine/uci_text.h"

#include "game/fen.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace xq {

namespace {

// One square of an engine's move starting at `at`: the file and the rank 0..9.
std::optional<std::pair<char, int>> ReadSquare(std::string_view text, std::size_t& at,
                                               bool ranksFromOne) {
    if (at >= text.size() || text[at] < 'a' || text[at] > 'i') return {};
    const char file = text[at++];
    int rank = 0, digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 2) {
        rank = rank * 10 + (text[at++] - '0');
        ++digits;
    }
    if (digits == 0) return {};
    if (ranksFromOne) --rank;
    if (rank < 0 || rank > 9) return {};
    return std::pair{file, rank};
}

} // namespace

std::string ToEngineMove(std::string_view iccs, bool ranksFromOne) {
    if (!ranksFromOne || iccs.size() != 4) return std::string(iccs);
    return std::string(1, iccs[0]) + std::to_string(iccs[1] - '0' + 1) + iccs[2] +
           std::to_string(iccs[3] - '0' + 1);
}

std::optional<std::string> FromEngineMove(std::string_view move, bool ranksFromOne) {
    std::size_t at = 0;
    const auto from = ReadSquare(move, at, ranksFromOne);
    if (!from) return {};
    const auto to = ReadSquare(move, at, ranksFromOne);
    if (!to || at != move.size()) return {};
    return std::string{from->first, static_cast<char>('0' + from->second), to->first,
                       static_cast<char>('0' + to->second)};
}

std::string UciPositionCommand(const Game& game, bool ranksFromOne) {
    auto start = std::make_unique<Game>(game);
    while (start->PlyCount > 0) start->PopHistory();
    // Side code 0 (top) is to move now; at the start it was if the plies are even.
    const i16 first = game.PlyCount % 2 == 0 ? Black : Red;
    // Side code 0 is written as Black and stands at the top, as FEN wants Black.
    std::string command = "position fen " + WriteFen(*start, first);
    if (game.PlyCount > 0) {
        command += " moves";
        for (int k = 0; k < game.PlyCount; ++k) {
            const HistoryEntry& e = game.MoveHistory[k];
            command += " " + ToEngineMove(MoveName(e.From, e.To), ranksFromOne);
        }
    }
    return command;
}

} // namespace xq

namespace xq {

namespace {

// A whole decimal number, bounded so that no reading overflows; a leading minus allowed.
std::optional<long long> WholeNumber(std::string_view word) {
    const bool negative = !word.empty() && word[0] == '-';
    if (negative) word.remove_prefix(1);
    if (word.empty() || word.size() > 15) return {};
    long long n = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return {};
        n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

int Clamped(long long n) {
    return static_cast<int>(std::clamp<long long>(n, -2'000'000'000, 2'000'000'000));
}

} // namespace

std::optional<UciInfo> ParseInfoLine(std::string_view line, bool ranksFromOne) {
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    if (words.empty() || words[0] != "info") return {};
    UciInfo info;
    bool depth = false, score = false, pv = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view key = words[i];
        const auto next = [&]() -> std::optional<long long> {
            return i + 1 < words.size() ? WholeNumber(words[++i]) : std::nullopt;
        };
        if (key == "pv") {
            pv = true;
            for (++i; i < words.size() && info.Pv.size() < MaxInfoMoves; ++i) {
                const auto move = FromEngineMove(words[i], ranksFromOne);
                if (!move) break;
                info.Pv.push_back(*move);
            }
            break;
        }
        if (key == "lowerbound" || key == "upperbound") return {};
        if (key == "string") return {};
        if (key == "score") {
            if (i + 1 >= words.size()) return {};
            const std::string_view kind = words[++i];
            const auto n = next();
            if (!n || (kind != "cp" && kind != "mate")) return {};
            if (kind == "cp") info.ScoreCp = Clamped(*n);
            // "mate 0": mated now; a side to move that is mated has lost.
            if (kind == "mate") info.MateIn = *n == 0 ? -1 : Clamped(*n);
            score = true;
            continue;
        }
        if (key == "depth" || key == "multipv" || key == "nodes" || key == "nps" || key == "time") {
            const auto n = next();
            if (!n || *n < 0) return {};
            if (key == "depth") info.Depth = Clamped(*n), depth = true;
            if (key == "multipv") info.MultiPv = Clamped(*n);
            if (key == "nodes") info.Nodes = static_cast<std::uint64_t>(*n);
            if (key == "nps") info.NodesPerSecond = Clamped(*n);
            if (key == "time") info.TimeMs = Clamped(*n);
        }
    }
    if (!depth || !score || !pv || info.Pv.empty() || info.MultiPv < 1) return {};
    return info;
}

} // namespace xq
