#pragma once
// The evaluation of the stronger search: a weighted sum of features of the
// board (material, king safety, mobility, cannon screens) and of placement
// tables, one value for each kind of piece on each point. It is linear in its
// weights, so a tuning tool can fit them to game results.
#include "game/game.h"

#include <array>
#include <cstdint>
#include <vector>

namespace xq {

enum EvalFeature : int {
    SoldierAtHome, // soldiers that have not crossed the river
    SoldierAcross, // soldiers that have
    AdvisorCount,
    ElephantCount,
    HorseCount,
    CannonCount,
    ChariotCount,
    HorseMobility,   // horse steps not blocked by a leg or an own piece
    ChariotMobility, // squares a chariot reaches or captures on
    AdvisorGap,      // missing advisors times the enemy's chariots and horses
    ElephantGap,     // missing elephants times the enemy's cannons
    KingAttackers,   // enemy chariots, horses, cannons and soldiers in the own half
    KingOffHome,     // the king has left its back rank
    CannonScreened,  // a cannon on the enemy king's file behind exactly one screen
    CannonEmptyHead, // a cannon on the enemy king's file with nothing between
    CannonTargets,   // enemy pieces a cannon attacks over a screen
    PalaceReach,     // enemy palace points own chariots and horses reach
    HorseLate,       // each horse, weighted by how few chariots, horses and cannons are left
    CannonLate,      // each cannon, weighted the same way
    EvalFeatureCount
};

using EvalFeatures = std::array<int, EvalFeatureCount>;

// A piece's placement cell: its point seen from its own side (rows from its
// own back rank), the board folded at the middle file, so ten rows of five.
inline constexpr int PlaceCells = 50;
inline constexpr int PlaceKinds = 7;
int PlaceCell(int side, int square);

using PlaceWeights = std::array<std::array<int, PlaceCells>, PlaceKinds>;

// How far the game has gone towards its end by the heavy pieces taken off:
// 0 with all chariots, horses and cannons on the board, up to LateScale.
inline constexpr int LateScale = 16;

struct EvalWeights {
    std::array<int, EvalFeatureCount> Terms{};
    int Mover = 0; // the side to move's bonus
    PlaceWeights Place{};
    // Placement again, counted in full at lateness LateScale and not at all
    // at 0: a piece's cell adds Place + LatePlace * lateness / LateScale.
    PlaceWeights LatePlace{};
    friend bool operator==(const EvalWeights&, const EvalWeights&) = default;
};

// One placement term of a position: the kind's cell, counted +1 for side
// code 0's piece and -1 for side code 1's. Each piece has two, one in the
// plain tables and one in the late tables (whose sum is scaled by lateness).
inline constexpr int LatePlaceBase = PlaceKinds * PlaceCells;
struct PlaceTerm {
    i16 Index; // kind * PlaceCells + cell, plus LatePlaceBase for the late tables
    std::int8_t Sign;
};

} // namespace xq

#include "engine/strong_eval_weights.h"

namespace xq {

// Features of side code 0 minus those of side code 1, side code 0 in the top half.
EvalFeatures ExtractFeatures(const Position& board);
// The placement terms of every piece, for the tuning tool; returns the lateness.
int ExtractPlaces(const Position& board, std::vector<PlaceTerm>& out);

// Score for the game's SideToMove.
int EvaluateStrong(const Game& game, const EvalWeights& weights = TunedWeights);

// Worth of a kind for exchanges and move ordering.
int ExchangeValue(i16 kind);

} // namespace xq
