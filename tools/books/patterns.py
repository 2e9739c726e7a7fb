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
