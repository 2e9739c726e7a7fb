#!/usr/bin/env python3
"""Draws the pictures of the help page: how each piece moves, as SVG.

    tools/make_help_pictures.py [OUTPUT_DIR]      (default resources/help)

Each picture is a piece of the board (columns and rows counted from the
top-left as on the screen), the moving piece, the squares it may reach
(green dots), the squares it may not (red crosses) and the pieces in its way.
"""
import os
import sys

STEP = 40
MARGIN = 28
RED, BLACK = "#b3171c", "#222"


class Picture:
    def __init__(self, cols, rows, river_after=None, palaces=()):
        self.cols, self.rows = cols, rows
        self.river_after = river_after  # the row (within the picture) above the river
        self.palaces = palaces  # (left column, top row) of each 3 x 3 palace
        self.items = []
        self.occupied = set()

    def xy(self, c, r):
        return MARGIN + c * STEP, MARGIN + r * STEP

    def grid(self):
        out = []
        w = (self.cols - 1) * STEP
        for r in range(self.rows):
            x, y = self.xy(0, r)
            out.append(f'<line x1="{x}" y1="{y}" x2="{x + w}" y2="{y}"/>')
        for c in range(self.cols):
            for r in range(self.rows - 1):
                edge = c in (0, self.cols - 1)
                if self.river_after == r and not edge:
                    continue  # the river cuts the inner files
                x, y = self.xy(c, r)
                out.append(f'<line x1="{x}" y1="{y}" x2="{x}" y2="{y + STEP}"/>')
        if self.river_after is not None:
            x, y = self.xy(0, self.river_after)
            out.append(f'<text x="{x + w / 2}" y="{y + STEP / 2 + 6}" class="river">'
                       "楚 河　　　　汉 界</text>")
        for c, r in self.palaces:
            (x0, y0), (x1, y1) = self.xy(c, r), self.xy(c + 2, r + 2)
            out.append(f'<line x1="{x0}" y1="{y0}" x2="{x1}" y2="{y1}"/>')
            out.append(f'<line x1="{x1}" y1="{y0}" x2="{x0}" y2="{y1}"/>')
        return out

    def piece(self, c, r, text, red=True):
        x, y = self.xy(c, r)
        self.occupied.add((c, r))
        colour = RED if red else BLACK
        self.items.append(
            f'<circle cx="{x}" cy="{y}" r="17" class="piece" stroke="{colour}"/>'
            f'<circle cx="{x}" cy="{y}" r="14" fill="none" stroke="{colour}" stroke-width="1"/>'
            f'<text x="{x}" y="{y + 7}" class="man" fill="{colour}">{text}</text>')
        return self

    def reach(self, *squares):
        for c, r in squares:
            x, y = self.xy(c, r)
            if (c, r) in self.occupied:  # a capture: a ring round the piece taken
                self.items.append(f'<circle cx="{x}" cy="{y}" r="19" class="take"/>')
            else:
                self.items.append(f'<circle cx="{x}" cy="{y}" r="7" class="reach"/>')
        return self

    def barred(self, *squares):
        for c, r in squares:
            x, y = self.xy(c, r)
            d = 7
            self.items.append(f'<path d="M{x - d},{y - d}L{x + d},{y + d}M{x + d},{y - d}'
                              f'L{x - d},{y + d}" class="barred"/>')
        return self

    def svg(self):
        width = 2 * MARGIN + (self.cols - 1) * STEP
        height = 2 * MARGIN + (self.rows - 1) * STEP
        style = (
            "line{stroke:#5a3b1a;stroke-width:1.5}"
            ".river{font:18px serif;fill:#5a3b1a;text-anchor:middle}"
            ".piece{fill:#f6e3b4;stroke-width:2}"
            ".man{font:bold 20px serif;text-anchor:middle}"
            ".reach{fill:#2e8b3a;opacity:.85}"
            ".take{fill:none;stroke:#2e8b3a;stroke-width:4}"
            ".barred{stroke:#c62828;stroke-width:3;fill:none}")
        body = "\n".join(self.grid() + self.items)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                f'viewBox="0 0 {width} {height}">\n<style>{style}</style>\n'
                f'<rect width="{width}" height="{height}" fill="#e9c98d" rx="6"/>\n{body}\n</svg>\n')


def pictures():
    # The red palace at the bottom: columns 3..5, rows 7..9 of the board,
    # drawn as rows 0..2 of a 9 x 3 piece.
    king = Picture(9, 3, palaces=[(3, 0)]).piece(4, 1, "帅").reach((4, 0), (3, 1), (5, 1), (4, 2))
    advisor = Picture(9, 3, palaces=[(3, 0)]).piece(4, 1, "仕").reach((3, 0), (5, 0), (3, 2),
                                                                    (5, 2))
    # The elephant stays on its own side; a piece on the "eye" blocks it.
    elephant = (Picture(9, 6, river_after=0).piece(4, 3, "相").piece(5, 4, "马", red=False)
                .reach((2, 1), (6, 1), (2, 5)).barred((6, 5)))
    # The horse: one step straight, one diagonal; a piece at its "leg" blocks.
    horse = (Picture(7, 6).piece(3, 3, "马").piece(3, 2, "卒", red=False)
             .reach((1, 2), (5, 2), (1, 4), (5, 4), (2, 5), (4, 5)).barred((2, 1), (4, 1)))
    chariot = (Picture(9, 6).piece(2, 3, "车").piece(6, 3, "马", red=False).piece(2, 1, "兵")
               .reach((0, 3), (1, 3), (3, 3), (4, 3), (5, 3), (6, 3), (2, 2), (2, 4), (2, 5)))
    # The cannon moves like the chariot and takes by jumping one piece.
    cannon = (Picture(9, 6).piece(1, 4, "炮").piece(4, 4, "兵").piece(7, 4, "车", red=False)
              .piece(1, 1, "马", red=False)
              .reach((0, 4), (2, 4), (3, 4), (7, 4), (1, 2), (1, 3), (1, 5)).barred((5, 4), (6, 4)))
    # Soldiers: forward only before the river, also sideways after it.
    soldier = (Picture(9, 6, river_after=2).piece(2, 4, "兵").piece(6, 1, "兵")
               .reach((2, 3), (6, 0), (5, 1), (7, 1)).barred((2, 5), (1, 4), (3, 4)))
    # The two kings may not face each other on an open file.
    kings = (Picture(9, 10, river_after=4, palaces=[(3, 0), (3, 7)]).piece(4, 0, "将", red=False)
             .piece(3, 9, "帅").barred((4, 9)).reach((3, 8)))
    return {"king": king, "advisor": advisor, "elephant": elephant, "horse": horse,
            "chariot": chariot, "cannon": cannon, "soldier": soldier, "kings": kings}


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "resources/help"
    os.makedirs(out_dir, exist_ok=True)
    for name, picture in pictures().items():
        path = os.path.join(out_dir, f"move_{name}.svg")
        with open(path, "w", encoding="utf-8") as f:
            f.write(picture.svg())
        print(path)


if __name__ == "__main__":
    main()
