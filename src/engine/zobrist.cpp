#include "engine/zobrist.h"

namespace xq {

namespace {

// splitmix64: good enough spread for hashing, and the same keys in every run.
constexpr std::uint64_t Mix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr ZobristKeys MakeKeys() {
    ZobristKeys keys{};
    std::uint64_t state = 0x51A7E5C0FFEE1234ULL;
    for (auto& side : keys.Piece)
        for (auto& kind : side)
            for (auto& square : kind) square = Mix(state);
    keys.SideToMove = Mix(state);
    return keys;
}

constexpr ZobristKeys Keys = MakeKeys();

bool IsPiece(i16 side, i16 kind) {
    return (side == 0 || side == 1) && kind >= Soldier && kind <= King;
}

} // namespace

const ZobristKeys& Zobrist() {
    return Keys;
}

std::uint64_t PositionKey(const Position& board, i16 sideToMove) {
    std::uint64_t key = sideToMove == 1 ? Keys.SideToMove : 0;
    for (int s = 0; s < SquareCount; ++s) {
        const i16 side = board.BoardColor[s];
        const i16 kind = board.BoardKind[s];
        if (IsPiece(side, kind)) key ^= Keys.Piece[side][kind][s];
    }
    return key;
}

std::uint64_t MoveKeyChange(const Position& board, int from, int to) {
    std::uint64_t change = Keys.SideToMove;
    const i16 side = board.BoardColor[from];
    const i16 kind = board.BoardKind[from];
    if (IsPiece(side, kind)) change ^= Keys.Piece[side][kind][from] ^ Keys.Piece[side][kind][to];
    const i16 victimSide = board.BoardColor[to];
    const i16 victim = board.BoardKind[to];
    if (IsPiece(victimSide, victim)) change ^= Keys.Piece[victimSide][victim][to];
    return change;
}

} // namespace xq
