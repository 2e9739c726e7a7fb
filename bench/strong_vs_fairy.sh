#!/usr/bin/env bash
# The stronger search ("中级", xqtool think --level 2) beside Fairy-Stockfish
# (xqtool think --level 3, the same harness over UCI): depth reached and nodes
# per second in S seconds a position (default 3), over the same FEN file in the
# same run, one engine at a time; THREADS (default 1) threads for 中级.
# usage: bench/strong_vs_fairy.sh [SECONDS] [FENFILE] [THREADS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-3}"
fens="${2:-bench/engine/positions.fen}"
threads="${3:-1}"
cmake --preset release >/dev/null
cmake --build --preset release --target xqtool >/dev/null
xq=build/release/bin/xqtool

printf '%3s | %5s %10s %8s | %11s %12s %8s\n' "#" depth nodes/s move fairy-depth fairy-nodes/s move
i=0
while read -r fen; do
    case "$fen" in '#'* | '') continue ;; esac
    i=$((i + 1))
    # bestmove MOVE score S depth D nodes N seconds T
    read -r _ move _ _ _ depth _ nodes _ secs <<<"$("$xq" think --level 2 --threads "$threads" --ms "$((seconds * 1000))" --fen "$fen")"
    # bestmove MOVE depth D nodes N seconds T
    read -r _ fmove _ fdepth _ fnodes _ fsecs <<<"$("$xq" think --level 3 --ms "$((seconds * 1000))" --fen "$fen")"
    awk -v i="$i" -v d="$depth" -v n="$nodes" -v s="$secs" -v m="$move" -v fd="$fdepth" -v fn="$fnodes" -v fs="$fsecs" -v fm="$fmove" \
        'BEGIN { printf "%3s | %5s %10d %8s | %11s %12d %8s\n", i, d, n / s, m, fd, fn / fs, fm }'
done <"$fens" | tee /dev/stderr | awk '{ d += $3; n += $4; fd += $7; fn += $8; k++ }
    END { printf "all | %5.1f %10d %8s | %11.1f %12d\n", d / k, n / k, "", fd / k, fn / k }'
