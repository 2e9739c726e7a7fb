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

// Weights fitted by tools/tune_eval on self-play games; units are 1/100 of a soldier's
// worth before crossing, roughly.
inline constexpr EvalWeights TunedWeights{30,  80,  120, 120, 400, 420, 900, // material
                                          3,   3,   3,   3,                  // placement scales
                                          6,   3,                            // mobility
                                          -15, -15, -20, -20,                // king safety
                                          30,  60,  8,                       // cannons
                                          10};                               // side to move

// Features of side code 0 minus those of side code 1, side code 0 in the top half.
EvalFeatures ExtractFeatures(const Position& board);

// Score for the game's SideToMove.
int EvaluateStrong(const Game& game, const EvalWeights& weights = TunedWeights);

// Worth of a kind for exchanges and move ordering.
int ExchangeValue(i16 kind);

} // namespace xq
