#pragma once
// The weights of the stronger search's evaluation, written by tools/tune_eval
// ("tune_eval fit"), which fits them to the results of self-play games, in
// the units of the search's scores. Placement tables are by kind, ten rows
// from the piece's own back rank, five columns from the edge to the middle file.
//
// How they were made: 217871 quiet positions of 1911 self-play games at 6000
// nodes a move with random first plies ("tune_eval play 1200 6000 F", stopped
// after 311 games, and "tune_eval play 800 6000 F SEED" with seeds 1 and 2),
// fitted from the previous weights with a light pull towards them:
// "tune_eval fit F 1500 2e-8" (loss 0.073834 before, 0.070636 after). In
// fixed-node duels against the previous weights, "tune_eval duel", they scored
// 210.5 of 300 games at 6000 nodes a move and 75.5 of 100 at 30000; a stronger
// pull (1e-7) scored 165.5 and 63.5, a weaker one (2e-9, 3000 rounds) less
// than this one at 6000 nodes (189 of 300).
// Included by engine/strong_eval.h, after the types.
namespace xq {

// clang-format off
inline constexpr EvalWeights TunedWeights{
    {73, 58, 47, 82, 425, 464, 960, 14, 12, -69, -39, -22, -24, 30, 60, 12, 10, -14, -15},
    4,
    {{
        {{ // soldier
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            3, 0, -15, 0, 19,
            -3, 0, 30, 0, 5,
            71, 96, 129, 145, 167,
            91, 115, 146, 155, 171,
            117, 148, 170, 208, 217,
            113, 140, 142, 169, 209,
            29, 47, 63, 69, 71
        }},
        {{ // advisor
            0, 0, 0, -38, 0,
            0, 0, 0, 0, 5,
            0, 0, 0, -32, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0
        }},
        {{ // elephant
            0, 0, -5, 0, 0,
            0, 0, 0, 0, 0,
            -23, 0, 0, 0, 5,
            0, 0, 0, 0, 0,
            0, 0, -8, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0
        }},
        {{ // horse
            -40, -9, 13, 19, 29,
            -41, 10, 25, 19, 4,
            -18, 7, 8, 41, 41,
            -19, 16, 24, 36, 65,
            -9, 47, 61, 66, 63,
            1, 40, 55, 69, 51,
            19, 58, 79, 69, 64,
            23, 64, 46, 81, 94,
            -9, 31, 43, 56, 62,
            -10, 31, 44, 49, 60
        }},
        {{ // cannon
            0, -2, 3, 25, 81,
            0, 0, 1, 25, 85,
            6, 42, 40, 61, 141,
            0, 4, 0, 30, 78,
            -1, 5, 5, 32, 91,
            4, 6, 2, 22, 97,
            2, -14, 0, 22, 81,
            43, 26, 38, 51, 111,
            37, 40, 24, 50, 118,
            43, 32, 47, 52, 61
        }},
        {{ // chariot
            0, 4, -6, -1, -2,
            7, -8, 4, 6, 2,
            5, -7, -2, -9, 1,
            10, 5, 4, 12, 8,
            7, -3, 8, 12, 10,
            1, -2, 9, 13, 7,
            0, 5, 23, 21, 14,
            4, -9, 4, 13, 12,
            3, 11, 3, 8, 3,
            4, 0, 14, 6, 2
        }},
        {{ // king
            0, 0, 0, -6, 11,
            0, 0, 0, -4, 5,
            0, 0, 0, -8, 1,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0
        }},
    }}};
// clang-format on

} // namespace xq
