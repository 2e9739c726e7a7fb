#!/usr/bin/env bash
# Scores the end of every book line with Fairy-Stockfish and lists the lines
# that leave one side clearly worse at any ply (|score| above LIMIT centipawns,
# Red's view).
# usage: tools/openbook/check_openbook.sh [DEPTH] [LIMIT]   (default 10, 200)
# With CACHE=FILE, scores are kept in FILE between runs.
set -euo pipefail
cd "$(dirname "$0")/../.."
depth="${1:-10}"
limit="${2:-200}"
cmake --build --preset debug --target make_openbook >/dev/null
build/debug/bin/make_openbook --list resources/openbook.txt | python3 -c '
import json, os, subprocess, sys
depth, limit, cache_file = sys.argv[1], int(sys.argv[2]), sys.argv[3]
fs = subprocess.Popen(["/usr/games/fairy-stockfish"], stdin=subprocess.PIPE,
                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
def send(s):
    fs.stdin.write(s + "\n"); fs.stdin.flush()
def until(word):
    while True:
        l = fs.stdout.readline()
        if not l: sys.exit("fairy-stockfish ended")
        if l.startswith(word): return l
send("uci"); until("uciok")
send("setoption name UCI_Variant value xiangqi")
send("isready"); until("readyok")
# Fairy-Stockfish counts ranks from 1.
fs_move = lambda m: m[0] + str(int(m[1]) + 1) + m[2] + str(int(m[3]) + 1)
cache = {}
if cache_file and os.path.exists(cache_file):
    cache = json.load(open(cache_file)).get(depth, {})
def red_score(moves):
    key = " ".join(moves)
    if key not in cache:
        # A fresh hash for every position, so one search never colours the next.
        send("ucinewgame")
        send("isready"); until("readyok")
        send("position startpos moves " + " ".join(map(fs_move, moves)))
        send("go depth " + depth)
        score = 0
        while True:
            l = fs.stdout.readline().split()
            if l and l[0] == "bestmove": break
            if "score" in l:
                kind, value = l[l.index("score") + 1], int(l[l.index("score") + 2])
                score = value if kind == "cp" else (10000 if value > 0 else -10000)
        cache[key] = score if len(moves) % 2 == 0 else -score
    return cache[key]
bad = 0
for row in sys.stdin:
    number, *moves = row.split()
    # Every position along the line, so a blunder answered by a miss shows too.
    worst = None
    for n in range(1, len(moves) + 1):
        red = red_score(moves[:n])
        if abs(red) > limit:
            worst = (n, red)
            break
    if worst:
        bad += 1
        n, red = worst
        print(f"DOUBTFUL {red:+6d} after ply {n} row {number}: " + " ".join(moves[:n]) + " | " + " ".join(moves[n:]))
    else:
        print(f"ok       {red_score(moves):+6d} row {number}: " + " ".join(moves))
print(f"{bad} doubtful lines, {len(cache)} positions", file=sys.stderr)
if cache_file:
    json.dump({depth: cache}, open(cache_file, "w"))
' "$depth" "$limit" "${CACHE:-}"
