#!/usr/bin/env bash
# The stronger search ("中级", xqtool think --level 2) beside Fairy-Stockfish
# (xqtool think --level 3, the same harness over UCI): depth reached and nodes
# per second in S seconds a position (default 3), over the same FEN file in the
# same run, one engine at a time; THREADS (default 1) threads for 中级.
# The means are given for the whole file and apart for the middle games and
# the endings (the positions after a "# Endings" line): in a simple ending, and
# where a mate is found, both searches deepen on until the time runs out or
# their ply limit stops them (98 for ours, 245 for Fairy-Stockfish's), which
# moves the mean of the whole file more than all the middle games do.
# Fairy-Stockfish's depth is the last one it reports, the iteration under way
# when the time ran out; ours is the last iteration completed.
# usage: bench/strong_vs_fairy.sh [SECONDS] [FENFILE] [THREADS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-3}"
fens="${2:-bench/engine/positions.fen}"
threads="${3:-1}"
cmake --preset release >/dev/null
cmake --build --preset release --target xqtool >/dev/null
xq=build/release/bin/xqtool

printf '%3s | %5s %10s %8s | %11s %12s %8s | %s\n' "#" depth nodes/s move fairy-depth fairy-nodes/s move part
i=0
part=middle
while read -r fen; do
    case "$fen" in '# Endings'*) part=ending ;; esac
    case "$fen" in '#'* | '') continue ;; esac
    i=$((i + 1))
    # bestmove MOVE score S depth D nodes N seconds T
    read -r _ move _ _ _ depth _ nodes _ secs <<<"$("$xq" think --level 2 --threads "$threads" --ms "$((seconds * 1000))" --fen "$fen")"
    # bestmove MOVE depth D nodes N seconds T
    read -r _ fmove _ fdepth _ fnodes _ fsecs <<<"$("$xq" think --level 3 --ms "$((seconds * 1000))" --fen "$fen")"
    awk -v i="$i" -v d="$depth" -v n="$nodes" -v s="$secs" -v m="$move" -v fd="$fdepth" -v fn="$fnodes" -v fs="$fsecs" -v fm="$fmove" -v p="$part" \
        'BEGIN { printf "%3s | %5s %10d %8s | %11s %12d %8s | %s\n", i, d, n / s, m, fd, fn / fs, fm, p }'
done <"$fens" | tee /dev/stderr | awk '
    { d[$NF] += $3; n[$NF] += $4; fd[$NF] += $7; fn[$NF] += $8; k[$NF]++
      d["all"] += $3; n["all"] += $4; fd["all"] += $7; fn["all"] += $8; k["all"]++ }
    END {
        split("middle ending all", parts, " ")
        for (j = 1; j <= 3; j++) {
            p = parts[j]
            if (k[p] == 0) continue
            printf "%-6s (%2d) | %5.1f %10d | %11.1f %12d\n", p, k[p], d[p] / k[p], n[p] / k[p], fd[p] / k[p], fn[p] / k[p]
        }
    }'
