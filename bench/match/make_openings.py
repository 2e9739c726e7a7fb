#!/usr/bin/env python3
"""Makes a wider set of match openings than openings.txt: from the start,
each ply takes one of the reference engine's best few moves at random, and a
line is kept when the engine's score after it is near level.

usage: make_openings.py ENGINE COUNT PLIES OUT [SEED]
Writes COUNT lines of PLIES ICCS moves (ranks 0..9), the format of openings.txt.
"""
import random
import subprocess
import sys


class Engine:
    def __init__(self, command):
        self.p = subprocess.Popen([command], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  text=True, bufsize=1)
        self.send("uci")
        self.wait("uciok")
        self.send("setoption name UCI_Variant value xiangqi")
        self.send("setoption name Threads value 1")

    def send(self, line):
        self.p.stdin.write(line + "\n")

    def wait(self, word):
        lines = []
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("engine ended")
            lines.append(line.split())
            if lines[-1] and lines[-1][0] == word:
                return lines

    def lines(self, moves, depth, count):
        """The engine's best `count` moves after `moves` (its own notation) with their scores."""
        self.send(f"setoption name MultiPV value {count}")
        self.send("position startpos" + (" moves " + " ".join(moves) if moves else ""))
        self.send(f"go depth {depth}")
        best = {}
        for words in self.wait("bestmove"):
            if "multipv" not in words or "pv" not in words or "score" not in words:
                continue
            rank = int(words[words.index("multipv") + 1])
            kind, value = words[words.index("score") + 1: words.index("score") + 3]
            score = int(value) if kind == "cp" else (30000 if int(value) > 0 else -30000)
            best[rank] = (words[words.index("pv") + 1], score)
        return [best[r] for r in sorted(best)]


def to_iccs(move):
    # Fairy-Stockfish names ranks 1..10; the openings file 0..9.
    squares = []
    i = 0
    while i < len(move):
        file = move[i]
        j = i + 1
        while j < len(move) and move[j].isdigit():
            j += 1
        squares.append(file + str(int(move[i + 1:j]) - 1))
        i = j
    return "".join(squares)


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    engine, count, plies, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    rng = random.Random(int(sys.argv[5]) if len(sys.argv) > 5 else 1)
    e = Engine(engine)
    kept, seen, tries = [], set(), 0
    while len(kept) < count and tries < count * 20:
        tries += 1
        moves = []
        for _ in range(plies):
            choices = e.lines(moves, 8, 4)
            if not choices:
                break  # no move: the line ends in mate
            top = choices[0][1]
            # Only moves close to the best, so that no side starts lost.
            near = [m for m, s in choices if s >= top - 40]
            moves.append(rng.choice(near))
        line = " ".join(to_iccs(m) for m in moves)
        if len(moves) < plies or line in seen:
            continue
        score = e.lines(moves, 12, 1)[0][1]
        if abs(score) <= 60:
            seen.add(line)
            kept.append(line)
            print(len(kept), line, score, file=sys.stderr)
    with open(out, "w") as f:
        f.write("# Match openings made by make_openings.py: the reference engine's near-best\n")
        f.write(f"# moves for {plies} plies, kept where its depth-12 score is within 60 of level.\n")
        for line in kept:
            f.write(line + "\n")


if __name__ == "__main__":
    main()
