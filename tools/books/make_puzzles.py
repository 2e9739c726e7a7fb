"""The composed puzzle books from the positions make_games.py harvested:
中国象棋基本杀法 (1..42, forced mates in 1..5, record 4 kept as written),
中国象棋基本战术 (43..97, forced material wins, and mates where a composed
tactic ends in one), 中局杀法 (181..330, mates in
3..9 with 12 pieces or more) and the further endgame wins of 残局攻杀大全
(934..1056, mates in 3..9 with fewer pieces).

Every mate is solved again with a longer search (solve.py: the engine's line
carried to a position without a legal move, the defender's other defences as
variations). A win of material is kept when a one-second search still gives
the attacker 300 centipawns or more and its line wins three points or more
(chariot 9, cannon 4.5, horse 4, advisor and elephant 2, soldier 1), which
each defence kept as a variation also does. Titles name a pattern only when
patterns.py finds it on the board. 基本杀法 also holds the mates of
composed.py, each kept when its proven mate shows the pattern it was
composed for, and 基本战术 opens with its tactics, each kept when the
winning line (a search 16 plies deep, or the proven mate when that search
sees one) shows the tactic.

usage: make_puzzles.py
"""
import os
import re

import booksrc
import composed
import patterns
import solve
import uci
import xq
from common import BOOKS, Cache, chinese_number, write_book



def numbered(counts, name):
    counts[name] = counts.get(name, 0) + 1
    return "%s(%s)" % (name, chinese_number(counts[name]))


def solve_win(eng, fen, movetime=700, depth=None):
    """A line that wins material: by a search of movetime ms, or of depth
    plies when depth is given (the composed positions, whose lines a short
    search cuts too early)."""
    lines, _ = eng.search(fen, movetime=None if depth else movetime, depth=depth, multipv=1)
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
    found, _ = eng.search(fen, main[:1], movetime=None if depth else 250,
                          depth=depth - 2 if depth else None, multipv=3)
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


def solve_tactic(eng, fen):
    """A composed tactic's line: a win of material by a search 16 plies deep,
    or, when that search sees a mate, the mate proven to the end (a tactic
    such as 弃子 or 解杀还杀 may end in mate rather than in material)."""
    won = solve_win(eng, fen, depth=16)
    if won:
        return won
    lines, _ = eng.search(fen, depth=16, multipv=1)  # the hash still holds it
    if 1 not in lines or not lines[1][0].wins():
        return {}
    mate = solve.solve_mate(eng, fen, movetime=1500, alt_time=300, alt_nodes=3)
    return mate if mate["proven"] and mate["mate"] <= 7 else {}


def kept_counts(path):
    """How many records of each name a hand-written source holds."""
    counts = {}
    with open(os.path.join(BOOKS, path), encoding="utf-8") as f:
        for line in f:
            match = re.match(r"record \d+ (.+)\((.+)\)\s*$", line)
            if match:
                counts[match.group(1)] = counts.get(match.group(1), 0) + 1
    return counts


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
    wanted = {"basic": 120, "middle": 220, "ending": 140, "win": 260}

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
    def composed_kept(cache, entries, solve_one, kept, key):
        """(fen, result) of each composed position whose solution kept(name,
        fen, result) accepts, with its name under key."""
        nonlocal eng
        out = []
        for name, pieces in entries:
            fen = composed.fen(pieces)
            why = composed.legal(fen)
            assert why is None, (name, pieces, why)
            r = cache.get(fen)
            if r is None:
                eng = eng or uci.Engine()
                r = solve_one(eng, fen)
                cache.put(fen, r)
            ok = bool(kept(name, fen, r))
            print("composed", name, r.get("score"), r.get("mate"), ok, flush=True)
            if ok:
                out.append((fen, dict(r, **{key: name})))
        return out

    # The composed mates, each kept when the mate the search plays shows its
    # pattern; the composed tactics, when the winning line shows the tactic.
    shown = composed_kept(
        Cache("composed"), composed.POSITIONS,
        lambda e, fen: solve.solve_mate(e, fen, movetime=1500, alt_time=300, alt_nodes=3),
        lambda name, fen, r: r["proven"] and r["mate"] <= 5 and
        patterns.shows(name, fen, r["main"]), "pattern")
    tactics_shown = composed_kept(
        Cache("composed_tactics"), composed.TACTICS, solve_tactic,
        lambda name, fen, r: r.get("main") and patterns.line_tactic(fen, r["main"]) == name,
        "tactic")
    if eng:
        eng.close()

    def pieces(fen):
        return xq.Position(fen).count()

    def key(item):
        fen, r = item
        return (r.get("mate", 0), fen)

    def origin(fen):
        if fen in composed_fens:
            return "our own composition: placed by hand to show %s" % composed_fens[fen]
        if fen in composed_tactics:
            return "our own composition: placed by hand to show %s" % composed_tactics[fen]
        return "our own composition: %s" % (
            "a random placement of a few pieces" if normal[fen].get("from") == "random ending"
            else "a position from an engine game")

    used = set()
    composed_fens = {fen: r["pattern"] for fen, r in shown}
    composed_tactics = {fen: r["tactic"] for fen, r in tactics_shown}

    def book(path, header, ids, items, name_of, note_of, counts=None):
        """Writes the records, each numbered within its name (counts: the
        numbers the hand-written records of the book already took); a record
        whose main line holds a move no code names is left out."""
        counts, records = dict(counts or {}), []
        ids = list(ids)
        for fen, r in items:
            if len(records) == len(ids):
                break
            counts_before = dict(counts)
            try:
                records.append(booksrc.write_record(
                    ids[len(records)], numbered(counts, name_of(r)), fen,
                    booksrc.trim_to_limit(r["line"]), [origin(fen) + "; " + note_of(r)]))
                used.add(fen)
            except ValueError:
                counts.clear()
                counts.update(counts_before)
        write_book(os.path.join(BOOKS, path), "# %s, generated by tools/books/make_puzzles.py; "
                   "edit that tool, not this file." % header, records)
        print("%s: %d records" % (path, len(records)), flush=True)

    def proven_mate(r):
        return "proven mate in %d (%s)" % (r["mate"], r["score"])

    # 基本杀法: named patterns first, round the patterns in turn; mates in 1..5.
    by_pattern = {}
    for fen, r in sorted(mates, key=key):
        if r["mate"] <= 5 and r.get("pattern") and r["group"] == "basic":
            by_pattern.setdefault(r["pattern"], []).append((fen, r))
    # Two of each pattern the games gave, then the composed ones, the first
    # of each pattern before the second, then the rest of the games'
    # patterns while ids are left.
    composed_by_pattern = {}
    for fen, r in shown:
        composed_by_pattern.setdefault(r["pattern"], []).append((fen, r))
    shown = [item for rank in range(max(map(len, composed_by_pattern.values()), default=0))
             for items in composed_by_pattern.values() if rank < len(items)
             for item in items[rank:rank + 1]]
    basic = []
    for limit in (2, None):
        taken = 0
        while any(by_pattern.values()) and (limit is None or taken < limit):
            for name in sorted(by_pattern):
                if by_pattern[name]:
                    basic.append(by_pattern[name].pop(0))
            taken += 1
        if limit is not None:
            basic += shown
    basic += [(f, r) for f, r in sorted(mates, key=key)
              if r["group"] == "basic" and 2 <= r["mate"] <= 5 and not r.get("pattern")]
    book("book1.book", "中国象棋基本杀法 (records 1..42 but 4)", [i for i in range(1, 43) if i != 4],
         basic, lambda r: r.get("pattern") or "杀法练习",
         lambda r: proven_mate(r) + ("; the mate shows the pattern %s, found on the board" %
                                     r["pattern"] if r.get("pattern") else ""),
         kept_counts("book1_kept.book"))

    # 中局杀法: 12 pieces or more, mates in 3..9, the longest first.
    middle = [(f, r) for f, r in sorted(mates, key=key)
              if f not in used and pieces(f) >= 12 and 3 <= r["mate"] <= 9]
    middle = sorted(middle, key=lambda x: -x[1]["mate"])[:160]
    middle.sort(key=key)
    book("book4.book", "中局杀法 (records 181..330)", range(181, 331), middle,
         lambda r: (r.get("pattern") or "") + "%s步杀" % chinese_number(r["mate"]), proven_mate)

    # 残局攻杀大全, after the classical positions: fewer pieces, mates in 3..9.
    ending = [(f, r) for f, r in sorted(mates, key=key)
              if f not in used and pieces(f) < 12 and 3 <= r["mate"] <= 9]
    book("book7_endings.book", "残局攻杀大全 (records 934..1056)", range(934, 1057), ending,
         lambda r: "残局%s步杀" % chinese_number(r["mate"]), proven_mate)

    # 中国象棋基本战术: the composed tactics, then the games' lines, those
    # whose tactic patterns.line_tactic tells from the line's first moves
    # first; the title names the tactic only when it does.
    named = sorted(((fen, dict(r, tactic=patterns.line_tactic(fen, r["main"])))
                    for fen, r in wins), key=lambda x: (x[1]["tactic"] is None, x[0]))
    named = tactics_shown + named
    book("book2.book", "中国象棋基本战术 (records 43..97)", range(43, 98), named,
         lambda r: r["tactic"] or "战术练习",
         lambda r: "%s%s" % (
             proven_mate(r) if r.get("mate") else "the line wins material (%s)" % r["score"],
             "; tactic told from the line's first moves: " + r["tactic"]
             if r["tactic"] else ""))

if __name__ == "__main__":
    main()
