#pragma once
// The weights of the stronger search's evaluation, written by tools/tune_eval
// ("tune_eval fit"), which fits them to labelled positions, in the units of
// the search's scores. Placement tables are by kind, ten rows from the
// piece's own back rank, five columns from the edge to the middle file.
//
// How they were made: the weights before them were fitted to 217871 quiet
// positions of 1911 self-play games labelled with the games' results. These
// were fitted from those, with a light pull towards them, to positions
// labelled by a stronger engine's judgement instead of a result: 25254
// positions of this program's match games (from ply 10, not in check, no
// capture as the best move) searched by Fairy-Stockfish to depth 10, each
// labelled with the chance of a Red win its score implies
// ("tools/tune_eval/label_positions.py /usr/games/fairy-stockfish 10 40000 F
// LOGS", then "tune_eval fit F 1500 2e-8": loss 0.020661 before, 0.011456
// after). In a fixed-node duel against the weights before, "tune_eval duel
// 200 6000", they scored 116.5 of 200 games.
// Included by engine/strong_eval.h, after the types.
namespace xq {

// clang-format off
inline constexpr EvalWeights TunedWeights{
    {90, 47, 117, 130, 364, 519, 905, 7, 2, -52, -25, -14, -34, 30, 23, 26, 6, -5, -13},
    60,
    {{
        {{ // soldier
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            -25, 0, -12, 0, 30,
            -7, 0, 45, 0, 24,
            63, 99, 110, 143, 146,
            82, 108, 139, 167, 181,
            114, 143, 163, 207, 205,
            114, 145, 154, 194, 207,
            32, 62, 65, 71, 74
        }},
        {{ // advisor
            0, 0, 0, -8, 0,
            0, 0, 0, 0, 28,
            0, 0, 0, -15, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0
        }},
        {{ // elephant
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            -19, 0, 0, 0, 32,
            0, 0, 0, 0, 0,
            0, 0, 4, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0,
            0, 0, 0, 0, 0
        }},
        {{ // horse
            -39, -22, 6, 10, 29,
            -48, 12, 11, 20, 10,
            -6, 10, 30, 34, 37,
            -22, 14, 26, 25, 62,
            -7, 47, 69, 71, 55,
            1, 39, 58, 63, 58,
            14, 55, 47, 61, 52,
            22, 65, 41, 83, 98,
            -7, 35, 64, 54, 60,
            -9, 24, 45, 49, 60
        }},
        {{ // cannon
            4, -3, 6, 36, 83,
            1, -2, -1, 35, 84,
            19, 52, 39, 71, 78,
            2, 6, 3, 28, 77,
            1, 32, 25, 32, 102,
            5, 3, -1, 21, 97,
            5, 4, 16, 21, 84,
            33, 25, 34, 48, 105,
            44, 49, 23, 45, 117,
            51, 31, 32, 47, 54
        }},
        {{ // chariot
            -42, -7, 0, 10, -1,
            -25, -8, -7, -5, 3,
            -8, -11, -13, -7, 0,
            5, 11, 4, 4, 20,
            9, 0, 17, 6, 14,
            -1, -8, 7, 1, 17,
            -1, 8, 41, 5, 22,
            6, -9, 12, 17, 16,
            -3, 20, 15, 19, 5,
            -2, 6, 0, 13, 4
        }},
        {{ // king
            0, 0, 0, -6, 21,
            0, 0, 0, -15, 10,
            0, 0, 0, -14, 3,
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
