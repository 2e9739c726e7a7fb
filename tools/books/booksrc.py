"""Writes records in the readable book form that bookc compiles.

A line is a list of nodes; a node is (move, [alternative lines]), each
alternative replacing that move from the same position.
"""
import codecs

import xq

LIMIT = 2999


def node(move, alternatives=None):
    return (move, alternatives or [])


def plain(moves):
    return [node(m) for m in moves]


def tokens(line):
    """The four-character tokens the compiled record will hold for this tree."""
    count, pending = 0, []
    for move, alternatives in line:
        count += len(alternatives) + 1
        pending.extend(alternatives)
    count += 1  # END.
    for alternative in pending:
        count += 1 + tokens(alternative)  # Vnnn + its line
    return count


def record_length(line):
    return 90 + 4 * tokens(line)


def title_ok(title):
    try:
        codecs.encode(title, "gb2312")
    except UnicodeEncodeError:
        return False
    return 0 < len(title) <= 40


def _write_line(line, start_ply, black_first, out_words, pos):
    """start_ply counts plies from the record's start; Black's first move is 1...
    Moves are written in Chinese notation, read from pos."""
    for i, (move, alternatives) in enumerate(line):
        k = start_ply + i + (1 if black_first else 0)
        if k % 2 == 0:
            out_words.append("%d." % (k // 2 + 1))
        elif i == 0:
            out_words.append("%d..." % (k // 2 + 1))
        out_words.append(xq.iccs_to_chinese(pos, move))
        for alternative in alternatives:
            words = []
            _write_line(alternative, start_ply + i, black_first, words, pos)
            out_words.append("(" + " ".join(words) + ")")
        pos = pos.make(move)


def nameable(pos, move):
    """Whether the books' move codes can name the move: not a soldier that
    shares its column with two others, or whose side has doubled soldiers in
    more than one column."""
    return xq.iccs_to_chinese(pos, move) != move


def first_unnamed(fen, moves):
    """The index of the first move of a line that no code names, or None."""
    pos = xq.Position(fen)
    for i, m in enumerate(moves):
        if not nameable(pos, m):
            return i
        pos = pos.make(m)
    return None


def _prune(line, pos):
    """The tree without the alternatives that hold a move no code names or
    repeat another choice."""
    out = []
    for move, alternatives in line:
        kept, firsts = [], {move}
        for alternative in alternatives:
            moves = [m for m, _ in alternative]
            # Each choice at a branch point is a different move.
            if moves and moves[0] not in firsts and first_unnamed(pos.fen(), moves) is None:
                firsts.add(moves[0])
                kept.append(_prune(alternative, pos))
        out.append((move, kept))
        pos = pos.make(move)
    return out


def write_record(record_id, title, fen, line, comments=()):
    """The source text of one record; fen gives the side to move. A main line
    with a move no code names raises ValueError; such alternatives are left out."""
    assert title_ok(title), title
    if first_unnamed(fen, [m for m, _ in line]) is not None:
        raise ValueError("record %d: a move of the main line has no code" % record_id)
    line = _prune(line, xq.Position(fen))
    words = []
    _write_line(line, 0, fen.split()[1] == "b", words, xq.Position(fen))
    text = []
    for c in comments:
        text.append("# " + c)
    text.append("record %d %s" % (record_id, title))
    text.append("fen " + fen)
    row = ""
    for w in words:
        if len(row) + len(w) + 1 > 78 and row:
            text.append(row)
            row = ""
        row = (row + " " + w) if row else w
    if row:
        text.append(row)
    text.append("end")
    return "\n".join(text) + "\n"


def trim_to_limit(line):
    """Drops alternatives, last first, until the record fits."""
    while record_length(line) > LIMIT:
        for i in range(len(line) - 1, -1, -1):
            if line[i][1]:
                line[i] = (line[i][0], line[i][1][:-1])
                break
        else:
            return None
    return line
