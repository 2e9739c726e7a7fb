"""Solving mate and win problems with Fairy-Stockfish.

A problem is a position whose side to move is to win. The main line is the
engine's line to mate, extended by further searches until the side to move
has no legal move (checked by xq.py, not taken on trust); the defender's
other defences come from a MultiPV search at its first turns, each carried on
to mate the same way.
"""
import xq
from booksrc import node, plain


def valid(fen, moves):
    try:
        xq.replay(fen, moves)
        return True
    except ValueError:
        return False


def extend_to_mate(eng, fen, moves, movetime, max_plies=120):
    """The line carried on by the engine until mate; None when it is not mate
    or the engine stops finding a forced win for the attacker."""
    moves = list(moves)
    try:
        pos = xq.replay(fen, moves)[-1]
    except ValueError:  # a line the program would refuse
        return None
    attacker = xq.Position(fen).side
    for _ in range(60):
        if pos.is_mate():
            return moves if pos.side != attacker else None
        if len(moves) >= max_plies:
            return None
        lines, best = eng.search(fen, moves, movetime=movetime)
        if best is None or 1 not in lines:
            return None
        score, pv = lines[1]
        # The attacker must see a mate for itself, the defender a mate against it.
        if not score.is_mate() or (score.value > 0) != (pos.side == attacker):
            return None
        for m in pv:
            if m not in pos.legal_moves():
                break
            moves.append(m)
            pos = pos.make(m)
            if pos.is_mate():
                break
    return None


def solve_mate(eng, fen, movetime=1500, alt_time=250, alt_nodes=4, alts_per_node=2,
               max_plies=120):
    """{"proven": bool, "mate": N, "line": tree, "pv": [...], "score": str}."""
    lines, best = eng.search(fen, movetime=movetime)
    if 1 not in lines:
        return {"proven": False, "line": [], "pv": [], "score": "none"}
    score, pv = lines[1]
    result = {"proven": False, "score": repr(score), "pv": pv}
    if not score.wins():
        return result
    main = extend_to_mate(eng, fen, pv, max(100, movetime // 5), max_plies)
    if main is None or not valid(fen, main):
        return result
    tree = plain(main)
    positions = xq.replay(fen, main)
    # The defender's turns are the odd plies.
    for ply in range(1, len(main), 2)[:alt_nodes]:
        before = main[:ply]
        if len(positions[ply].legal_moves()) < 2:
            continue
        found, _ = eng.search(fen, before, movetime=alt_time, multipv=alts_per_node + 1)
        alternatives = []
        for index in sorted(found):
            s, line = found[index]
            if not line or line[0] == main[ply] or not s.is_mate() or s.value > 0:
                continue
            carried = extend_to_mate(eng, fen, before + line, max(100, movetime // 5), max_plies)
            if carried is None or not valid(fen, carried):
                continue
            alternatives.append(plain(carried[ply:]))
            if len(alternatives) == alts_per_node:
                break
        if alternatives:
            tree[ply] = node(main[ply], alternatives)
    eng.search(fen, movetime=10, multipv=1)
    result.update(proven=True, mate=(len(main) + 1) // 2, line=tree, main=main)
    return result
