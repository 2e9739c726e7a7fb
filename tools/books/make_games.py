"""Whole games for 橘中秘(上)全局篇 (334..382) and positions for the puzzle books.

A game: the opening's own moves, then the winner played by Fairy-Stockfish
(WIN_TIME ms a move, MultiPV 2) against a loser that picks among its engine's
top four moves (LOSE_TIME ms) and now and then any legal move, to mate; kept
when it has 40 plies or more and ends in mate, or, after MAX_PLIES, with the
winner a chariot or more ahead. Where the winner's second choice was within
CLOSE centipawns, the turning point gets it as a variation with the engine's
line. Every move of the game is replayed through xq.py.

Harvest: at some of the loser's turns a few other legal moves are tried with
a short search; positions where the winner then mates in 1..9, or wins three
points of material or more by force, go into build/books-work/harvest.json
for make_puzzles.py. Further games that are not kept as records add to it.

usage: make_games.py [GAMES_FOR_HARVEST]
       make_games.py --mates-from-games   (the winner's mate in each kept game, for
                                           make_puzzles.py)
"""
import os
import random
import sys

import booksrc
import uci
import xq
from common import BOOKS, Cache, chinese_number, write_book

WIN_TIME = 150
LOSE_TIME = 40
PROBE_TIME = 40
CLOSE = 15
MAX_PLIES = 200

GAME_OPENINGS = [
    ("顺炮直车对横车", "炮二平五 炮8平5 马二进三 马8进7 车一平二 车9进1", 9),
    ("顺炮直车对缓开车", "炮二平五 炮8平5 马二进三 马8进7 车一平二 马2进3", 8),
    ("顺炮横车对直车", "炮二平五 炮8平5 马二进三 马8进7 车一进一 车9平8", 8),
    ("顺炮缓开车", "炮二平五 炮8平5 马二进三 马2进3", 8),
    ("列炮", "炮二平五 炮2平5 马二进三 马8进7", 8),
    ("列炮直车", "炮二平五 炮2平5 马二进三 马2进3 车一平二 车1平2", 8),
]
HARVEST_OPENINGS = [
    "炮二平五 马8进7 马二进三 马2进3", "炮二平五 马8进7 马二进三 车9平8 车一平二 马2进3",
    "兵七进一 炮2平3", "相三进五 炮8平5", "马二进三 卒7进1", "炮二平六 炮8平5",
    "炮二平五 马2进3 马二进三 炮8平6", "炮二平五 炮8平5", "炮二平五 炮2平5", "兵七进一 卒7进1",
]


def gain(before, after, side):
    return (xq.material(after, side) - xq.material(after, xq.other(side))) - \
        (xq.material(before, side) - xq.material(before, xq.other(side)))


class Player:
    def __init__(self, harvest):
        self.eng = uci.Engine()
        self.harvest = harvest

    def probe(self, moves, pos, rng, winner, tag):
        """Tries a few of the loser's other moves for a forced mate or win."""
        legal = pos.legal_moves()
        for m in rng.sample(legal, min(4, len(legal))):
            trial = moves + [m]
            after = pos.make(m)
            if after.is_mate():
                continue
            lines, _ = self.eng.search(xq.START_FEN, trial, movetime=PROBE_TIME)
            if 1 not in lines:
                continue
            score, pv = lines[1]
            fen = after.fen()
            if self.harvest.get(fen):
                continue
            if score.wins() and score.value <= 9:
                self.harvest.put(fen, {"kind": "mate", "mate": score.value, "pieces":
                                       after.count(), "from": tag})
            elif not score.is_mate() and score.value >= 350 and len(pv) >= 3:
                try:
                    end = xq.replay(fen, pv[:5])
                except ValueError:
                    continue
                best = max(gain(after, end[k], winner) for k in range(1, len(end)))
                if best >= 3 and gain(after, end[-1], winner) >= 3:
                    self.harvest.put(fen, {"kind": "win", "cp": score.value, "pieces":
                                           after.count(), "from": tag})

    def play(self, prefix, winner, seed, tag, keep_variations, win_time=WIN_TIME):
        rng = random.Random(seed)
        moves = list(prefix)
        history = xq.replay(xq.START_FEN, moves)
        pos = history[-1]
        turning = {}
        self.eng.new_game()
        while len(moves) < MAX_PLIES:
            if pos.is_mate():
                return moves, turning, "mate" if pos.side != winner else None
            if pos.side == winner:
                lines, best = self.eng.search(xq.START_FEN, moves, movetime=win_time,
                                              multipv=2 if keep_variations else 1)
                if best is None:
                    return None
                if keep_variations and 2 in lines and len(moves) >= 12:
                    (s1, pv1), (s2, pv2) = lines[1], lines[2]
                    if not s1.is_mate() and not s2.is_mate() and s1.value - s2.value <= CLOSE \
                            and abs(s1.value) < 300 and pv2:
                        turning[len(moves)] = pv2[:6]
                move = lines[1][1][0] if 1 in lines and lines[1][1] else best
            else:
                if len(moves) >= 16 and rng.random() < 0.5:
                    self.probe(moves, pos, rng, winner, tag)
                lines, best = self.eng.search(xq.START_FEN, moves, movetime=LOSE_TIME, multipv=4)
                if best is None:
                    return None
                options = [pv[0] for _, (s, pv) in sorted(lines.items()) if pv]
                move = rng.choice(options) if options else best
                if rng.random() < 0.05:
                    move = rng.choice(pos.legal_moves())
            legal = pos.legal_moves()
            if move not in legal:
                return None
            if xq.shuttle_forbidden(moves + [move], history):
                others = [m for m in legal if not xq.shuttle_forbidden(moves + [m], history)]
                if not others:
                    return None
                move = rng.choice(others)
            moves.append(move)
            pos = pos.make(move)
            history.append(pos)
        lead = xq.material(pos, winner) - xq.material(pos, xq.other(winner))
        return (moves, turning, "material") if lead >= 9 else None

    def close(self):
        self.eng.close()


def game_record(record_id, title, opening, moves, turning, result, winner):
    line = booksrc.plain(moves)
    kept = 0
    for ply in sorted(turning):
        if kept == 3 or ply >= len(moves) - 6:
            break
        variation = turning[ply]
        if variation[0] == moves[ply]:
            continue
        try:
            xq.replay(xq.START_FEN, moves[:ply] + variation)
        except ValueError:
            continue
        line[ply] = booksrc.node(moves[ply], [booksrc.plain(variation)])
        kept += 1
    line = booksrc.trim_to_limit(line)
    how = "mate" if result == "mate" else "a material win of a chariot or more"
    comments = ["engine-made game: %s, then Fairy-Stockfish (%d ms, MultiPV 2) for %s against a "
                "weaker player; %d plies to %s" % (opening, WIN_TIME,
                                                    "Red" if winner == xq.RED else "Black",
                                                    len(moves), how)]
    return booksrc.write_record(record_id, title, xq.START_FEN, line, comments)


def mates_from_games(games, harvest):
    """The position of each kept game where the winner's mate first shows,
    searching back from the end at the winner's turns."""
    eng = uci.Engine()
    for key, got in sorted(games.data.items()):
        if not got.get("ok") or got.get("result") != "mate":
            continue
        moves = got["moves"]
        first = None
        for ply in range(len(moves) - 1, max(len(moves) - 24, 16), -2):
            lines, _ = eng.search(xq.START_FEN, moves[:ply], movetime=150)
            score = lines.get(1, (None,))[0]
            if score is None or not score.wins() or score.value > 9:
                break
            first = (ply, score.value)
        if first and first[1] >= 3:
            pos = xq.replay(xq.START_FEN, moves[:first[0]])[-1]
            if not harvest.get(pos.fen()):
                harvest.put(pos.fen(), {"kind": "mate", "mate": first[1],
                                        "pieces": pos.count(), "from": "game " + key})
                print("mate from", key, first, pos.count(), flush=True)
    eng.close()


def main():
    if "--mates-from-games" in sys.argv:
        mates_from_games(Cache("games"), Cache("harvest"))
        return
    extra = int(sys.argv[1]) if len(sys.argv) > 1 else 0
    harvest = Cache("harvest")
    games = Cache("games")
    player = Player(harvest)
    records, record_id = [], 334
    for name, chinese, count in GAME_OPENINGS:
        prefix = xq.line_from_chinese(xq.START_FEN, chinese)
        made = 0
        for attempt in range(count * 4):
            if made == count:
                break
            winner = xq.BLACK if attempt % 3 == 2 else xq.RED
            key = "%s %d" % (name, attempt)
            got = games.get(key)
            if got is None:
                played = player.play(prefix, winner, key, "game " + key, True)
                got = {"ok": False}
                if played and played[2] and len(played[0]) >= 40:
                    got = {"ok": True, "moves": played[0], "turning": played[1],
                           "result": played[2], "winner": winner}
                games.put(key, got)
                print(key, got["ok"], len(got.get("moves", [])), got.get("result"), flush=True)
            if not got["ok"]:
                continue
            made += 1
            turning = {int(k): v for k, v in got["turning"].items()}
            title = "%s %s(%s)" % (name, "红胜" if got["winner"] == xq.RED else "黑胜",
                                   chinese_number(made))
            records.append(game_record(record_id, title, chinese, got["moves"], turning,
                                       got["result"], got["winner"]))
            record_id += 1
    write_book(os.path.join(BOOKS, "book5.book"),
               "# 橘中秘(上)全局篇 (records 334..382), generated by tools/books/make_games.py; "
               "edit that tool, not this file.", records)
    print("book5: records 334..%d" % (record_id - 1), flush=True)
    for i in range(extra):
        key = "harvest %d" % i
        if games.get(key):
            continue
        rng = random.Random(key)
        prefix = xq.line_from_chinese(xq.START_FEN, rng.choice(HARVEST_OPENINGS))
        winner = rng.choice([xq.RED, xq.BLACK])
        player.play(prefix, winner, key, key, False, win_time=60)
        games.put(key, {"ok": False, "harvest": True})
        print(key, "harvest now", len(harvest.data), flush=True)
    player.close()


if __name__ == "__main__":
    main()
