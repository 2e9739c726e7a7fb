#!/usr/bin/env bash
# The stronger search ("中级", xqtool think --level 2) beside Fairy-Stockfish:
# depth reached and nodes per second in S seconds a position (default 3), over
# the same FEN file in the same run, one engine at a time.
# usage: bench/strong_vs_fairy.sh [SECONDS] [FENFILE]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-3}"
fens="${2:-bench/engine/positions.fen}"
cmake --preset release >/dev/null
cmake --build --preset release --target xqtool >/dev/null

fairy() { # FEN -> "depth nps"
    {
        printf 'uci\nsetoption name UCI_Variant value xiangqi\nsetoption name Threads value 1\n'
        printf 'position fen %s\ngo movetime %d\n' "$1" "$((seconds * 1000))"
        sleep "$((seconds + 1))"
        printf 'quit\n'
    } | /usr/games/fairy-stockfish 2>/dev/null |
        awk '/^info depth/ { for (i = 1; i < NF; i++) { if ($i == "depth") d = $(i + 1); if ($i == "nps") n = $(i + 1) } }
             END { print d, n }'
}

printf '%3s | %5s %10s %8s | %11s %12s\n' "#" depth nodes/s move fairy-depth fairy-nodes/s
i=0
while read -r fen; do
    case "$fen" in '#'* | '') continue ;; esac
    i=$((i + 1))
    # bestmove MOVE score S depth D nodes N seconds T
    read -r _ move _ _ _ depth _ nodes _ secs <<<"$(build/release/bin/xqtool think --level 2 --ms "$((seconds * 1000))" --fen "$fen")"
    nps=$(awk -v n="$nodes" -v s="$secs" 'BEGIN { printf "%d", (s > 0 ? n / s : 0) }')
    read -r fd fn <<<"$(fairy "$fen")"
    printf '%3s | %5s %10s %8s | %11s %12s\n' "$i" "$depth" "$nps" "$move" "$fd" "$fn"
done <"$fens" | tee /dev/stderr | awk '{ d += $3; n += $4; fd += $7; fn += $8; k++ }
    END { printf "all | %5.1f %10d %8s | %11.1f %12d\n", d / k, n / k, "", fd / k, fn / k }'
