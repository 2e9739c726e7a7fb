"""Proves again, with Fairy-Stockfish, the mate of every puzzle record's main
line: the line is legal (xq.py), ends with the defender to move and without a
legal move, and at each of the defender's turns a fresh search, bounded by
nodes so that a busy machine gives the same answer, finds the defender
mated. A mate found longer than the line's is noted, not failed. Records
whose source comment says "not proven" are only replayed.

usage: check_mates.py [--nodes N] [--every N] [--ids ID,ID...] [BOOK...]
       (default: the puzzle books 1, 4, 6, 7; 300000 nodes a search; every record)
Prints one line per failure and a summary; exits 1 on any failure.
"""
import glob
import os
import re
import sys

import uci
import xq
from common import BOOKS

PUZZLES = ["book1*.book", "book4.book", "book6.book", "book7*.book"]


def records(path):
    """(id, title, fen, main line, proven) of each record of a source file."""
    text = open(path, encoding="utf-8").read()
    out = []
    comments = []
    current = None
    for raw in text.splitlines():
        line = raw.split("#", 1)[0].strip()
        if raw.startswith("#"):
            comments.append(raw)
            continue
        if not line:
            continue
        if line.startswith("record ") and current is None:
            _, rid, title = line.split(" ", 2)
            current = {"id": int(rid), "title": title, "moves": "", "fen": None,
                       "proven": not any("not proven" in c for c in comments)}
            comments = []
        elif line == "end":
            out.append(current)
            current = None
        elif line.startswith("fen "):
            current["fen"] = line[4:]
        else:
            current["moves"] += " " + line
    result = []
    for r in out:
        depth, main = 0, []
        for token in r["moves"].replace("(", " ( ").replace(")", " ) ").split():
            if token == "(":
                depth += 1
            elif token == ")":
                depth -= 1
            elif depth == 0 and not re.fullmatch(r"\d+\.+", token):
                main.append(token)
        if r["fen"]:
            pos, moves = xq.Position(r["fen"]), []
            for token in main:
                moves.append(xq.chinese_to_iccs(pos, token))
                pos = pos.make(moves[-1])
            main = moves
        result.append((r["id"], r["title"], r["fen"], main, r["proven"]))
    return result


def check(eng, fen, main, nodes):
    """None when proven again, else (failure?, why): a failure when the line
    does not end in mate or a defence escapes the mate; a note when the search
    sees a mate that lasts longer than the line (a longer defence, or a search
    too short to find the quickest mate)."""
    positions = xq.replay(fen, main)
    final = positions[-1]
    if not final.is_mate() or final.side == positions[0].side:
        return True, "the main line does not end in mate"
    longer = None
    for ply in range(1, len(main), 2):
        remaining = (len(main) - ply) // 2
        lines, _ = eng.search(fen, main[:ply], nodes=nodes)
        score = lines.get(1, (None,))[0]
        if score is None or not score.is_mate() or score.value > 0:
            return True, "no mate found against the defender at ply %d (%s, %d moves left)" % (
                ply + 1, score, remaining)
        if -score.value > remaining and longer is None:
            longer = "mate %d found at ply %d where the line takes %d" % (-score.value, ply + 1,
                                                                         remaining)
    return (False, longer) if longer else None


def main():
    args = sys.argv[1:]
    nodes = int(args[args.index("--nodes") + 1]) if "--nodes" in args else 300000
    every = int(args[args.index("--every") + 1]) if "--every" in args else 1
    ids = {int(i) for i in args[args.index("--ids") + 1].split(",")} if "--ids" in args else None
    names = [a for a in args if a.endswith(".book")]
    paths = [os.path.join(BOOKS, n) for n in names] if names else \
        sorted(p for pattern in PUZZLES for p in glob.glob(os.path.join(BOOKS, pattern)))
    eng = uci.Engine()
    checked = failed = noted = replayed = 0
    for path in paths:
        for i, (rid, title, fen, main, proven) in enumerate(records(path)):
            if i % every or (ids is not None and rid not in ids):
                continue
            if not fen or not main:
                continue
            if not proven:
                xq.replay(fen, main)
                replayed += 1
                continue
            result = check(eng, fen, main, nodes)
            checked += 1
            if result:
                failure, why = result
                failed += failure
                noted += not failure
                print("record %d %s: %s%s" % (rid, title, "" if failure else "note: ", why),
                      flush=True)
    eng.close()
    print("checked %d mates: %d failed, %d with a longer mate noted; %d unproven lines "
          "replayed" % (checked, failed, noted, replayed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
