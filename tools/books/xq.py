"""Xiangqi rules for the book pipeline: FEN, legal moves, check and mate.

Squares are row * 9 + column, row 0 at Black's edge (the top of the board as
the books draw it). Moves are ICCS strings such as "h2e2" (files a..i from
Red's left, ranks 0..9 from Red's edge), the form the book sources accept.
"""

RED, BLACK = "w", "b"
START_FEN = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w"


def side_of(piece):
    return RED if piece.isupper() else BLACK


def other(side):
    return BLACK if side == RED else RED


def sq(row, col):
    return row * 9 + col


def name(square):
    return "abcdefghi"[square % 9] + str(9 - square // 9)


def parse_square(text):
    return sq(9 - int(text[1]), "abcdefghi".index(text[0]))


class Position:
    def __init__(self, fen=START_FEN):
        parts = fen.split()
        self.board = [None] * 90
        for row, rank in enumerate(parts[0].split("/")):
            col = 0
            for ch in rank:
                if ch.isdigit():
                    col += int(ch)
                else:
                    self.board[sq(row, col)] = ch
                    col += 1
        self.side = parts[1] if len(parts) > 1 else RED

    def copy(self):
        p = Position.__new__(Position)
        p.board = self.board[:]
        p.side = self.side
        return p

    def fen(self):
        rows = []
        for row in range(10):
            text, gap = "", 0
            for col in range(9):
                piece = self.board[sq(row, col)]
                if piece is None:
                    gap += 1
                else:
                    text += (str(gap) if gap else "") + piece
                    gap = 0
            rows.append(text + (str(gap) if gap else ""))
        return "/".join(rows) + " " + self.side

    def king(self, side):
        target = "K" if side == RED else "k"
        for s in range(90):
            if self.board[s] == target:
                return s
        return None

    def count(self):
        return sum(1 for p in self.board if p is not None)

    # --- generation ---
    def pseudo_moves(self, side):
        out = []
        b = self.board
        for s in range(90):
            p = b[s]
            if p is None or side_of(p) != side:
                continue
            r, c = divmod(s, 9)
            kind = p.upper()

            def add(rr, cc):
                if 0 <= rr < 10 and 0 <= cc < 9:
                    t = b[sq(rr, cc)]
                    if t is None or side_of(t) != side:
                        out.append((s, sq(rr, cc)))

            if kind == "K" or kind == "A":
                steps = [(1, 0), (-1, 0), (0, 1), (0, -1)] if kind == "K" else \
                    [(1, 1), (1, -1), (-1, 1), (-1, -1)]
                for dr, dc in steps:
                    rr, cc = r + dr, c + dc
                    if 3 <= cc <= 5 and ((side == RED and 7 <= rr <= 9) or
                                         (side == BLACK and 0 <= rr <= 2)):
                        add(rr, cc)
            elif kind == "B":
                for dr, dc in [(2, 2), (2, -2), (-2, 2), (-2, -2)]:
                    rr, cc = r + dr, c + dc
                    if not (0 <= rr < 10 and 0 <= cc < 9):
                        continue
                    if (side == RED and rr < 5) or (side == BLACK and rr > 4):
                        continue
                    if b[sq(r + dr // 2, c + dc // 2)] is None:
                        add(rr, cc)
            elif kind == "N":
                for dr, dc, lr, lc in [(2, 1, 1, 0), (2, -1, 1, 0), (-2, 1, -1, 0),
                                       (-2, -1, -1, 0), (1, 2, 0, 1), (-1, 2, 0, 1),
                                       (1, -2, 0, -1), (-1, -2, 0, -1)]:
                    rr, cc = r + dr, c + dc
                    if 0 <= rr < 10 and 0 <= cc < 9 and b[sq(r + lr, c + lc)] is None:
                        add(rr, cc)
            elif kind == "R" or kind == "C":
                for dr, dc in [(1, 0), (-1, 0), (0, 1), (0, -1)]:
                    rr, cc = r + dr, c + dc
                    jumped = False
                    while 0 <= rr < 10 and 0 <= cc < 9:
                        t = b[sq(rr, cc)]
                        if kind == "R":
                            if t is None:
                                out.append((s, sq(rr, cc)))
                            else:
                                if side_of(t) != side:
                                    out.append((s, sq(rr, cc)))
                                break
                        else:
                            if not jumped:
                                if t is None:
                                    out.append((s, sq(rr, cc)))
                                else:
                                    jumped = True
                            elif t is not None:
                                if side_of(t) != side:
                                    out.append((s, sq(rr, cc)))
                                break
                        rr += dr
                        cc += dc
            elif kind == "P":
                fwd = -1 if side == RED else 1
                add(r + fwd, c)
                crossed = r <= 4 if side == RED else r >= 5
                if crossed:
                    add(r, c - 1)
                    add(r, c + 1)
        return out

    def attacked_king(self, side):
        """Whether side's king is attacked, the facing kings included."""
        k = self.king(side)
        if k is None:
            return True
        opp = other(side)
        enemy_king = self.king(opp)
        if enemy_king is not None and enemy_king % 9 == k % 9:
            lo, hi = sorted((k, enemy_king))
            if all(self.board[s] is None for s in range(lo + 9, hi, 9)):
                return True
        return any(t == k for _, t in self.pseudo_moves(opp))

    def make(self, move):
        """A new position after an ICCS move (no legality check)."""
        f, t = parse_square(move[:2]), parse_square(move[2:4])
        p = self.copy()
        p.board[t] = p.board[f]
        p.board[f] = None
        p.side = other(self.side)
        return p

    def legal_moves(self):
        out = []
        for f, t in self.pseudo_moves(self.side):
            m = name(f) + name(t)
            if not self.make(m).attacked_king(self.side):
                out.append(m)
        return out

    def in_check(self):
        return self.attacked_king(self.side)

    def is_mate(self):
        """No legal move: in xiangqi the side to move has lost."""
        return not self.legal_moves()

    def capture(self, move):
        return self.board[parse_square(move[2:4])]


def shuttle_forbidden(moves, positions):
    """The program refuses a quiet move that goes on with a shuttle in which
    both sides have been moving one piece to and fro for seven plies (not the
    king, and only when the mover has a chariot, cannon, horse or soldier).
    moves[-1] is the candidate; positions[i] is the position before moves[i]."""
    n = len(moves)
    if n < 7:
        return False
    m = moves[n - 7:][::-1]  # m[0] is the candidate, m[6] seven plies back
    if positions[n - 1].capture(m[0]) is not None:
        return False
    fr, to = lambda x: x[:2], lambda x: x[2:]
    opponent = m[1] == m[5] and fr(m[1]) == to(m[3]) and to(m[1]) == fr(m[3])
    if not opponent:
        return False
    before = positions[n - 1]
    piece = before.board[parse_square(m[0][:2])]
    mover = m[0] == m[4] and fr(m[0]) == to(m[2]) and to(m[0]) == fr(m[2]) and \
        fr(m[0]) == to(m[6]) and piece.upper() != "K"
    attackers = any(p is not None and side_of(p) == before.side and p.upper() in "RCNP"
                    for p in before.board)
    return mover and attackers


def turned(fen):
    """The same position with the colours exchanged and the board turned, so
    that a problem for Black becomes the same problem for Red."""
    p = Position(fen)
    q = p.copy()
    q.board = [None if x is None else x.swapcase() for x in reversed(p.board)]
    q.side = other(p.side)
    return q.fen()


def replay(fen, moves):
    """Positions along a line; raises ValueError on a move the program would
    refuse."""
    p = Position(fen)
    out = [p]
    for i, m in enumerate(moves):
        if m not in p.legal_moves():
            raise ValueError("illegal move %s in %s" % (m, p.fen()))
        if shuttle_forbidden(moves[:i + 1], out):
            raise ValueError("forbidden repetition %s in %s" % (m, p.fen()))
        p = p.make(m)
        out.append(p)
    return out


VALUES = {"P": 1, "A": 2, "B": 2, "N": 4, "C": 4.5, "R": 9, "K": 0}


def material(pos, side):
    return sum(VALUES[p.upper()] for p in pos.board if p is not None and side_of(p) == side)


_LETTERS = {"车": "R", "马": "N", "炮": "C", "相": "B", "象": "B", "士": "A", "仕": "A",
            "将": "K", "帅": "K", "兵": "P", "卒": "P"}
_NUMERALS = "一二三四五六七八九"


def chinese_to_iccs(pos, text, only=None):
    """A plain move in Chinese notation (no 前/后) on pos, as ICCS; Red's
    numbers in Chinese numerals, Black's in digits."""
    if len(text) == 4 and text.isascii():
        return text
    piece, column, action, target = text
    red = target in _NUMERALS
    side = RED if red else BLACK
    goal = (_NUMERALS.index(target) + 1) if red else int(target)
    if piece in "前后":
        letter = _LETTERS[column] if red else _LETTERS[column].lower()
        for c in range(9):
            rows = [r for r in range(10) if pos.board[sq(r, c)] == letter]
            if len(rows) == 2:
                upper = (piece == "前") == red
                row = min(rows) if upper else max(rows)
                number = 9 - c if red else c + 1
                text = column + (_NUMERALS[number - 1] if red else str(number)) + action + target
                move = chinese_to_iccs(pos, text, only=sq(row, c))
                return move
        raise ValueError("no two pieces for %s" % text)
    number = (_NUMERALS.index(column) + 1) if red else int(column)
    col = 9 - number if red else number - 1
    to_col = lambda n: 9 - n if red else n - 1
    letter = _LETTERS[piece]
    letter = letter if red else letter.lower()
    ahead = -1 if red else 1
    for move in pos.legal_moves():
        f, t = parse_square(move[:2]), parse_square(move[2:])
        if pos.board[f] != letter or f % 9 != col or (only is not None and f != only):
            continue
        fr, tr, tc = f // 9, t // 9, t % 9
        if action == "平":
            ok = fr == tr and tc == to_col(goal)
        else:
            sign = ahead if action == "进" else -ahead
            if (tr - fr) * sign <= 0:
                continue
            if letter.upper() in "RCPK":
                ok = tc == col and abs(tr - fr) == goal
            else:
                ok = tc == to_col(goal)
        if ok:
            return move
    raise ValueError("no move %s in %s" % (text, pos.fen()))


def line_from_chinese(fen, texts):
    pos = Position(fen)
    out = []
    for text in texts.split():
        move = chinese_to_iccs(pos, text)
        out.append(move)
        pos = pos.make(move)
    return out


_NAMES = {"R": "车", "N": "马", "C": "炮", "B": "相", "A": "士", "K": "将", "P": "兵"}


def iccs_to_chinese(pos, move):
    """The move in Chinese notation as the book sources read it, or the ICCS
    move itself where the notation cannot name the piece (three soldiers in
    one column, or doubled soldiers in more than one column)."""
    f, t = parse_square(move[:2]), parse_square(move[2:])
    piece = pos.board[f]
    kind, red = piece.upper(), piece.isupper()
    number = (lambda n: _NUMERALS[n - 1]) if red else str
    column = (lambda c: 9 - c) if red else (lambda c: c + 1)
    fr, fc = divmod(f, 9)
    tr, tc = divmod(t, 9)
    same = [s for s in range(fc, 90, 9) if pos.board[s] == piece]
    if kind in "RNCP" and len(same) >= 2:
        if len(same) > 2:
            return move
        if kind == "P":
            doubled = [c for c in range(9)
                       if sum(1 for r in range(10) if pos.board[sq(r, c)] == piece) >= 2]
            if len(doubled) > 1:
                return move
        upper = f == min(same)
        head = ("前" if upper == red else "后") + _NAMES[kind]
    else:
        head = _NAMES[kind] + number(column(fc))
    forward = tr < fr if red else tr > fr
    if fr == tr:
        return head + "平" + number(column(tc))
    action = "进" if forward else "退"
    if kind in "RCPK":
        return head + action + number(1 if kind == "K" else abs(tr - fr))
    return head + action + number(column(tc))
