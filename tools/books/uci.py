"""Fairy-Stockfish over UCI, one thread, for the book pipeline.

The Debian build counts ranks from 1; the books count from 0. This wrapper
speaks the books' ICCS ("h2e2") on its side and converts.
"""
import os
import subprocess

ENGINE = os.environ.get("FAIRY_STOCKFISH", "/usr/games/fairy-stockfish")


def to_engine(move):
    return move[0] + str(int(move[1]) + 1) + move[2] + str(int(move[3:4]) + 1) \
        if len(move) == 4 else move


def _split(text):
    # "d9d10" / "e10e9": letter, digits, letter, digits
    i = 1
    while text[i].isdigit():
        i += 1
    return text[0] + text[1:i], text[i:]


def from_engine(move):
    a, b = _split(move)
    return a[0] + str(int(a[1:]) - 1) + b[0] + str(int(b[1:]) - 1)


class Score:
    def __init__(self, kind, value):
        self.kind, self.value = kind, value  # "cp" or "mate", side to move's view

    def is_mate(self):
        return self.kind == "mate"

    def wins(self):
        return self.kind == "mate" and self.value > 0

    def cp(self):
        if self.kind == "mate":
            return 100000 if self.value > 0 else -100000
        return self.value

    def __repr__(self):
        return "%s %d" % (self.kind, self.value)


class Engine:
    def __init__(self, hash_mb=64):
        self.proc = subprocess.Popen(["nice", "-n", "15", ENGINE], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, bufsize=1)
        self.send("uci")
        self.until("uciok")
        self.send("setoption name UCI_Variant value xiangqi")
        self.send("setoption name Threads value 1")
        self.send("setoption name Hash value %d" % hash_mb)
        self.multipv = 1
        self.sync()

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def until(self, word):
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("fairy-stockfish ended")
            if line.startswith(word):
                return line

    def sync(self):
        self.send("isready")
        self.until("readyok")

    def option(self, name, value):
        self.send("setoption name %s value %s" % (name, value))

    def new_game(self):
        self.send("ucinewgame")
        self.sync()

    def search(self, fen, moves=(), movetime=None, depth=None, nodes=None, multipv=1,
               mate=None):
        """{multipv index: (Score, pv list)} and the best move, from the side
        to move's view, ICCS moves."""
        if multipv != self.multipv:
            self.option("MultiPV", multipv)
            self.multipv = multipv
        pos = "position fen " + fen
        if moves:
            pos += " moves " + " ".join(to_engine(m) for m in moves)
        self.send(pos)
        go = "go"
        if depth:
            go += " depth %d" % depth
        if movetime:
            go += " movetime %d" % movetime
        if nodes:
            go += " nodes %d" % nodes
        if mate:
            go += " mate %d" % mate
        self.send(go)
        lines = {}
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("fairy-stockfish ended")
            words = line.split()
            if not words:
                continue
            if words[0] == "bestmove":
                best = None if words[1] in ("(none)", "0000") else from_engine(words[1])
                return lines, best
            if words[0] != "info" or "pv" not in words or "score" not in words:
                continue
            if "lowerbound" in words or "upperbound" in words:
                continue
            k = words.index("score")
            score = Score(words[k + 1], int(words[k + 2]))
            index = int(words[words.index("multipv") + 1]) if "multipv" in words else 1
            pv = [from_engine(m) for m in words[words.index("pv") + 1:]]
            lines[index] = (score, pv)

    def close(self):
        try:
            self.send("quit")
            self.proc.wait(timeout=5)
        except Exception:
            self.proc.kill()
