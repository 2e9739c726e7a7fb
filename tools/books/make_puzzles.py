"""The composed puzzle books from the positions make_games.py harvested:
中国象棋基本杀法 (1..42, forced mates in 1..5, record 4 kept as written),
中国象棋基本战术 (43..97, forced material wins), 中局杀法 (181..330, mates in
3..9 with 12 pieces or more) and the further endgame wins of 残局攻杀大全
(934..1056, mates in 3..9 with fewer pieces).

Every mate is solved again with a longer search (solve.py: the engine's line
carried to a position without a legal move, the defender's other defences as
variations). A win of material is kept when a one-second search still gives
the attacker 300 centipawns or more and its line wins three points or more
(chariot 9, cannon 4.5, horse 4, advisor and elephant 2, soldier 1), which
each defence kept as a variation also does. Titles name a pattern only when
patterns.py finds it on the board.

usage: make_puzzles.py
"""
import os

import booksrc
import patterns
import solve
import uci
import xq
from common import BOOKS, Cache, chinese_number, write_book

KEEP = os.path.join(BOOKS, "book1_kept.book")  # record 4, written by hand


def numbered(counts, name):
    counts[name] = counts.get(name, 0) + 1
    return "%s(%s)" % (name, chinese_number(counts[name]))


def solve_win(eng, fen, movetime=700):
    lines, _ = eng.search(fen, movetime=movetime, multipv=1)
    if 1 not in lines:
        return None
    score, pv = lines[1]
    if score.is_mate() or score.value < 300 or len(pv) < 3:
        return None
    pos = xq.Position(fen)
    attacker = pos.side

    def realised(line):
        try:
            ps = xq.replay(fen, line)
        except ValueError:
            return None
        # Cut the line after the attacker's move that completes the gain.
        for k in range(1, len(ps)):
            if ps[k].side != attacker and \
                    patterns_gain(pos, ps[k], attacker) >= 3 and k >= 3:
                return line[:k]
        return None

    main = realised(pv[:10])
    if not main:
        return None
    tree = booksrc.plain(main)
    found, _ = eng.search(fen, main[:1], movetime=250, multipv=3)
    alternatives = []
    for index in sorted(found):
        s, line = found[index]
        if not line or line[0] == main[1] or s.is_mate() or s.value > -300:
            continue
        carried = realised(main[:1] + line[:9])
        if carried and len(carried) > 2:
            alternatives.append(booksrc.plain(carried[1:]))
        if len(alternatives) == 2:
            break
    if alternatives and len(main) > 1:
        tree[1] = booksrc.node(main[1], alternatives)
    eng.search(fen, movetime=10, multipv=1)
    return {"score": repr(score), "main": main, "line": tree}


def patterns_gain(before, after, side):
    other = xq.other(side)
    return (xq.material(after, side) - xq.material(after, other)) - \
        (xq.material(before, side) - xq.material(before, other))


def main():
    harvest = Cache("harvest").data
    solved = Cache("puzzles")
    eng = None
    mates, wins = [], []
    # Every problem is set for Red, who plays from the bottom in the research room.
    normal = {}
    for fen, h in harvest.items():
        normal.setdefault(fen if fen.endswith(" w") else xq.turned(fen), h)
    # Only as many are solved as the books can use, with a margin: the first
    # search's mate distance and piece count sort them into the books.
    wanted = {"basic": 120, "middle": 175, "ending": 140, "win": 80}

    # Short mates go to the basic book, so that the longer ones are left for
    # the middle-game and endgame books.
    def group(fen, h):
        if h["kind"] != "mate":
            return "win"
        if h["mate"] <= 2:
            return "basic"
        return "middle" if h["pieces"] >= 12 else "ending"

    groups = {name: [] for name in wanted}
    for fen, h in sorted(normal.items(), key=lambda kv: kv[0]):
        groups[group(fen, h)].append(fen)
    for name in groups:
        groups[name] = groups[name][:wanted[name]]
    for fen in [f for name in groups for f in groups[name]]:
        h = normal[fen]
        r = solved.get(fen)
        if r is None:
            eng = eng or uci.Engine()
            if h["kind"] == "mate":
                r = solve.solve_mate(eng, fen, movetime=600, alt_time=200, alt_nodes=3)
                if r["proven"]:
                    r["pattern"] = patterns.mate_pattern(fen, r["main"])
            else:
                r = solve_win(eng, fen) or {"proven": False}
                if r.get("main"):
                    r["proven"] = True
                    r["pattern"] = patterns.tactic(fen, r["main"])
            r["kind"] = h["kind"]
            solved.put(fen, r)
            print(h["kind"], r.get("score"), r.get("mate"), r.get("pattern"), flush=True)
        if not r.get("proven"):
            continue
        r["group"] = next(name for name in groups if fen in groups[name])
        (mates if r["kind"] == "mate" else wins).append((fen, r))
    if eng:
        eng.close()

    def pieces(fen):
        return xq.Position(fen).count()

    def side_note(fen):
        return "(黑先)" if fen.split()[1] == "b" else ""

    def key(item):
        fen, r = item
        return (r.get("mate", 0), fen)

    used = set()
    # 基本杀法: named patterns first, mates in 1..5.
    basic = []
    by_pattern = {}
    for fen, r in sorted(mates, key=key):
        if r["mate"] <= 5 and r.get("pattern") and r["group"] == "basic":
            by_pattern.setdefault(r["pattern"], []).append((fen, r))
    while len(basic) < 41 and any(by_pattern.values()):
        for name in sorted(by_pattern):
            if by_pattern[name] and len(basic) < 41:
                fen, r = by_pattern[name].pop(0)
                basic.append((fen, r, name))
                used.add(fen)
    for fen, r in sorted(mates, key=key):
        if len(basic) >= 41:
            break
        if fen not in used and 2 <= r["mate"] <= 5 and r["group"] == "basic":
            basic.append((fen, r, "杀法练习"))
            used.add(fen)
    counts = {}
    records = []
    ids = [i for i in range(1, 43) if i != 4]
    for record_id, (fen, r, name) in zip(ids, basic):
        title = numbered(counts, name) + side_note(fen)
        note = "pattern found on the board: %s" % name if name != "杀法练习" else \
            "no named pattern was recognised"
        records.append(booksrc.write_record(record_id, title, fen, booksrc.trim_to_limit(
            r["line"]), ["our own composition: position from an engine game, %s; proven mate "
                         "in %d (%s)" % (note, r["mate"], r["score"])]))
    write_book(os.path.join(BOOKS, "book1.book"),
               "# 中国象棋基本杀法 (records 1..42 but 4), generated by "
               "tools/books/make_puzzles.py; edit that tool, not this file.", records)
    print("book1: %d records" % len(records))

    # 中局杀法: 12 pieces or more, mates in 3..9.
    records, counts = [], {}
    middle = [(f, r) for f, r in sorted(mates, key=key)
              if f not in used and pieces(f) >= 12 and 3 <= r["mate"] <= 9]
    middle = sorted(middle, key=lambda x: -x[1]["mate"])[:150]
    middle.sort(key=key)
    for record_id, (fen, r) in zip(range(181, 331), middle):
        used.add(fen)
        name = "%s步杀" % chinese_number(r["mate"])
        if r.get("pattern"):
            name = r["pattern"] + name
        records.append(booksrc.write_record(
            record_id, numbered(counts, name) + side_note(fen), fen,
            booksrc.trim_to_limit(r["line"]),
            ["our own composition: position from an engine game; proven mate in %d (%s)" %
             (r["mate"], r["score"])]))
    write_book(os.path.join(BOOKS, "book4.book"),
               "# 中局杀法 (records 181..330), generated by tools/books/make_puzzles.py; edit "
               "that tool, not this file.", records)
    print("book4: %d records" % len(records))

    # 残局攻杀大全, after the classical positions: fewer pieces, mates in 3..9.
    records, counts = [], {}
    ending = [(f, r) for f, r in sorted(mates, key=key)
              if f not in used and pieces(f) < 12 and 3 <= r["mate"] <= 9][:123]
    for record_id, (fen, r) in zip(range(934, 1057), ending):
        used.add(fen)
        name = "残局%s步杀" % chinese_number(r["mate"])
        records.append(booksrc.write_record(
            record_id, numbered(counts, name) + side_note(fen), fen,
            booksrc.trim_to_limit(r["line"]),
            ["our own composition: position from an engine game; proven mate in %d (%s)" %
             (r["mate"], r["score"])]))
    write_book(os.path.join(BOOKS, "book7_endings.book"),
               "# 残局攻杀大全 (records 934..1056), generated by tools/books/make_puzzles.py; "
               "edit that tool, not this file.", records)
    print("book7 endings: %d records" % len(records))

    # 中国象棋基本战术.
    records, counts = [], {}
    named = sorted(wins, key=lambda x: (x[1].get("pattern") is None, x[0]))[:55]
    for record_id, (fen, r) in zip(range(43, 98), named):
        name = r.get("pattern") or "战术练习"
        records.append(booksrc.write_record(
            record_id, numbered(counts, name) + side_note(fen), fen, r["line"],
            ["our own composition: position from an engine game; the line wins material "
             "(%s)%s" % (r["score"], "; tactic found on the board: " + name
                         if r.get("pattern") else "")]))
    write_book(os.path.join(BOOKS, "book2.book"),
               "# 中国象棋基本战术 (records 43..97), generated by tools/books/make_puzzles.py; "
               "edit that tool, not this file.", records)
    print("book2: %d records" % len(records))


if __name__ == "__main__":
    main()
