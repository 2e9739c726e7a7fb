#!/usr/bin/env bash
# Perft from the start position, ours and Fairy-Stockfish's, in the same run.
# usage: bench/perft_vs_fairy.sh [DEPTH]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
depth="${1:-5}"
scripts/install-deps.sh
scripts/install-deps.sh bench/packages.txt
cmake --preset release >/dev/null
cmake --build --preset release --target xqtool >/dev/null

ours_line=$(build/release/bin/xqtool perft "$depth")
ours_nodes=$(awk '{print $4}' <<<"$ours_line")
ours_secs=$(awk '{print $6}' <<<"$ours_line")

start=$(date +%s.%N)
fairy_nodes=$(printf 'uci\nsetoption name UCI_Variant value xiangqi\nposition startpos\ngo perft %s\n' "$depth" \
    | /usr/games/fairy-stockfish 2>/dev/null | awk '/^Nodes searched/ {print $3; exit}')
end=$(date +%s.%N)
fairy_secs=$(echo "$end - $start" | bc -l)

printf '%-16s %12s %10s\n' program nodes seconds
printf '%-16s %12s %10.3f\n' xqtool "$ours_nodes" "$ours_secs"
printf '%-16s %12s %10.3f\n' fairy-stockfish "$fairy_nodes" "$fairy_secs"
[ "$ours_nodes" = "$fairy_nodes" ] || echo "node counts differ!"
printf 'ratio xqtool/fairy-stockfish: %.3f\n' "$(echo "$ours_secs / $fairy_secs" | bc -l)"
