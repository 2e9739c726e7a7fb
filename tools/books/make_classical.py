"""The 551 positions of 适情雅趣 into records 383..481 (Nos. 1..99) and
482..933 (Nos. 100..551), solved by Fairy-Stockfish.

usage: make_classical.py [--limit N] [--retry MS]   (results are cached in build/books-work)
"""
import os
import re
import sys
import time

import booksrc
import solve
import uci
import xq
from common import BOOKS, HERE, Cache, write_book

DATA = os.path.join(HERE, "data", "shiqingyaqu551", "shiqingyaqu551.fen")
FIRST_ID = {"book6": 383, "book7": 482 - 99}
UNPROVEN = "(未证)"
# Three title characters lie outside GB2312; the titles give their sound instead
# (the source comment keeps the original).
OUTSIDE_GB2312 = {"罝": "(ju)", "鸮": "(xiao)", "輗": "(ni)"}
# Numbers whose mate a deeper re-check (check_mates.py at 400,000 nodes) did not
# confirm: a longer defence is not ruled out, so they are not shown as proven.
NOT_RECONFIRMED = {48, 74, 95, 96, 189, 236, 245, 246, 258, 278, 286, 313, 349, 365, 383,
                   427, 428, 435, 436, 437, 438, 441, 445, 449, 457}


def positions():
    text = open(DATA, encoding="utf-8-sig").read()
    out = []
    for event, fen in re.findall(r'\[EVENT "([^"]*)"\]\s*\[FEN "([^"]*)"\]', text):
        m = re.search(r"第(\d+)局\s*(.*)$", event.replace("*", ""))
        if m:
            number, title = int(m.group(1)), m.group(2).strip()
        else:  # No. 227 is given as a restored figure: "原_227局_舍生取义_补图复原"
            m = re.search(r"原_(\d+)局_(.*)_补图复原", event)
            number, title = int(m.group(1)), m.group(2) + "(补图)"
        out.append((number, title, " ".join(fen.split()[:2])))
    out.sort()
    assert [n for n, _, _ in out] == list(range(1, 552)), "the manual has Nos. 1..551"
    return out


def solve_one(eng, fen):
    r = solve.solve_mate(eng, fen, movetime=1500)
    if not r["proven"] and r["score"].startswith("cp") and int(r["score"].split()[1]) > 200:
        r = solve.solve_mate(eng, fen, movetime=5000)
    return r


def record_text(number, title, fen, r):
    record_id = 382 + number if number <= 99 else 482 + number - 100
    shown = "".join(OUTSIDE_GB2312.get(ch, ch) for ch in title)
    base = "第%03d局 %s" % (number, shown)
    origin = "适情雅趣 No. %d (start position from kuiba1949/xiangqi-tools, BSD licence)" % number
    if shown != title:
        origin += "; title 第%03d局 %s" % (number, title)
    cut = booksrc.first_unnamed(fen, r.get("main") or r["pv"])
    if cut is not None:
        r = dict(r, proven=False, pv=(r.get("main") or r["pv"])[:cut],
                 score=r["score"] + ", its line holds a move no book code names")
    if r["proven"] and number in NOT_RECONFIRMED:
        r = dict(r, proven=False, pv=r["main"], score=r["score"] + ", not confirmed by a "
                 "deeper re-check")
    if r["proven"] and not solve.valid(fen, r["main"]):
        r = dict(r, proven=False, pv=r["main"], score=r["score"] + ", its line breaks the "
                 "repetition rule")
    if r["proven"]:
        line = [(move, [a for a in alternatives
                        if solve.valid(fen, r["main"][:i] + [m for m, _ in a])])
                for i, (move, alternatives) in enumerate(r["line"])]
        line = booksrc.trim_to_limit(line)
        comments = [origin, "proven: mate in %d, engine line carried to mate (%s)" %
                    (r["mate"], r["score"])]
    else:
        pv = r["pv"][:40]
        while pv and not solve.valid(fen, pv):
            pv = pv[:-1]
        if not pv:
            pv = xq.Position(fen).legal_moves()[:1]
        line = booksrc.plain(pv)
        comments = [origin, "not proven: the engine's best line found (%s); no forced win "
                    "was shown" % r["score"]]
        base = base + UNPROVEN
    if len(base) > 40:
        base = base[:40 - len(UNPROVEN)] + UNPROVEN if not r["proven"] else base[:40]
    return record_id, booksrc.write_record(record_id, base, fen, line, comments)


def main():
    limit = int(sys.argv[sys.argv.index("--limit") + 1]) if "--limit" in sys.argv else 551
    # --retry MS: search again, MS milliseconds each, the positions not yet proven
    # where Red was ahead.
    retry = int(sys.argv[sys.argv.index("--retry") + 1]) if "--retry" in sys.argv else 0
    cache = Cache("classical")
    eng = None
    records = {}
    proven = 0
    for number, title, fen in positions()[:limit]:
        key = "%d %s" % (number, fen)
        r = cache.get(key)
        if r is not None and not r["proven"] and retry and not r.get("retried") and \
                r["score"].startswith("cp") and int(r["score"].split()[1]) > 150:
            r = None
        if r is None:
            eng = eng or uci.Engine()
            started = time.time()
            r = solve_one(eng, fen) if not retry else \
                solve.solve_mate(eng, fen, movetime=retry)
            r["retried"] = bool(retry)
            r["seconds"] = round(time.time() - started, 1)
            cache.put(key, r)
            print("No. %d %s %s %ss" % (number, r["score"], "proven" if r["proven"] else "-",
                                         r["seconds"]), flush=True)
        proven += r["proven"]
        records[number] = record_text(number, title, fen, r)
    if eng:
        eng.close()
    header = ("# %s (records %s), generated by tools/books/make_classical.py; edit that "
              "tool, not this file.\n# Start positions: 适情雅趣 (1570), 551-game edition, "
              "data (c) 2018 Careone Kuiba,\n# BSD 3-Clause licence: "
              "tools/books/data/shiqingyaqu551/LICENSE.\n# Lines: Fairy-Stockfish searches, "
              "every mate carried to a position without a legal move.")
    book6 = [records[n][1] for n in sorted(records) if n <= 99]
    book7 = [records[n][1] for n in sorted(records) if n > 99]
    write_book(os.path.join(BOOKS, "book6.book"), header % ("橘中秘(下)残局篇", "383..481"), book6)
    if book7:
        write_book(os.path.join(BOOKS, "book7.book"), header % ("残局攻杀大全", "482..933"),
                   book7)
    print("classical: %d records, %d proven" % (len(records), proven))


if __name__ == "__main__":
    main()
