#include "engine/opening_book.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <random>

namespace xq {

std::uint32_t TimeSeededDraw() {
    std::mt19937 generator(static_cast<std::uint32_t>(std::time(nullptr)));
    return static_cast<std::uint32_t>(generator());
}

OpeningBook ReadOpeningBook(const std::filesystem::path& path) {
    OpeningBook book;
    std::ifstream in(path, std::ios::binary);
    if (!in) return book;
    std::array<unsigned char, BookRecordBytes> bytes{};
    while (in.read(reinterpret_cast<char*>(bytes.data()), BookRecordBytes)) {
        BookLine& line = book.emplace_back();
        for (int i = 0; i < BookLineLength; ++i)
            line[i] =
                static_cast<i16>(static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
    }
    return book;
}

void FreeOpeningBook(OpeningBook& book) {
    book.clear();
    book.shrink_to_fit();
}

int TransformSquare(int transform, int square) {
    const int row = RowOf(square);
    const int column = ColumnOf(square);
    switch (transform) {
    case 1:
        return SquareAt(row, 8 - column);
    case 2:
        return SquareAt(9 - row, column);
    case 3:
        return 89 - square;
    default:
        return square;
    }
}

MoveNumber TransformMove(int transform, MoveNumber move) {
    if (move < 0) return -1;
    const int from = move / 100;
    const int to = move % 100;
    if (!IsSquare(from) || !IsSquare(to)) return -1;
    return TransformSquare(transform, from) * 100 + TransformSquare(transform, to);
}

namespace {

// The legal moves of side code 0, as move numbers.
std::vector<MoveNumber> TopSideMoves(Game& game) {
    const i16 side = game.SideToMove, other = game.SideJustMoved, ply = game.Ply;
    game.SideToMove = 0;
    game.SideJustMoved = 1;
    game.Ply = 0;
    game.GenerateMoves();
    std::vector<MoveNumber> moves;
    for (int i = game.MovesBegin(); i < game.MovesEnd(); ++i)
        moves.push_back(game.MoveList[i].From * 100 + game.MoveList[i].To);
    game.SideToMove = side;
    game.SideJustMoved = other;
    game.Ply = ply;
    return moves;
}

} // namespace

std::vector<MoveNumber> BookCandidates(Game& game, const OpeningBook& book) {
    const int n = game.PlyCount;
    std::vector<MoveNumber> candidates;
    if (n == 0) {
        candidates.assign(FixedFirstMoves.begin(), FixedFirstMoves.end());
    } else if (n < BookLineLength) {
        std::array<std::vector<MoveNumber>, 4> played;
        for (int t = 0; t < 4; ++t)
            for (int k = 0; k < n; ++k)
                played[t].push_back(
                    TransformMove(t, game.MoveHistory[k].From * 100 + game.MoveHistory[k].To));
        for (const BookLine& line : book) {
            if (std::ssize(candidates) >= BookCandidateLimit) break;
            for (int t = 0; t < 4; ++t) {
                bool match = true;
                for (int k = 0; k < n && match; ++k) match = line[k] == played[t][k];
                if (!match) continue;
                // A line that ends here offers nothing; 0 is not turned into a square.
                if (line[n] != 0) candidates.push_back(TransformMove(t, line[n]));
                break;
            }
        }
    }
    // The book is outside input: a move that is not legal here is never offered.
    const std::vector<MoveNumber> legal = TopSideMoves(game);
    std::erase_if(candidates, [&](MoveNumber m) {
        return std::find(legal.begin(), legal.end(), m) == legal.end();
    });
    return candidates;
}

MoveNumber BookMove(Game& game, const OpeningBook& book, const BookRandom& random) {
    const std::vector<MoveNumber> kept = BookCandidates(game, book);
    if (kept.empty()) return -1;
    const std::uint32_t r = random ? random() : TimeSeededDraw();
    return kept[r % kept.size()];
}

BoardMove BookBoardMove(Game& game, const OpeningBook& book, const BookRandom& random) {
    const MoveNumber m = BookMove(game, book, random);
    if (m <= 0) return {};
    return {static_cast<i16>(m / 100), static_cast<i16>(m % 100)};
}

} // namespace xq
