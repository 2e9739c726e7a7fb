#pragma once
// The weights of the stronger search's evaluation, written by tools/tune_eval
// ("tune_eval fit"), which fits them to labelled positions, in the units of
// the search's scores. Placement tables are by kind, ten rows from the
// piece's own back rank, five columns from the edge to the middle file; the
// late tables add to them as the heavy pieces come off.
//
// How they were made: the weights before them were fitted to 217871 quiet
// positions of 1911 self-play games labelled with the games' results, then,
// with a light pull towards those, to 25254 positions of this program's
// match games labelled by a stronger engine's judgement (Fairy-Stockfish's
// score at depth 10, turned into the chance of a Red win). These were fitted
// the same way from those, the late tables starting at zero, to 27377 newer
// match positions labelled alike (from ply 10, not in check, no capture as
// the best move: "tools/tune_eval/label_positions.py
// /usr/games/fairy-stockfish 10 30000 F LOGS", then "tune_eval fit F 1500
// 2e-8": loss 0.011478 before, 0.010113 after). Fitted to the positions of
// some of those games only, they scored a loss of 0.009666 on the positions
// of the others, against 0.010175 for the weights before and 0.009870 for a
// refit without the late tables ("tune_eval check").
// Included by engine/strong_eval.h, after the types.
namespace xq {

// clang-format off
inline constexpr EvalWeights TunedWeights{
    {82, 40, 132, 144, 362, 533, 871, 9, 4, -42, -13, -9, -40, 30, 12, 32, 5, -2, -12},
    62,
    {{
        {{ // soldier
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            -21, 0, -13, 0, 30,
            -4, 0, 14, 0, 41,
            63, 106, 96, 139, 153,
            84, 110, 133, 160, 170,
            113, 139, 156, 217, 208,
            113, 142, 159, 199, 210,
            33, 65, 64, 72, 76
        }},
        {{ // advisor
            0, 0, 0, -3, 0,
            0, 0, 0, 0, 39,
            0, 0, 0, -17, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0
        }},
        {{ // elephant
            0, 0, 7, 0, 0,
            0, 0, 0, 0, 0,
            -22, 0, 0, 0, 47,
            0, 0, 0, 0, 0,
            0, 0, -1, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0
        }},
        {{ // horse
            -38, -32, 4, 4, 28,
            -45, 11, 20, 11, 16,
            -8, 11, 27, 34, 34,
            -17, 16, 31, 18, 66,
            -2, 39, 66, 69, 60,
            5, 42, 59, 63, 52,
            9, 61, 43, 67, 46,
            28, 61, 42, 78, 94,
            -6, 31, 75, 55, 60,
            -3, 25, 46, 48, 60
        }},
        {{ // cannon
            5, 4, 17, 49, 81,
            4, -3, 1, 46, 89,
            27, 46, 42, 64, 71,
            8, 14, 11, 34, 74,
            3, 32, 30, 30, 89,
            11, 7, 3, 24, 82,
            12, 9, 13, 28, 75,
            36, 25, 15, 46, 94,
            44, 56, 17, 40, 105,
            50, 40, 30, 37, 51
        }},
        {{ // chariot
            -57, -3, -2, 0, 0,
            -33, -9, -13, -11, 0,
            -24, 0, -13, -14, -1,
            -13, 16, 1, 4, 26,
            6, 0, 18, 0, 20,
            -7, 2, 13, 5, 20,
            4, 21, 29, 19, 28,
            1, -7, 17, 26, 17,
            -7, 19, 9, 14, 6,
            -1, -2, -3, 18, 6
        }},
        {{ // king
            0, 0, 0, -13, 34,
            0, 0, 0, -25, 25,
            0, 0, 0, -29, 7,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0
        }},
    }},
    {{ // late
        {{ // soldier
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            2, 0, 7, 0, 8,
            5, 0, -2, 0, 7,
            0, 2, -7, -5, -2,
            3, 1, -4, -8, -8,
            0, -2, -4, 5, 2,
            0, -2, 3, -5, 2,
            1, 3, 0, 1, 2
        }},
        {{ // advisor
            0, 0, 0, 7, 0,
            0, 0, 0, 0, -18,
            0, 0, 0, 17, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0
        }},
        {{ // elephant
            0, 0, -4, 0, 0,
            0, 0, 0, 0, 0,
            -5, 0, 0, 0, -31,
            0, 0, 0, 0, 0,
            0, 0, -2, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0
        }},
        {{ // horse
            0, 16, -1, -4, 0,
            1, 0, 3, -1, 2,
            0, 0, -8, 0, -1,
            3, 2, 5, 0, -3,
            3, 0, -6, -6, 1,
            3, 3, 0, -6, -4,
            -1, 2, 2, -1, -2,
            4, -2, 1, -3, -3,
            1, -1, 0, 1, 0,
            4, 1, 1, 0, 0
        }},
        {{ // cannon
            1, 4, 8, 5, -1,
            3, 1, 1, 8, -1,
            4, 8, -2, -2, -3,
            5, 3, 4, 2, -5,
            4, -3, 2, 0, -10,
            2, 1, 0, 3, -12,
            8, 3, 4, 5, -10,
            -1, -2, -4, -1, -7,
            1, 0, 0, -1, -6,
            -9, -1, -1, -5, -3
        }},
        {{ // chariot
            -8, -1, -1, -3, 1,
            -3, 1, -3, -3, -1,
            2, 2, 0, -2, 1,
            0, 0, 0, 0, 1,
            0, 1, 1, -3, 3,
            -2, 1, 2, 0, 2,
            6, 1, -5, 5, 4,
            -2, -1, 1, 4, 1,
            -2, -6, -3, -2, 0,
            -3, -4, -2, -1, 1
        }},
        {{ // king
            0, 0, 0, 3, -31,
            0, 0, 0, 17, 15,
            0, 0, 0, -7, 4,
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
