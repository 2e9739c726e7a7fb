"""Positions we composed: mates for 中国象棋基本杀法, one or more for each
named pattern the harvested games do not show, and tactics for
中国象棋基本战术. Pieces are written as a
letter (upper case Red, lower case Black) and an ICCS square; Red is to move
from the bottom. make_puzzles.py proves each mate by search and keeps a
position only when patterns.shows() finds the pattern in the mate the
search plays.
"""
import xq

# (pattern, pieces)
POSITIONS = [
    ("铁门栓", "Kd0 Rd1 Ce3 Pa5 Pi6 ke9 ae8 af9 be7 bg9 rb2 nh4 pa4 pc4"),
    ("铁门栓", "Kf0 Rf1 Ce3 Pi5 Pa6 ke9 ae8 ad9 be7 bg9 rb2 nc4 pc3"),
    ("双车胁士", "Ke0 Ad0 Af0 Rd8 Rf8 Ci9 Pe4 Pa3 ke9 ae8 af9 bg9 bc5 rb2 nh4 ca5 pa6 pc6"),
    ("天地炮", "Ke0 Ce2 Ca2 Pb8 Pg6 ke9 ae8 af9 bc9 be7 ri4 ng4 pc3"),
    ("天地炮", "Kf0 Cb2 Ca2 Pc9 Ne6 Pi6 ke9 af9 bi7 ri1 nb4 pc3"),
    ("八角马", "Kf0 Nf7 Ra1 Pi6 kd9 ae8 af9 bg9 bc5 rh2 ch5 pc3"),
    ("八角马", "Kd0 Nd7 Ri1 Pa6 kf9 ae8 ad9 bc9 bg5 rb2 cb5 pg3"),
    ("钓鱼马", "Kd0 Ng7 Ra1 Pc6 ke9 bg9 be7 rh3 nb4 pe3"),
    ("钓鱼马", "Kf0 Nc7 Ri1 Pg6 ke9 bc9 be7 rb3 nh4 pe3"),
    ("高钓马", "Ke0 Nh4 Ra7 Pc6 kf8 af9 ae8 bg9 rb2 nc4 pg3"),
    ("高钓马", "Ke0 Nb4 Ri7 Pg6 kd8 ad9 ae8 bc9 rh2 ng4 pc3"),
    ("侧面虎", "Kf0 Ng6 Ra1 Pd9 ke8 af9 bg9 bc5 rh2 nb4 pe3"),
    ("侧面虎", "Kd0 Nc6 Ri1 Pf9 ke8 ad9 bc9 bg5 rb2 nh4 pe3"),
    ("侧面虎", "Kd0 Ng6 Ri1 Ra1 Pc6 ke9 ad9 bc5 rb3 nh4 pe3"),
    ("夹车炮", "Ke0 Ca9 Rd1 Pe7 Pa5 ke9 ad9 af9 bc9 bg9 rh2 nb4 pi3"),
    ("夹车炮", "Ke0 Ci9 Rf1 Pe7 Pi5 ke9 ad9 af9 bc9 bg9 rb2 nc4 pa3"),
    ("海底捞月", "Kd0 Ri9 Pd9 Pf7 ke8 nh8 bc5 rb3 nh4 pa3"),
    ("海底捞月", "Kf0 Ra9 Pf9 Pd7 ke8 nb8 bg5 rh3 nb4 pi3"),
    ("大胆穿心", "Kf0 Re1 Ng7 Pa5 ke9 ae8 nd9 bc9 bg9 rb2 ch3 pi3"),
    ("大胆穿心", "Kd0 Re1 Nc7 Pi5 ke9 ae8 nf9 bc9 bg9 rh2 cb3 pa3"),
    ("二鬼拍门", "Ke0 Ne2 Ra5 Pd8 Pf8 Pi6 ke9 rb2 nh4 ch3 pc3"),
    ("二鬼拍门", "Ke0 Ne2 Ri4 Pd8 Pf8 Pa6 ke9 rh2 nb4 cb3 pg3"),
    ("双马饮泉", "Ke0 Ng7 Nb6 Pi5 ke9 ad9 bc9 bg9 rh2 ca3 pe3"),
    ("双马饮泉", "Ke0 Nc7 Nh6 Pa5 ke9 af9 bc9 bg9 rb2 ci3 pe3"),
    ("三子归边", "Ke0 Rf1 Nh8 Ci8 Pc5 ke9 ad9 af9 bc9 be7 rb2 nc4 pa3"),
    ("三子归边", "Ke0 Rd1 Nb8 Ca8 Pg5 ke9 ad9 af9 bg9 be7 rh2 ng4 pi3"),
    ("空头炮", "Ke0 Ce4 Ra8 Ng7 Pi6 ke9 ad9 af9 bc9 bg9 rb2 nh4 pc3"),
    ("空头炮", "Kf0 Ce3 Ri8 Nc7 Pa6 ke9 ad9 af9 bg9 bc5 rh2 nb4 pg3"),
]

# Positions for 中国象棋基本战术: (tactic, pieces). Red is to move and wins
# material or mates; make_puzzles.py keeps a position when the search's
# winning line shows the tactic (patterns.line_tactic).
TACTICS = [
    ("抽将", "Kd0 Ad2 Af0 Bc0 Re1 Ne4 Pi4 Pa3 ke9 ad9 af9 bg9 bc5 rb7 nc7 pa6 pi6 pg6"),
    ("抽将", "Kd0 Af0 Ae1 Bc0 Bg0 Ce2 Ne4 Pa3 Pi3 Pg3 ke9 ad9 af9 be7 bc9 rb7 nh9 pa6 pi6 pg6"),
    ("抽将", "Kd0 Af0 Bc0 Bg0 Re1 Ce4 Pc5 Pa3 Pi3 Pg3 ke9 ad9 af9 bg9 ba7 rc9 nh9 pa6 pi6 pg6"),
    ("抽将", "Kf0 Ad0 Bc0 Bg0 Re1 Ce4 Pg5 Pa3 Pi3 Pc3 ke9 ad9 af9 bc9 bi7 rg9 nb9 pa6 pc6 pi6"),
    ("抽将", "Kf0 Af2 Ad0 Bg0 Re1 Ne4 Pa4 Pi3 ke9 ad9 af9 bc9 bg5 rh7 ng7 pi6 pa6 pc6"),
    ("捉双", "Ke0 Ad0 Af0 Bc0 Bg0 Ne4 Ri0 Pa3 Pc3 Pg3 Pi3 ke9 ad9 af9 be7 bc9 rd7 ch7 pa6 pi6"),
    ("捉双", "Ke0 Ad0 Af0 Bc0 Bg0 Rd1 Pe4 Pa3 Pi3 Pc3 ke9 ad9 af9 bc9 bg9 nb6 ch6 pa6 pi6"),
    ("捉双", "Kd0 Af0 Ae1 Bc0 Bg0 Nh6 Ra0 Cb2 Pa3 Pe3 Pi3 Pc3 ke9 ad9 af9 bc9 be7 ri9 rb7 pa6 pg6"),
    ("捉双", "Ke0 Ad0 Af0 Bc0 Bg0 Ne4 Ra0 Pa3 Pc3 Pg3 Pi3 ke9 ad9 af9 be7 bg9 rf7 cb7 pa6 pi6"),
    ("闪击", "Ke0 Ad0 Af0 Bc0 Bg0 Ra0 Na3 Ch2 Pe4 Pi3 Pc3 ke9 ad9 af9 bc9 bg9 ca8 rc7 pe6 pi6 pg6"),
    ("闪击", "Ke0 Ad0 Af0 Bc0 Bg0 Ri0 Ni3 Cb2 Pe4 Pa3 Pg3 ke9 ad9 af9 bc9 bg9 ci8 rg7 pe6 pa6 pc6"),
    ("牵制", "Kd0 Af0 Bc0 Bg0 Ra1 Pf8 Pa3 Pi3 ke9 ad9 af9 ne7 cb7 pa6 pc6 pi6"),
    ("牵制", "Kf0 Ad0 Ae1 Bc0 Bg0 Ri1 Pf7 Pa3 Pc3 ke8 ad9 ng8 pa6 pc6 pg6"),
    ("牵制", "Kd0 Af0 Ae1 Bc0 Bg0 Ri1 Pf8 Pa3 Pc3 ke9 ad9 ng9 pa6 pc6 pg6 ch7"),
    ("牵制", "Ke0 Ad0 Af0 Bc0 Bg0 Ra1 Ng2 Pe7 Pc3 Pg3 Pi3 kf8 af9 af7 nd8 bc9 bg9 rh9 pc6 pg6 pi6"),
    ("牵制", "Ke0 Ad0 Af0 Bc0 Bg0 Ri1 Nb0 Pf7 Pa3 Pe3 Pc3 ke8 ad9 af9 cg8 bc9 bg9 ra9 pa6 pc6 pe6 pg6"),
    ("弃子", "Kf0 Ad0 Ae1 Bc0 Bg0 Rb8 Ce3 Nd4 Pa3 Pi3 ke9 ad9 af9 ba7 bi7 ri9 nh9 pa6 pc6 pg6 pi6"),
    ("弃子", "Kf0 Ad0 Ae1 Bc0 Bg0 Rd1 Ng5 Nb0 Pa3 Pc3 Pi3 ke9 ad9 ae8 nf9 rd7 be7 bc9 pa6 pc6 pi6"),
    ("弃子", "Kd0 Af0 Ae1 Bc0 Bg0 Rf1 Nb8 Nh0 Pa3 Pc3 Pi3 ke9 ae8 af9 nd9 rf7 be7 bc9 pa6 pc6 pg6 pi6"),
    ("弃子", "Ke0 Ad0 Af0 Bc0 Bg0 Ri0 Nh6 Pe7 Pf7 Pg7 Pa3 ke9 ad9 af9 ra8 bc9 ba7 nb9 pa6 pc6 pi6"),
    ("解杀还杀", "Ke0 Bc0 Bg0 Rh5 Pa3 Pc3 Pi3 kd9 ae8 af9 rd5 nc2 pa6 pg6 pi6"),
    ("解杀还杀", "Ke0 Ad0 Ad2 Bc0 Bg0 Ra5 Nh6 Pc3 Pi3 kf8 ad9 ae8 rf5 ng2 bc9 bg9 pa6 pc6 pi6"),
    ("解杀还杀", "Ke0 Ad0 Ad2 Bc0 Bg0 Re2 Ne4 Pd8 Pa3 Pi3 ke9 af9 rf5 ng2 ba7 pa6 pc6 pg6 pi6"),
    ("解杀还杀", "Ke0 Af0 Af2 Bc0 Bg0 Re2 Ne4 Pf8 Pc3 Pi3 ke9 ad9 rd5 nc2 bi7 pa6 pg6 pi6 cb7"),
    ("引离", "Ke0 Ad0 Af0 Bc0 Bg0 Rg1 Rd1 Pa3 Pc3 Pi3 ke9 ad9 ae8 nd7 bc9 ra9 pa6 pc6 pe6 pi6"),
    ("引离", "Ke0 Ad0 Af0 Bc0 Bg0 Rd1 Rf1 Nb0 Pc9 Pa3 Pg3 Pi3 ke9 ae8 af9 nf7 bg9 ba7 rh9 cb7 pa6 pc6 pe6 pi6"),
    ("引离", "Kd0 Af0 Ae1 Bc0 Bg0 Rf1 Rd2 Nh0 Pg9 Pc3 Pi3 ke9 ae8 ad9 nd7 bc9 bi7 rb9 ch7 pa6 pc6 pe6 pg6"),
    ("拦截", "Ke0 Ad0 Af0 Bc0 Bg0 Rh1 Nf6 Nb0 Pa3 Pc3 Pi3 ke9 ad9 af9 bc9 ng9 ch7 nb9 pa6 pc6 pe6 pg6"),
    ("拦截", "Ke0 Ad0 Af0 Bc0 Bg0 Rb1 Nd6 Nh0 Pc3 Pe3 Pg3 Pi3 ke9 ad9 af9 nc9 cb7 bg9 rh9 pa6 pc6 pe6 pg6 pi6"),
    ("拦截", "Ke0 Ad0 Af0 Bc0 Bg0 Rf1 Nc7 Pe7 Pa3 Pi3 ke9 ng7 ce6 bc9 bg9 ra9 pa6 pc6 pg6 pi6"),
    ("兑子", "Ke0 Ad0 Af0 Bc0 Bg0 Rh7 Rh4 Nh0 Pa3 Pe3 Pi3 ke9 ad9 af9 bg9 nb9 rc7 cc4 pa6 pe6 pi6"),
    ("兑子", "Kf0 Ad0 Ad2 Bc0 Bg0 Re1 Nh5 Nb0 Pa3 Pc3 Pg3 Pi3 ke9 ad9 af9 bc9 rg9 ng7 ce6 pa6 pc6 pi6"),
    ("兑子", "Ke0 Ad0 Af0 Bc0 Bg0 Rd1 Rh6 Nb0 Pa3 Pe3 Pi3 ke9 ad9 af9 bc9 bg9 nb7 rd6 cg6 pa6 pc6 pi6"),
    ("腾挪", "Ke0 Ad0 Af0 Bc0 Bg0 Rb1 Nb6 Nh0 Pc3 Pg3 Pi3 ke9 ad9 af9 bc9 bg9 cb8 ra9 pa6 pc6 pe6 pg6 pi6"),
    ("腾挪", "Ke0 Ad0 Af0 Bc0 Bg0 Ch2 Nh6 Nb0 Ra0 Pa3 Pc3 Pg3 Pi3 ke9 ad9 ae8 bc9 ch8 rh9 pa6 pc6 pe6 pi6"),
    ("困子", "Ke0 Ad0 Af0 Bc0 Bg0 Rd5 Ne2 Ni3 Pg4 Pa3 Pc3 ke9 ad9 af9 bc9 bg9 ni4 ra9 pa6 pc6 pe6"),
    ("困子", "Ke0 Ad0 Af0 Bc0 Bg0 Ra0 Ng2 Nh0 Cb4 Pi3 Pa3 Pe3 ke9 ad9 af9 bc9 bg9 ri0 nb9 pa6 pc6 pe6 pg6 pi6"),
    ("困子", "Ke0 Ad0 Af0 Bg0 Bg4 Ri1 Ne2 Ng2 Pa3 Pe3 Pi3 ke9 ad9 af9 bc9 bg9 na2 ri9 pa6 pc6 pe6 pg6 pi6"),
]

START_COUNT = {"K": 1, "A": 2, "B": 2, "N": 2, "R": 2, "C": 2, "P": 5}


def fen(pieces, side=xq.RED):
    pos = xq.Position("9/9/9/9/9/9/9/9/9/9 " + side)
    for word in pieces.split():
        square = xq.parse_square(word[1:])
        assert pos.board[square] is None, word
        pos.board[square] = word[0]
    return pos.fen()


def _square_ok(piece, row, col):
    """Whether a piece of that kind and colour can ever stand there; rows as
    in xq (row 0 at Black's edge)."""
    red = piece.isupper()
    own = 9 - row if red else row  # rows from the piece's own edge
    kind = piece.upper()
    if kind in "KA":
        if not (3 <= col <= 5 and own <= 2):
            return False
        return kind == "K" or (own, col) in {(0, 3), (0, 5), (1, 4), (2, 3), (2, 5)}
    if kind == "B":
        return (own, col) in {(0, 2), (0, 6), (2, 0), (2, 4), (2, 8), (4, 2), (4, 6)}
    if kind == "P":
        return own >= 5 or (own in (3, 4) and col % 2 == 0)
    return True


def legal(fen_text):
    """Why the position could not arise in a game, or None."""
    pos = xq.Position(fen_text)
    counts = {}
    for s, p in enumerate(pos.board):
        if p is None:
            continue
        counts[p] = counts.get(p, 0) + 1
        if counts[p] > START_COUNT[p.upper()]:
            return "too many %s" % p
        if not _square_ok(p, *divmod(s, 9)):
            return "%s cannot stand on %s" % (p, xq.name(s))
    if counts.get("K") != 1 or counts.get("k") != 1:
        return "each side needs one king"
    waiting = pos.copy()
    waiting.side = xq.other(pos.side)
    if waiting.in_check():  # also the kings facing each other
        return "the side not to move is in check"
    return None
