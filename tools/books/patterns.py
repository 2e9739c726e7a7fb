"""Names of mating patterns and tactics that can be told from the board.

Only patterns with a plain geometric test are named; any other mate or
tactic keeps a neutral title.
"""
import xq


def _checkers(pos):
    """(square, piece) of each piece giving check to the side to move."""
    k = pos.king(pos.side)
    attacker = xq.other(pos.side)
    out = []
    for f, t in pos.pseudo_moves(attacker):
        if t == k:
            out.append((f, pos.board[f]))
    return out


def _screen(pos, cannon, king):
    step = 9 if king % 9 == cannon % 9 else 1
    if king < cannon:
        step = -step
    s = cannon + step
    while s != king:
        if pos.board[s] is not None:
            return s
        s += step
    return None


def _moves_without_facing_kings(pos):
    """The defender's moves if the kings could face each other."""
    side = pos.side
    out = []
    for f, t in pos.pseudo_moves(side):
        after = pos.make(xq.name(f) + xq.name(t))
        k = after.king(side)
        if not any(tt == k for _, tt in after.pseudo_moves(xq.other(side))):
            out.append((f, t))
    return out


def mate_pattern(fen, moves):
    """The name of the mate at the end of the line, or None."""
    positions = xq.replay(fen, moves)
    final = positions[-1]
    if not final.is_mate():
        return None
    attacker = xq.other(final.side)
    if _moves_without_facing_kings(final):
        return "对面笑"
    checks = _checkers(final)
    if len(checks) != 1:
        return None
    square, piece = checks[0]
    kind = piece.upper()
    k = final.king(final.side)
    top = final.side == xq.BLACK  # the defender's palace is at the top
    row, col = divmod(square, 9)
    if kind == "C":
        screen = _screen(final, square, k)
        screen_piece = final.board[screen] if screen is not None else None
        if screen_piece and xq.side_of(screen_piece) == attacker:
            if screen_piece.upper() == "C":
                return "重炮"
            if screen_piece.upper() == "N":
                return "马后炮"
        # Smothered: every palace square beside the king holds its own piece.
        kr, kc = divmod(k, 9)
        around = [(kr + dr, kc + dc) for dr, dc in [(1, 0), (-1, 0), (0, 1), (0, -1)]]
        around = [(r, c) for r, c in around if 3 <= c <= 5 and
                  ((top and 0 <= r <= 2) or (not top and 7 <= r <= 9))]
        if around and all(final.board[xq.sq(r, c)] is not None and
                          xq.side_of(final.board[xq.sq(r, c)]) == final.side for r, c in around):
            return "闷宫"
    if kind == "N":
        own_row = row if top else 9 - row
        if own_row == 1 and col in (2, 6):
            return "卧槽马"
        if own_row in (0, 2) and col in (3, 5):
            return "挂角马"
    # Two chariots taking turns to check: every attacking move is a check by a
    # chariot, and both chariots give one.
    rook = "R" if attacker == xq.RED else "r"
    ids = {s: n for n, s in enumerate(s for s in range(90) if positions[0].board[s] == rook)}
    checkers = set()
    for i, m in enumerate(moves):
        f, t = xq.parse_square(m[:2]), xq.parse_square(m[2:])
        if positions[i].side != attacker:
            ids.pop(t, None)
            continue
        if positions[i].board[f] != rook or not positions[i + 1].in_check():
            checkers = None
            break
        ids[t] = ids.pop(f)
        checkers.add(ids[t])
    if checkers is not None and len(checkers) == 2 and kind == "R":
        return "双车错"
    return None


def tactic(fen, moves):
    """The name of the tactic of the line's first move, or None."""
    positions = xq.replay(fen, moves)
    start, after = positions[0], positions[1]
    attacker = start.side
    first = moves[0]
    moved_to = xq.parse_square(first[2:])
    checks = _checkers(after)
    if checks and all(sq != moved_to for sq, _ in checks):
        return "抽将"
    if not checks:
        attacked = {t for f, t in after.pseudo_moves(attacker) if f == moved_to}
        targets = [t for t in attacked if after.board[t] is not None and
                   after.board[t].upper() in "RNC"]
        if len(targets) >= 2:
            return "捉双"
    if len(moves) > 1 and moves[1][2:] == first[2:] and start.capture(first) is None:
        return "弃子"
    return None


# --- the patterns of the composed mates -------------------------------------
# Each test looks at the mate the line ends in (and, for 大胆穿心, at its first
# move) from the defender's side: rows counted from the defender's edge, so
# that row 0 is its bottom rank and (1, 4) the centre of its palace.

def _rel(pos, square):
    row, col = divmod(square, 9)
    return (row, col) if pos.side == xq.BLACK else (9 - row, 8 - col)


def _attackers_of(pos, square):
    """The attacker's squares that attack square, the facing king included."""
    attacker = xq.other(pos.side)
    out = {f for f, t in pos.pseudo_moves(attacker) if t == square}
    king = pos.king(attacker)
    if king % 9 == square % 9:
        lo, hi = sorted((king, square))
        if all(pos.board[s] is None for s in range(lo + 9, hi, 9)):
            out.add(king)
    return out


def _participants(final):
    """The attacker's squares that give check or keep the king from a square
    next to it (by covering it or by guarding the piece there)."""
    k = final.king(final.side)
    out = {s for s, _ in _checkers(final)}
    for f, t in final.pseudo_moves(final.side):
        if f == k:
            moved = final.make(xq.name(f) + xq.name(t))
            moved.side = final.side
            out |= _attackers_of(moved, t)
    return out


def _kind_at(pos, squares, kind):
    return [s for s in squares if pos.board[s] is not None and pos.board[s].upper() == kind]


def _between(pos, a, b):
    """Pieces strictly between two squares on one line."""
    step = 9 if a % 9 == b % 9 else 1
    lo, hi = sorted((a, b))
    return sum(1 for s in range(lo + step, hi, step) if pos.board[s] is not None)


def _line(a, b):
    return a % 9 == b % 9 or a // 9 == b // 9


def shows(name, fen, moves):
    """Whether the mate the line ends in shows the named pattern."""
    positions = xq.replay(fen, moves)
    final = positions[-1]
    if not final.is_mate() or final.side == positions[0].side:
        return False
    attacker = xq.other(final.side)
    own = [s for s in range(90) if final.board[s] is not None and
           xq.side_of(final.board[s]) == attacker]
    k = final.king(final.side)
    kr, kc = _rel(final, k)
    checks = [s for s, _ in _checkers(final)]
    checker = checks[0] if len(checks) == 1 else None
    checker_kind = final.board[checker].upper() if checker is not None else None
    horses = _kind_at(final, own, "N")
    cannons = _kind_at(final, own, "C")
    part = _participants(final)

    def at(square):
        return _rel(final, square)

    if name == "铁门栓":
        # A chariot at the palace door beside the king on its home square, a
        # cannon on the centre file holding the pieces there.
        return checker_kind == "R" and (kr, kc) == (0, 4) and at(checker)[0] == 0 and \
            any(c % 9 == k % 9 and _between(final, c, k) >= 1 for c in cannons)
    if name == "天地炮":
        # A cannon gives the mate; one cannon on the bottom rank takes part, the
        # other stands on the centre file, where the king is, and takes part or
        # holds the pieces between it and the king.
        return checker_kind == "C" and kc == 4 and any(
            a != b and at(a)[0] == 0 and a in part and b % 9 == k % 9 and
            (b in part or _between(final, b, k) >= 1) for a in cannons for b in cannons)
    if name == "八角马":
        # King in a corner of its palace, a horse in the corner diagonally across.
        corner = {(0, 3): (2, 5), (0, 5): (2, 3), (2, 3): (0, 5), (2, 5): (0, 3)}
        return (kr, kc) in corner and checker_kind is not None and \
            any(at(h) == corner[(kr, kc)] and h in part and h != checker for h in horses)
    if name in ("钓鱼马", "高钓马"):
        row = 2 if name == "钓鱼马" else 3
        return any(at(h) in ((row, 2), (row, 6)) and h in part for h in horses)
    if name == "侧面虎":
        # A chariot checks along the king's rank, the king off its home
        # square, a horse at 钓鱼 or 高钓 height keeping it in.
        return checker_kind == "R" and checker // 9 == k // 9 and (kr, kc) != (0, 4) and \
            any(at(h) in ((2, 2), (2, 6), (3, 2), (3, 6)) and h in part for h in horses)
    if name == "夹车炮":
        # Chariot checks with a cannon behind it on the same line.
        return checker_kind == "R" and any(
            _line(c, checker) and _line(c, k) and (c % 9 == k % 9) == (checker % 9 == k % 9)
            and (c < checker < k or k < checker < c) and c in part for c in cannons)
    if name == "海底捞月":
        # A chariot on the bottom rank checks up the file at the risen king.
        return checker_kind == "R" and at(checker)[0] == 0 and checker % 9 == k % 9 and kr > 0
    if name == "大胆穿心":
        first = moves[0]
        start = positions[0]
        taken = start.capture(first)
        to = xq.parse_square(first[2:])
        moved = start.board[xq.parse_square(first[:2])]
        return moved.upper() == "R" and taken is not None and taken.upper() == "A" and \
            _rel(positions[1], to) == (1, 4)
    if name == "二鬼拍门":
        # Soldiers on both side files of the palace, taking part in the mate.
        soldiers = [at(s) for s in _kind_at(final, own, "P") if s in part]
        return any(r <= 2 and c == 3 for r, c in soldiers) and \
            any(r <= 2 and c == 5 for r, c in soldiers)
    if name == "双马饮泉":
        # The two horses alone make the mate.
        return checker_kind == "N" and len(horses) == 2 and set(horses) == part
    if name == "三子归边":
        # Chariot, horse and cannon all take part, all on one wing.
        kinds = {final.board[s].upper() for s in part}
        cols = [at(s)[1] for s in part]
        return {"R", "N", "C"} <= kinds and (all(c >= 5 for c in cols) or
                                            all(c <= 3 for c in cols))
    if name == "双车胁士":
        # Both chariots take part in the mate, one of them having taken an
        # advisor on the way.
        rooks = _kind_at(final, own, "R")
        took = any(positions[i].side == attacker and positions[i].capture(m) is not None and
                   positions[i].capture(m).upper() == "A" and
                   positions[i].board[xq.parse_square(m[:2])].upper() == "R"
                   for i, m in enumerate(moves))
        return checker_kind == "R" and len(rooks) == 2 and set(rooks) <= part and took
    if name == "空头炮":
        # The cannon faced the king down an empty file; the mating piece
        # steps in between, checking with it, and no defender may take it
        # there without becoming the cannon's screen.
        before = positions[-2]
        to = xq.parse_square(moves[-1][2:])
        return to in checks and any(
            c in checks and c % 9 == k % 9 and _between(before, c, k) == 0 for c in cannons)
    return False


# --- the tactic of a winning line ---------------------------------------------

def _attacks(pos, side, square):
    """Squares of side's pieces that attack square, whatever stands there."""
    probe = pos.copy()
    piece = probe.board[square]
    # A piece of the other colour on the square, so that side's moves reach it.
    probe.board[square] = ("p" if side == xq.RED else "P") if piece is None or \
        xq.side_of(piece) == side else piece
    return {f for f, t in probe.pseudo_moves(side) if t == square}


def _value(piece):
    return xq.VALUES[piece.upper()]


def _threatens_mate(pos):
    """Whether the side not to move would mate at once if it were its turn."""
    turn = pos.copy()
    turn.side = xq.other(pos.side)
    if turn.attacked_king(pos.side):
        return False  # it is in check itself: no passing
    for m in turn.legal_moves():
        after = turn.make(m)
        if after.is_mate():
            return True
    return False


def line_tactic(fen, moves):
    """The tactic of a line that wins material, told from its first moves, or
    None when no test below is sure of one. A target is a piece worth more
    than the piece attacking it, or one that nothing guards.

    解杀还杀: the defender threatens mate, the first move checks, and after
      the reply the threat is gone.
    抽将: the first move uncovers a check from another piece, and the
      attacker's next move takes a piece that stood there before the reply
      (not the one that answered the check).
    捉双: the moved piece attacks two targets (or gives check and attacks a
      target) and the attacker's next move takes one of them.
    闪击: the first move, not a check, uncovers another piece's attack on a
      target while the moved piece attacks one too, and the attacker's next
      move takes one of them.
    弃子: the moved piece is taken at once, having taken three points or
      more less than its worth.
    牵制: a chariot's move pins a target to the king, and that piece falls.
    引离: the first move gives check or is taken (having taken less than
      its worth), the reply moves a piece off the guard of a chariot, horse
      or cannon, and the attacker's next move takes that piece, which
      nothing guards any more.
    拦截: the first move stands in the way of a guard (on a chariot's or
      cannon's line, on a horse's leg or an elephant's eye) of a chariot,
      horse or cannon, and the attacker's next move takes that piece, which
      nothing guards any more.
    兑子: the first move takes a piece of the mover's worth that guarded a
      chariot, horse or cannon, the reply takes back, and the attacker's
      next move takes the piece that was guarded, which nothing guards any
      more.
    腾挪: the first move leaves a square that the attacker's next move, by
      another piece, passes (on a chariot's or cannon's line, a horse's leg
      or an elephant's eye) or lands on, and that move mates or takes a
      chariot, horse or cannon worth more than it or unguarded.
    困子: the first move, neither a check nor a capture, attacks a target
      that has no safe square to go to (every move of it lands where the
      attacker takes it with gain or for nothing), and the line takes it.
    """
    positions = xq.replay(fen, moves)
    start, after = positions[0], positions[1]
    attacker, defender = start.side, xq.other(start.side)
    first = moves[0]
    origin, moved_to = xq.parse_square(first[:2]), xq.parse_square(first[2:])
    mover = start.board[origin]
    taken_first = start.capture(first)
    checks = [s for s, _ in _checkers(after)]

    def follow(square, plies):
        """Where the piece on square stands after the defender's replies
        within the first plies of the line."""
        for i in range(1, min(plies, len(moves))):
            if positions[i].side == defender and xq.parse_square(moves[i][:2]) == square:
                square = xq.parse_square(moves[i][2:])
        return square

    def next_take():
        """The square the attacker's second move takes on, or None."""
        if len(moves) > 2 and positions[2].capture(moves[2]) is not None:
            return xq.parse_square(moves[2][2:])
        return None

    def targets(pos, attackers):
        out = []
        for f, t in pos.pseudo_moves(attacker):
            piece = pos.board[t]
            if f not in attackers or piece is None or piece.upper() not in "RNCAB":
                continue
            # Guarded: the defender could take back after the capture.
            taken_there = pos.make(xq.name(f) + xq.name(t))
            if _value(piece) > _value(pos.board[f]) or not _attacks(taken_there, defender, t):
                out.append(t)
        return out

    taken = next_take()
    if len(moves) > 1 and checks and _threatens_mate(start) and \
            not _threatens_mate(positions[2] if len(positions) > 2 else after.make(moves[1])):
        return "解杀还杀"
    if checks and all(s != moved_to for s in checks) and taken is not None and \
            taken != xq.parse_square(moves[1][2:]):
        return "抽将"
    forked = targets(after, {moved_to})
    if taken is not None and (len(forked) >= 2 or (checks == [moved_to] and forked)) and \
            taken in {follow(t, 2) for t in forked}:
        return "捉双"
    if not checks and taken is not None:
        # An attack the moved piece stood in the way of (not one that only
        # lost its guard), while the moved piece attacks a target of its own.
        had = set(start.pseudo_moves(attacker))
        now = set(after.pseudo_moves(attacker))
        uncovered = [t for t in targets(after, set(range(90)) - {moved_to})
                     if any((f, t) not in had and (f, t) in now
                            for f in _attacks(after, attacker, t) - {moved_to})]
        if uncovered and forked and taken in {follow(t, 2) for t in uncovered + forked}:
            return "闪击"
    if len(moves) > 1 and xq.parse_square(moves[1][2:]) == moved_to and \
            _value(mover) - (0 if taken_first is None else _value(taken_first)) >= 3:
        return "弃子"
    if mover.upper() == "R" and not checks:
        king = after.king(defender)
        if king % 9 == moved_to % 9 or king // 9 == moved_to // 9:
            step = 9 if king % 9 == moved_to % 9 else 1
            lo, hi = sorted((king, moved_to))
            between = [s for s in range(lo + step, hi, step) if after.board[s] is not None]
            if len(between) == 1 and between[0] in targets(after, {moved_to}):
                pinned = between[0]
                for i in range(2, len(moves), 2):
                    if xq.parse_square(moves[i][2:]) == follow(pinned, i) and \
                            positions[i].capture(moves[i]) is not None:
                        return "牵制"
    if taken is not None and positions[1].board[taken] is not None and \
            xq.side_of(positions[1].board[taken]) == defender and \
            positions[1].board[taken].upper() in "RNC":
        won = positions[3] if len(positions) > 3 else positions[2].make(moves[2])
        loose = not _attacks(won, defender, taken)
        reply_from = xq.parse_square(moves[1][:2])
        lured = xq.parse_square(moves[1][2:]) == moved_to and \
            _value(mover) > (0 if taken_first is None else _value(taken_first))
        if loose and (checks or lured) and \
                reply_from != taken and reply_from in _attacks(after, defender, taken):
            return "引离"
        if loose and start.board[taken] == positions[2].board[taken]:
            cleared = after.copy()
            cleared.board[moved_to] = None
            cut = _attacks(cleared, defender, taken) - _attacks(after, defender, taken)
            if cut and taken_first is None:
                return "拦截"
        if loose and taken_first is not None and _value(taken_first) == _value(mover) and \
                xq.parse_square(moves[1][2:]) == moved_to and \
                moved_to in _attacks(start, defender, taken):
            return "兑子"
    if not checks and taken_first is None:
        for x in targets(after, {moved_to}):
            if _trapped(after, x, attacker) and any(
                    xq.parse_square(moves[i][2:]) == follow(x, i) and
                    positions[i].capture(moves[i]) is not None
                    for i in range(2, len(moves), 2)):
                return "困子"
    if len(moves) > 2:
        # The square the first move left is on the second move's way (a
        # chariot's or cannon's line, a horse's leg, an elephant's eye) or is
        # where it lands.
        second_from = xq.parse_square(moves[2][:2])
        second_to = xq.parse_square(moves[2][2:])
        second = positions[2].board[second_from]
        won = positions[3] if len(positions) > 3 else positions[2].make(moves[2])
        if second_from != moved_to and origin in _way(second_from, second_to, second) and (
                won.is_mate() or taken is not None and
                positions[2].board[taken].upper() in "RNC" and
                (_value(positions[2].board[taken]) > _value(second) or
                 not _attacks(won, defender, taken))):
            return "腾挪"
    return None


def _way(f, t, piece):
    """The squares a move from f to t passes or needs empty, and t."""
    kind = piece.upper()
    fr, fc = divmod(f, 9)
    tr, tc = divmod(t, 9)
    way = {t}
    if kind in "RC" and (fr == tr or fc == tc):
        step = 9 if fc == tc else 1
        lo, hi = sorted((f, t))
        way |= set(range(lo + step, hi, step))
    elif kind == "N":
        if abs(tr - fr) == 2:
            way.add(xq.sq(fr + (tr - fr) // 2, fc))
        else:
            way.add(xq.sq(fr, fc + (tc - fc) // 2))
    elif kind == "B":
        way.add(xq.sq((fr + tr) // 2, (fc + tc) // 2))
    return way


def _trapped(pos, square, attacker):
    """Whether every move of the defender's piece on square (pos: the
    defender to move) lands where the attacker takes it with gain or for
    nothing."""
    piece = pos.board[square]
    for m in pos.legal_moves():
        if xq.parse_square(m[:2]) != square:
            continue
        moved = pos.make(m)
        to = xq.parse_square(m[2:])
        safe = True
        for f in _attacks(moved, attacker, to):
            taken_there = moved.make(xq.name(f) + xq.name(to))
            # A king takes only what nothing guards.
            if moved.board[f].upper() != "K" and _value(piece) > _value(moved.board[f]) or \
                    not _attacks(taken_there, xq.side_of(piece), to):
                safe = False
                break
        if safe:
            return False
    return True
