"""Endgame positions for 残局攻杀大全: random placements of a few pieces (Red
to move, two to four attackers against the defender's guards), kept in
build/books-work/harvest.json when a short search finds a mate in 2..9.
make_puzzles.py proves them with a longer search.

usage: make_endings.py WANTED
"""
import random
import sys

import uci
import xq
from common import Cache

PROBE_TIME = 60
ATTACK = ["RN", "RC", "RP", "NC", "RR", "NN", "RNP", "RCP", "NCP", "NNP", "CCP", "RNC", "RPP",
          "NPP", "CPP", "RRP"]
GUARD = ["AA", "BB", "AABB", "A", "B", "AB", "AAB", "ABB", "P", "AAP", "R", "N", "C", "RA", "NA",
         "CA", "AABP"]


def squares(piece, side):
    """Squares a piece of that side may stand on (Red at the bottom)."""
    out = []
    for s in range(90):
        r, c = divmod(s, 9)
        own = 9 - r if side == xq.RED else r  # rows from the side's own edge
        if piece == "K":
            ok = own <= 2 and 3 <= c <= 5
        elif piece == "A":
            ok = (own, c) in {(0, 3), (0, 5), (1, 4), (2, 3), (2, 5)}
        elif piece == "B":
            ok = (own, c) in {(0, 2), (0, 6), (2, 0), (2, 4), (2, 8), (4, 2), (4, 6)}
        elif piece == "P":
            ok = own >= 5 or (own in (3, 4) and c % 2 == 0)
        else:
            ok = True
        if ok:
            out.append(s)
    return out


def random_position(rng):
    while True:
        board = [None] * 90
        plan = [("K", xq.RED), ("K", xq.BLACK)]
        plan += [(p, xq.RED) for p in rng.choice(ATTACK)]
        plan += [(p, xq.BLACK) for p in rng.choice(GUARD)]
        if rng.random() < 0.5:
            plan += [(p, xq.RED) for p in rng.choice(["A", "AA", "B", "AB"])]
        ok = True
        for piece, side in plan:
            free = [s for s in squares(piece, side) if board[s] is None]
            if not free:
                ok = False
                break
            board[rng.choice(free)] = piece if side == xq.RED else piece.lower()
        if not ok:
            continue
        p = xq.Position("9/9/9/9/9/9/9/9/9/9 w")
        p.board = board
        p.side = xq.BLACK
        if p.attacked_king(xq.BLACK):  # Black in check with Red to move: not a position
            continue
        p.side = xq.RED
        if not p.legal_moves():
            continue
        return p.fen()


def main():
    wanted = int(sys.argv[1])
    harvest = Cache("harvest")
    rng = random.Random(20261213)
    eng = uci.Engine()
    found = tried = 0
    while found < wanted and tried < wanted * 40:
        tried += 1
        fen = random_position(rng)
        if harvest.get(fen):
            continue
        lines, _ = eng.search(fen, movetime=PROBE_TIME)
        if 1 not in lines:
            continue
        score, _ = lines[1]
        if score.wins() and 2 <= score.value <= 9:
            harvest.put(fen, {"kind": "mate", "mate": score.value, "pieces":
                              xq.Position(fen).count(), "from": "random ending"})
            found += 1
            print("ending", found, score, fen, flush=True)
    eng.close()
    print("endings: %d found in %d tries" % (found, tried))


if __name__ == "__main__":
    main()
