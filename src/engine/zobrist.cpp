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

namespace {

// The keys of the pieces that `wanted` takes, and their change by a move.
template <class Wanted> std::uint64_t PiecesKey(const Position& board, Wanted wanted) {
    std::uint64_t key = 0;
    for (int s = 0; s < SquareCount; ++s) {
        const i16 side = board.BoardColor[s];
        const i16 kind = board.BoardKind[s];
        if (IsPiece(side, kind) && wanted(kind)) key ^= Keys.Piece[side][kind][s];
    }
    return key;
}

template <class Wanted>
std::uint64_t PiecesKeyChange(const Position& board, int from, int to, Wanted wanted) {
    std::uint64_t change = 0;
    const i16 side = board.BoardColor[from];
    const i16 kind = board.BoardKind[from];
    if (IsPiece(side, kind) && wanted(kind))
        change ^= Keys.Piece[side][kind][from] ^ Keys.Piece[side][kind][to];
    const i16 victimSide = board.BoardColor[to];
    const i16 victim = board.BoardKind[to];
    if (IsPiece(victimSide, victim) && wanted(victim)) change ^= Keys.Piece[victimSide][victim][to];
    return change;
}

bool AnyPiece(i16) {
    return true;
}

bool InStructure(i16 kind) {
    return kind == Soldier || kind == Advisor || kind == Elephant;
}

} // namespace

std::uint64_t PositionKey(const Position& board, i16 sideToMove) {
    return (sideToMove == 1 ? Keys.SideToMove : 0) ^ PiecesKey(board, AnyPiece);
}

std::uint64_t MoveKeyChange(const Position& board, int from, int to) {
    return Keys.SideToMove ^ PiecesKeyChange(board, from, to, AnyPiece);
}

std::uint64_t StructureKey(const Position& board) {
    return PiecesKey(board, InStructure);
}

std::uint64_t StructureKeyChange(const Position& board, int from, int to) {
    return PiecesKeyChange(board, from, to, InStructure);
}

} // namespace xq
