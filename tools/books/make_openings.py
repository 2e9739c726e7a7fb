"""The opening books: 中国象棋布局选 (103..180), 梅花泉 (1057..1099) and
现代布局精要 (1100..1195).

Each record starts with the named opening's own moves (written below in
Chinese notation) and is carried on by Fairy-Stockfish to 18..26 plies; each
record of one opening deviates at different plies to a close second choice
(within CLOSE centipawns). Up to two of the close second choices are kept as
variations with a few plies of the engine's line. The end of the main line
and of every variation is searched again and kept only when neither side is
ahead by more than LIMIT centipawns: no line ends in a material blunder.

usage: make_openings.py   (search results are cached in build/books-work)
"""
import os
import random

import booksrc
import uci
import xq
from common import BOOKS, Cache, chinese_number, write_book

MOVETIME = 120
CLOSE = 30
LIMIT = 150

# (name, opening moves, records)
BOOK3 = [
    ("中炮对屏风马", "炮二平五 马8进7 马二进三 马2进3", 10),
    ("中炮对反宫马", "炮二平五 马2进3 马二进三 炮8平6 车一平二 马8进7", 6),
    ("顺炮直车对横车", "炮二平五 炮8平5 马二进三 马8进7 车一平二 车9进1", 6),
    ("顺炮直车对缓开车", "炮二平五 炮8平5 马二进三 马8进7 车一平二 马2进3", 5),
    ("中炮对列炮", "炮二平五 炮2平5 马二进三 马8进7", 6),
    ("中炮对单提马", "炮二平五 马2进3 马二进三 马8进9", 4),
    ("中炮对三步虎", "炮二平五 马8进7 马二进三 炮8平9", 4),
    ("仙人指路对卒底炮", "兵七进一 炮2平3", 5),
    ("仙人指路对飞象", "兵七进一 象3进5", 4),
    ("飞相对左中炮", "相三进五 炮8平5", 4),
    ("飞相对士角炮", "相三进五 炮8平6", 3),
    ("起马对挺卒", "马二进三 卒7进1", 4),
    ("过宫炮对左中炮", "炮二平六 炮8平5", 4),
    ("士角炮对进马", "炮二平四 马8进7", 3),
    ("对兵局", "兵七进一 卒7进1", 5),
    ("中炮对进左马", "炮二平五 马2进3 马二进三 车1平2", 5),
]
BOOK8 = [
    ("中炮过河车对屏风马", "炮二平五 马8进7 马二进三 车9平8 车一平二 马2进3 兵七进一 卒7进1 车二进六", 8),
    ("中炮巡河车对屏风马", "炮二平五 马8进7 马二进三 车9平8 车一平二 马2进3 车二进四", 6),
    ("中炮七路马对屏风马", "炮二平五 马8进7 马二进三 车9平8 车一平二 马2进3 马八进七", 6),
    ("中炮进三兵对屏风马", "炮二平五 马8进7 马二进三 车9平8 车一平二 马2进3 兵三进一", 6),
    ("中炮进七兵对屏风马", "炮二平五 马8进7 马二进三 车9平8 车一平二 马2进3 兵七进一", 6),
    ("五六炮对屏风马", "炮二平五 马8进7 马二进三 车9平8 车一平二 马2进3 炮八平六", 6),
    ("五七炮对屏风马",
     "炮二平五 马8进7 马二进三 车9平8 车一平二 马2进3 兵七进一 卒7进1 马八进九 象3进5 炮八平七", 5),
]
BOOK9 = [
    ("五七炮对屏风马",
     "炮二平五 马8进7 马二进三 车9平8 车一平二 马2进3 兵三进一 卒3进1 马八进九 象7进5 炮八平七", 12),
    ("五七炮对反宫马", "炮二平五 马2进3 马二进三 炮8平6 车一平二 马8进7 马八进九 车9平8 炮八平七", 8),
    ("五六炮对屏风马", "炮二平五 马8进7 马二进三 马2进3 车一平二 车9平8 兵七进一 卒7进1 炮八平六", 8),
    ("五六炮对反宫马", "炮二平五 马2进3 马二进三 炮8平6 车一平二 马8进7 炮八平六", 7),
    ("中炮过河车对屏风马", "炮二平五 马8进7 马二进三 车9平8 车一平二 马2进3 车二进六", 10),
    ("中炮过河车对单提马", "炮二平五 马2进3 马二进三 马8进9 车一平二 车9平8 车二进六", 6),
    ("中炮对反宫马", "炮二平五 马2进3 马二进三 炮8平6 车一平二 马8进7 兵三进一", 7),
    ("飞相对左中炮", "相三进五 炮8平5 马二进三 马8进7", 7),
    ("飞相对过宫炮", "相三进五 炮8平4", 5),
    ("飞相对进卒", "相三进五 卒7进1", 5),
    ("仙人指路对卒底炮", "兵七进一 炮2平3 炮二平五 象3进5", 6),
    ("仙人指路对中炮", "兵七进一 炮8平5", 5),
    ("起马对进卒", "马二进三 卒7进1 兵七进一", 5),
    ("过宫炮对左中炮", "炮二平六 炮8平5 马二进三 马8进7", 5),
]

BOOKS_OUT = [
    ("book3", "中国象棋布局选", 103, 180, BOOK3),
    ("book8", "梅花泉", 1057, 1099, BOOK8),
    ("book9", "现代布局精要", 1100, 1195, BOOK9),
]


class Searcher:
    def __init__(self):
        self.cache = Cache("openings")
        self.eng = None

    def top(self, moves):
        """[(move, cp, pv)] best first, side to move's view."""
        key = " ".join(moves)
        hit = self.cache.get(key)
        if hit is None:
            self.eng = self.eng or uci.Engine()
            lines, _ = self.eng.search(xq.START_FEN, moves, movetime=MOVETIME, multipv=3)
            hit = [(pv[0], s.cp(), pv[:8]) for _, (s, pv) in sorted(lines.items()) if pv]
            self.cache.put(key, hit)
        return hit

    def red_view(self, moves):
        best = self.top(moves)
        if not best:
            return 0
        cp = best[0][1]
        return cp if len(moves) % 2 == 0 else -cp


def make_record(searcher, prefix, rng, plies, deviate):
    moves = list(prefix)
    alternatives = {}
    while len(moves) < plies:
        top = searcher.top(moves)
        if not top:
            return None
        choice = top[0]
        close = [t for t in top[1:] if top[0][1] - t[1] <= CLOSE]
        if close and len(moves) in deviate:
            choice = close[0]
        others = [t for t in top if t[0] != choice[0] and top[0][1] - t[1] <= CLOSE]
        if others and len(moves) >= len(prefix) and rng.random() < 0.35 and len(alternatives) < 2:
            alternatives[len(moves)] = others[0]
        moves.append(choice[0])
    if abs(searcher.red_view(moves)) > LIMIT:
        return None
    line = booksrc.plain(moves)
    ends = ["main line ends at %+d" % searcher.red_view(moves)]
    for ply, (move, _, pv) in sorted(alternatives.items()):
        variation = pv[:6]
        try:
            xq.replay(xq.START_FEN, moves[:ply] + variation)
        except ValueError:
            continue
        score = searcher.red_view(moves[:ply] + variation)
        if abs(score) > LIMIT:
            continue
        line[ply] = booksrc.node(moves[ply], [booksrc.plain(variation)])
        ends.append("variation at ply %d ends at %+d" % (ply + 1, score))
    return moves, line, ends


class Opening:
    def __init__(self, name, chinese, count):
        self.name, self.chinese, self.count = name, chinese, count
        self.prefix = xq.line_from_chinese(xq.START_FEN, chinese)
        self.seen, self.made, self.attempt = set(), 0, 0

    def next(self, searcher, record_id, tries):
        """One more record of this opening, or None after tries attempts."""
        for _ in range(tries):
            attempt = self.attempt
            self.attempt += 1
            rng = random.Random("%s %d" % (self.name, attempt))
            plies = rng.randint(max(18, len(self.prefix) + 6), 26)
            after = range(len(self.prefix), plies)
            deviate = set(rng.sample(after, min(len(after), 1 + attempt % 3))) \
                if attempt else set()
            got = make_record(searcher, self.prefix, rng, plies, deviate)
            if got is None or tuple(got[0]) in self.seen:
                continue
            self.seen.add(tuple(got[0]))
            self.made += 1
            title = "%s(%s)" % (self.name, chinese_number(self.made))
            comments = ["%s: opening moves %s; carried on by Fairy-Stockfish (%d ms a "
                        "ply, MultiPV 3)" % (self.name, self.chinese, MOVETIME)] + got[2]
            return booksrc.write_record(record_id, title, xq.START_FEN, got[1], comments)
        return None


def main():
    searcher = Searcher()
    for book, caption, first, last, table in BOOKS_OUT:
        assert sum(n for _, _, n in table) == last - first + 1, book
        records, record_id = [], first
        openings = [Opening(*row) for row in table]
        for o in openings:
            while o.made < o.count:
                text = o.next(searcher, record_id, o.count * 6 - o.attempt)
                if text is None:
                    break
                records.append(text)
                record_id += 1
            print("%s %s: %d of %d" % (book, o.name, o.made, o.count), flush=True)
        # An opening that gave fewer lines than planned leaves its ids to the others.
        for o in openings * 3:
            if record_id > last:
                break
            text = o.next(searcher, record_id, 6)
            if text is not None:
                records.append(text)
                record_id += 1
                print("%s %s: one more" % (book, o.name), flush=True)
        write_book(os.path.join(BOOKS, book + ".book"),
                   "# %s (records %d..%d), generated by tools/books/make_openings.py; edit "
                   "that tool, not this file.\n# Scores are centipawns from Red's view, "
                   "Fairy-Stockfish." % (caption, first, last), records)
        print("%s: records %d..%d" % (book, first, record_id - 1), flush=True)
    if searcher.eng:
        searcher.eng.close()


if __name__ == "__main__":
    main()
