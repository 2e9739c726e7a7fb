#include "engine/uci_text.h"

#include "game/fen.h"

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
