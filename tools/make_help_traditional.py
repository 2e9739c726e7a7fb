#!/usr/bin/env python3
"""Makes the traditional-Chinese help page from the simplified one.

    tools/make_help_traditional.py [HELP_DIR]      (default resources/help)

chess.html and its move_*.svg pictures become chess_tw.html and
move_*_tw.svg, character by character as the program's own Big5 display
converts (OpenCC's Taiwan character forms, no change of wording), so that
the page names the window's commands as the window shows them.
Needs the Debian package opencc.
"""
import glob
import os
import re
import subprocess
import sys


def traditional(text):
    return subprocess.run(["opencc", "-c", "s2tw.json"], input=text, capture_output=True,
                          text=True, check=True).stdout


def main():
    help_dir = sys.argv[1] if len(sys.argv) > 1 else "resources/help"
    for svg in sorted(glob.glob(os.path.join(help_dir, "move_*.svg"))):
        if svg.endswith("_tw.svg"):
            continue
        with open(svg, encoding="utf-8") as f:
            text = traditional(f.read())
        out = svg[:-4] + "_tw.svg"
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)
        print(out)
    with open(os.path.join(help_dir, "chess.html"), encoding="utf-8") as f:
        page = traditional(f.read())
    page = page.replace('lang="zh-CN"', 'lang="zh-TW"').replace('"Noto Sans CJK SC"',
                                                                '"Noto Sans CJK TC"')
    page = re.sub(r'src="(move_\w+)\.svg"', r'src="\1_tw.svg"', page)
    out = os.path.join(help_dir, "chess_tw.html")
    with open(out, "w", encoding="utf-8") as f:
        f.write(page)
    print(out)


if __name__ == "__main__":
    main()
