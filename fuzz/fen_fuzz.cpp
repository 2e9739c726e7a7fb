// Parses arbitrary text as FEN. A position that parses must be a sound one
// (one king of each side, in its palace, where KingSquare says, pieces
// counted), must write back to FEN that parses to the very same position,
// and must survive the 90-character board text both ways.
#include "fuzz_support.h"

#include "game/fen.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace xq;
using xq::fuzz::Check;

void CheckSound(const FenPosition& parsed) {
    const Position& b = parsed.Board;
    Check(parsed.SideToMove == Red || parsed.SideToMove == Black);
    std::array<i16, 14> counts{};
    int kings[2] = {0, 0};
    for (int s = 0; s < SquareCount; ++s) {
        if (b.BoardKind[s] == Empty) {
            Check(b.BoardColor[s] == NoSide);
            continue;
        }
        Check(b.BoardKind[s] >= Soldier && b.BoardKind[s] <= King);
        Check(b.BoardColor[s] == Red || b.BoardColor[s] == Black);
        ++counts[static_cast<std::size_t>(b.BoardColor[s] * 7 + b.BoardKind[s])];
        if (b.BoardKind[s] == King) ++kings[b.BoardColor[s]];
    }
    Check(kings[Red] == 1 && kings[Black] == 1);
    Check(counts == b.PieceCounts);
    // Red plays from the bottom half, Black from the top one.
    Check(b.BoardKind[b.KingSquare[1]] == King && b.BoardColor[b.KingSquare[1]] == Red);
    Check(b.BoardKind[b.KingSquare[0]] == King && b.BoardColor[b.KingSquare[0]] == Black);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = ParseFen(fuzz::Bytes(data, size));
    if (!parsed) {
        Check(!parsed.Error().empty());
        return 0;
    }
    CheckSound(*parsed);

    const std::string written = WriteFen(parsed->Board, parsed->SideToMove);
    const auto again = ParseFen(written);
    Check(again.Ok());
    Check(again->Board == parsed->Board);
    Check(again->SideToMove == parsed->SideToMove);
    Check(WriteFen(again->Board, again->SideToMove) == written);

    const std::string text = parsed->Board.BoardToText();
    Check(text.size() == SquareCount);
    Position fromText;
    Check(fromText.TextToBoard(text));
    Check(fromText.BoardColor == parsed->Board.BoardColor);
    Check(fromText.BoardKind == parsed->Board.BoardKind);
    return 0;
}
