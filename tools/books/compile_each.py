"""Compiles every record of the book sources on its own with bookc and lists
each one that fails (bookc itself stops at the first fault of a file).
With --drop, a failing record is taken out of its source file, so that the
books hold only records that compile; the ids it leaves empty are printed.

usage: compile_each.py [--drop] [BOOK...]
"""
import glob
import os
import re
import subprocess
import sys
import tempfile

from common import BOOKS, ROOT

BOOKC = os.path.join(ROOT, "build", "release", "bin", "bookc")


def split(text):
    """(head, [(record id, text with its comments)])."""
    parts = re.split(r"\n\n(?=(?:#[^\n]*\n)*record )", text)
    head, records = parts[0], []
    for part in parts[1:]:
        m = re.search(r"^record (\d+) ", part, re.M)
        records.append((int(m.group(1)), part.rstrip("\n") + "\n"))
    return head, records


def main():
    drop = "--drop" in sys.argv
    names = [a for a in sys.argv[1:] if a.endswith(".book")]
    paths = [os.path.join(BOOKS, n) for n in names] if names else \
        sorted(glob.glob(os.path.join(BOOKS, "*.book")))
    failed = []
    with tempfile.TemporaryDirectory() as tmp:
        for path in paths:
            text = open(path, encoding="utf-8").read()
            head, records = split(text)
            kept = []
            for rid, body in records:
                src = os.path.join(tmp, "r.book")
                with open(src, "w", encoding="utf-8") as f:
                    f.write(body)
                run = subprocess.run([BOOKC, os.path.join(tmp, "out.cpp"), src],
                                     capture_output=True, text=True)
                if run.returncode:
                    failed.append(rid)
                    print("%s record %d: %s" % (os.path.basename(path), rid,
                                                run.stderr.strip()), flush=True)
                else:
                    kept.append(body)
            if drop and len(kept) != len(records):
                with open(path, "w", encoding="utf-8") as f:
                    f.write(head.rstrip("\n") + "\n\n" + "\n".join(kept))
    print("%d records failed%s" % (len(failed), (": " + " ".join(map(str, failed)))
                                   if failed else ""))
    sys.exit(1 if failed and not drop else 0)


if __name__ == "__main__":
    main()
