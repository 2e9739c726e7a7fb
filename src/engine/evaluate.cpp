#include "engine/evaluate.h"

#include <array>

namespace xq {

namespace {

using Table = std::array<i16, SquareCount>;

constexpr Table SoldierTable{
    0,  0,  0,  0,  0,  0,  0,  0,  0,  //
    0,  0,  0,  0,  0,  0,  0,  0,  0,  //
    0,  0,  0,  0,  0,  0,  0,  0,  0,  //
    10, 0,  12, 0,  15, 0,  12, 0,  10, //
    10, 0,  13, 0,  10, 0,  13, 0,  10, //
    20, 20, 20, 20, 20, 20, 20, 20, 20, //
    20, 21, 21, 22, 22, 22, 21, 21, 20, //
    20, 21, 21, 23, 23, 23, 21, 21, 20, //
    20, 21, 21, 23, 22, 23, 21, 21, 20, //
    11, 12, 13, 14, 14, 14, 13, 12, 11,
};

constexpr Table HorseTable{
    40, 35, 40, 40, 40, 40, 40, 35, 40, //
    40, 41, 42, 40, 20, 40, 42, 41, 40, //
    40, 42, 43, 40, 40, 40, 43, 42, 40, //
    40, 42, 43, 43, 43, 43, 43, 42, 40, //
    40, 43, 44, 44, 44, 44, 44, 43, 40, //
    40, 43, 44, 44, 44, 44, 44, 43, 40, //
    40, 43, 44, 44, 44, 44, 44, 43, 40, //
    40, 43, 44, 44, 44, 44, 44, 43, 40, //
    40, 41, 42, 42, 42, 42, 42, 41, 40, //
    40, 40, 40, 40, 40, 40, 40, 40, 40,
};

constexpr Table CannonTable{
    50, 50, 50, 50, 50, 50, 50, 50, 50, //
    50, 50, 50, 50, 50, 50, 50, 50, 50, //
    50, 51, 53, 53, 55, 53, 53, 51, 50, //
    50, 51, 50, 50, 50, 50, 50, 51, 50, //
    50, 51, 51, 51, 51, 51, 51, 51, 50, //
    50, 51, 50, 50, 50, 50, 50, 51, 50, //
    50, 51, 50, 50, 50, 50, 50, 51, 50, //
    50, 51, 50, 50, 50, 50, 50, 51, 50, //
    50, 51, 50, 50, 50, 50, 50, 51, 50, //
    50, 50, 50, 50, 50, 50, 50, 50, 50,
};

constexpr Table ChariotTable{
    89, 92, 90, 90, 90, 90, 90, 92, 89, //
    91, 92, 90, 93, 90, 93, 90, 92, 91, //
    90, 92, 90, 91, 90, 91, 90, 92, 90, //
    90, 91, 90, 91, 90, 91, 90, 91, 90, //
    90, 94, 90, 94, 90, 94, 90, 94, 90, //
    90, 93, 90, 91, 90, 91, 90, 93, 90, //
    90, 91, 90, 91, 90, 91, 90, 91, 90, //
    90, 91, 90, 90, 90, 90, 90, 91, 90, //
    90, 92, 91, 91, 90, 91, 91, 92, 90, //
    90, 90, 90, 90, 90, 90, 90, 90, 90,
};

constexpr Table Sparse(std::initializer_list<std::pair<int, i16>> values) {
    Table t{};
    for (auto [square, value] : values) t[square] = value;
    return t;
}

constexpr Table AdvisorTable = Sparse({{3, 20}, {5, 20}, {13, 22}, {21, 19}, {23, 19}});
constexpr Table ElephantTable =
    Sparse({{2, 25}, {6, 25}, {18, 23}, {22, 28}, {26, 23}, {38, 22}, {42, 22}});
constexpr Table KingTable =
    Sparse({{3, 30}, {4, 35}, {5, 30}, {12, 15}, {13, 15}, {14, 15}, {21, 1}, {22, 1}, {23, 1}});

// Indexed by kind (Soldier .. King).
constexpr std::array<const Table*, 7> Tables{&SoldierTable, &AdvisorTable, &ElephantTable,
                                             &HorseTable,   &CannonTable,  &ChariotTable,
                                             &KingTable};

} // namespace

i16 PieceValue(i16 side, i16 kind, int square) {
    if (kind < Soldier || kind > King || !IsSquare(square)) return 0;
    const int s = side == 0 ? square : SquareAt(9 - RowOf(square), ColumnOf(square));
    return (*Tables[kind])[s];
}

i16 Evaluate(const Game& game) {
    i16 score = 0;
    for (int s = 0; s < SquareCount; ++s) {
        const i16 side = game.BoardColor[s];
        const i16 kind = game.BoardKind[s];
        if (kind == Empty || (side != 0 && side != 1)) continue;
        const i16 v = PieceValue(side, kind, s);
        score = static_cast<i16>(side == 0 ? score + v : score - v);
    }
    return game.SideToMove == 1 ? static_cast<i16>(-score) : score;
}

} // namespace xq
