#!/usr/bin/env bash
# Depth reached and nodes per second in S seconds a position (default 3), ours
# and Fairy-Stockfish's, over the same FEN file in the same run.
# usage: bench/engine_vs_fairy.sh [SECONDS] [FENFILE]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-3}"
fens="${2:-bench/engine/positions.fen}"
cmake --preset release >/dev/null
cmake --build --preset release --target bench_engine >/dev/null

ours=$(mktemp)
trap 'rm -f "$ours"' EXIT
build/release/bin/bench_engine --seconds "$seconds" "$fens" >"$ours"

fairy() { # FEN -> "depth nps"
    {
        # One thread is the default; setting it again while the commands come
        # all at once leaves Fairy-Stockfish without a search.
        printf 'uci\nsetoption name UCI_Variant value xiangqi\nisready\n'
        printf 'position fen %s\ngo movetime %d\n' "$1" "$((seconds * 1000))"
        sleep "$((seconds + 1))"
        printf 'quit\n'
    } | /usr/games/fairy-stockfish 2>/dev/null |
        awk '/^info depth/ { for (i = 1; i < NF; i++) { if ($i == "depth") d = $(i + 1); if ($i == "nps") n = $(i + 1) } }
             END { print d, n }'
}

printf '%3s %-5s | %5s %10s %10s %8s | %11s %12s\n' "#" side depth nodes nodes/s move fairy-depth fairy-nodes/s
i=0
sum_depth=0
sum_nps=0
while read -r fen; do
    case "$fen" in '#'* | '') continue ;; esac
    i=$((i + 1))
    row=$(awk -v n="$i" '$1 == n' "$ours")
    read -r fd fn <<<"$(fairy "$fen")"
    sum_depth=$((sum_depth + fd))
    sum_nps=$((sum_nps + fn))
    awk -v fd="$fd" -v fn="$fn" '{ printf "%3s %-5s | %5s %10s %10s %8s | %11s %12s\n", $1, $2, $3, $4, $5, $6, fd, fn }' <<<"$row"
done <"$fens"
all=$(awk '$1 == "all"' "$ours")
awk -v fd="$(echo "scale=1; $sum_depth / $i" | bc -l)" -v fn="$((sum_nps / i))" \
    '{ printf "%3s %-5s | %5s %10s %10s %8s | %11s %12s\n", "all", "", $2, $3, $4, "", fd, fn }' <<<"$all"
