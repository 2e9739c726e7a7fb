// The opening book file from arbitrary bytes.
//
// Input: byte 0 picks a book line, byte 1 how many of its plies to play,
// byte 2 the symmetry they are played under, bytes 3-6 the random draw; the
// rest is the file. Besides the sanitizers, it checks what the reader keeps
// of the file, that every candidate offered in the positions met on the way
// is a legal move of the top side, that asking changes nothing in the game,
// and that the move chosen is one of the candidates.
#include "fuzz_support.h"

#include "engine/opening_book.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace xq;
using xq::fuzz::Check;

void CheckRead(const OpeningBook& book, std::string_view file) {
    Check(book.size() == file.size() / BookRecordBytes);
    for (std::size_t i = 0; i < book.size(); ++i)
        Check(std::memcmp(book[i].data(), file.data() + i * BookRecordBytes, BookRecordBytes) == 0);
}

void CheckCandidates(Game& game, const OpeningBook& book, std::uint32_t draw) {
    const Position board = game;
    const i16 plyCount = game.PlyCount, side = game.SideToMove, ply = game.Ply;
    const std::vector<MoveNumber> candidates = BookCandidates(game, book);
    Check(static_cast<const Position&>(game) == board);
    Check(game.PlyCount == plyCount && game.SideToMove == side && game.Ply == ply);
    Check(candidates.size() <= BookCandidateLimit + FixedFirstMoves.size());

    for (const MoveNumber move : candidates) {
        const int from = move / 100;
        const int to = move % 100;
        Check(move >= 0 && IsSquare(from) && IsSquare(to));
        Check(game.BoardColor[static_cast<std::size_t>(from)] == Black);
        Check(game.BoardColor[static_cast<std::size_t>(to)] != Black);
        Check(game.IsLegalMove(from, to, Black));
    }

    const MoveNumber chosen = BookMove(game, book, [draw] { return draw; });
    if (candidates.empty())
        Check(chosen == -1);
    else
        Check(chosen == candidates[draw % candidates.size()]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 7) return 0;
    const std::size_t lineChoice = data[0];
    const int plies = data[1] % BookLineLength;
    const int transform = data[2] % 4;
    std::uint32_t draw = 0;
    std::memcpy(&draw, data + 3, sizeof draw);
    const std::string_view file = fuzz::Bytes(data + 7, size - 7);

    const OpeningBook book = ReadOpeningBook(fuzz::WriteScratchFile("openbook.dat", file));
    CheckRead(book, file);

    // Black on top, so the top side is Black; the plies come from one of the
    // book's own lines, as far as they stay legal, so that lines match.
    auto game = std::make_unique<Game>();
    game->ClearBoard();
    game->TextToBoard(StartBoardText);
    game->CountPieces();
    game->ClearHistory();
    CheckCandidates(*game, book, draw);
    if (book.empty()) return 0;
    const BookLine& line = book[lineChoice % book.size()];
    for (int k = 0; k < plies; ++k) {
        const MoveNumber move = TransformMove(transform, line[static_cast<std::size_t>(k)]);
        if (move < 0) break;
        const int from = move / 100;
        const int to = move % 100;
        const i16 mover = game->BoardColor[static_cast<std::size_t>(from)];
        if (mover == NoSide || !game->IsLegalMove(from, to, mover)) break;
        Check(game->PushHistory(from, to, -1));
        game->MovePiece(from, to);
        CheckCandidates(*game, book, draw);
    }
    return 0;
}
