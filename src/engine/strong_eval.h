#pragma once
// The evaluation of the stronger search: a weighted sum of features of the
// board (material, placement, king safety, mobility, cannon screens). It is
// linear in the weights, so a tuning tool can fit them to game results.
#include "game/game.h"

#include <array>

namespace xq {

enum EvalFeature : int {
    SoldierAtHome, // soldiers that have not crossed the river
    SoldierAcross, // soldiers that have
    AdvisorCount,
    ElephantCount,
    HorseCount,
    CannonCount,
    ChariotCount,
    SoldierPlace, // placement tables, summed
    HorsePlace,
    CannonPlace,
    ChariotPlace,
    HorseMobility,   // horse steps not blocked by a leg or an own piece
    ChariotMobility, // squares a chariot reaches or captures on
    AdvisorGap,      // missing advisors times the enemy's chariots and horses
    ElephantGap,     // missing elephants times the enemy's cannons
    KingAttackers,   // enemy chariots, horses, cannons and soldiers in the own half
    KingOffHome,     // the king has left its back rank
    CannonScreened,  // a cannon on the enemy king's file behind exactly one screen
    CannonEmptyHead, // a cannon on the enemy king's file with nothing between
    CannonTargets,   // enemy pieces a cannon attacks over a screen
    EvalFeatureCount
};

using EvalFeatures = std::array<int, EvalFeatureCount>;
using EvalWeights = std::array<int, EvalFeatureCount + 1>; // the last is the mover's bonus

// Weights fitted by tools/tune_eval on 33707 quiet positions of 311 self-play
// games (6000 nodes a move, random first plies), starting from hand-set values
// and pulled towards them: "tune_eval play 1200 6000 F" (stopped after 311
// games), "tune_eval fit F 2000 1e-6". Units: a soldier at home is worth about 33.
inline constexpr EvalWeights TunedWeights{33,  82,  111, 114, 398, 417, 903, // material
                                          14,  5,   13,  1,                  // placement scales
                                          5,   10,                           // mobility
                                          -15, -19, -20, -18,                // king safety
                                          30,  59,  8,                       // cannons
                                          9};                                // side to move

// Features of side code 0 minus those of side code 1, side code 0 in the top half.
EvalFeatures ExtractFeatures(const Position& board);

// Score for the game's SideToMove.
int EvaluateStrong(const Game& game, const EvalWeights& weights = TunedWeights);

// Worth of a kind for exchanges and move ordering.
int ExchangeValue(i16 kind);

} // namespace xq
