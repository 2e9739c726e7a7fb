#!/usr/bin/env bash
# How closely the stronger search keeps a time budget a move: xqtool think
# --level 2 --ms MS (default 100) over the FEN file, ROUNDS times (default 3);
# prints the longest move and how many went more than 50 ms over.
# usage: bench/time_budget.sh [MS] [ROUNDS] [FENFILE]
set -euo pipefail
cd "$(dirname "$0")/.."
ms="${1:-100}"
rounds="${2:-3}"
fens="${3:-bench/engine/positions.fen}"
cmake --preset release >/dev/null
cmake --build --preset release --target xqtool >/dev/null
for ((r = 0; r < rounds; r++)); do
    while read -r fen; do
        case "$fen" in '#'* | '') continue ;; esac
        build/release/bin/xqtool think --level 2 --ms "$ms" --fen "$fen" | awk '{ print $NF }'
    done <"$fens"
done | awk -v ms="$ms" '{ t = $1 * 1000; n++; sum += t; if (t > max) max = t; if (t > ms + 50) over++ }
    END { printf "%d moves at %d ms: mean %.1f ms, longest %.1f ms, over %d ms: %d\n", n, ms, sum / n, max, ms + 50, over }'
