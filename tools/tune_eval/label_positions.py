#!/usr/bin/env python3
"""Positions of played games, each labelled with a UCI engine's score, for
`tune_eval fit`.

usage: label_positions.py ENGINE DEPTH COUNT OUT LOG...

LOG files are the match tool's game logs ("N RESULT move move ..."). From
ply 10 on, every position not in check is a candidate; COUNT of them, drawn
evenly, are searched by ENGINE to DEPTH plies. Positions whose best move
captures or that score a mate are left out, since the static evaluation
cannot see them. ENGINE is a Fairy-Stockfish program, driven as the book
tools drive it (tools/books/uci.py). OUT gets "FEN ; R" lines, R the chance
of a Red win that the score implies (1 / (1 + exp(-score / 250)), the score
from Red's side).
"""
import math
import os
import random
import sys
from multiprocessing import Pool

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "books"))
import uci  # noqa: E402
import xq  # noqa: E402

ENGINE = None
DEPTH = 8


def start(command, depth):
    global ENGINE, DEPTH
    uci.ENGINE = command
    ENGINE = uci.Engine()
    DEPTH = depth


def label(fen):
    lines, best = ENGINE.search(fen, depth=DEPTH)
    if 1 not in lines or best is None:
        return None
    score = lines[1][0]
    if score.is_mate():
        return None
    pos = xq.Position(fen)
    if pos.capture(best) is not None:
        return None
    red = score.cp() if pos.side == xq.RED else -score.cp()
    return "%s - - 0 1 ; %.4f" % (fen, 1.0 / (1.0 + math.exp(-red / 250.0)))


def candidates(paths):
    seen = set()
    for path in paths:
        for line in open(path):
            words = line.split()
            if len(words) < 3:
                continue
            pos = xq.Position()
            for ply, move in enumerate(words[2:]):
                try:
                    pos = pos.make(move)
                except Exception:
                    break
                if ply >= 10 and not pos.in_check():
                    fen = pos.fen()
                    if fen not in seen:
                        seen.add(fen)
                        yield fen


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    command, depth, count, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    fens = list(candidates(sys.argv[5:]))
    random.Random(1).shuffle(fens)
    fens = fens[:count]
    kept = 0
    with Pool(os.cpu_count() or 1, initializer=start, initargs=(command, depth)) as pool, \
            open(out, "w") as f:
        for row in pool.imap_unordered(label, fens, chunksize=64):
            if row:
                f.write(row + "\n")
                kept += 1
    print("%d of %d positions labelled" % (kept, len(fens)), file=sys.stderr)


if __name__ == "__main__":
    main()
