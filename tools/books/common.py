"""Paths and the per-position result cache shared by the pipeline steps."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
BOOKS = os.path.join(ROOT, "resources", "books")
WORK = os.environ.get("BOOKS_WORK", os.path.join(ROOT, "build", "books-work"))


class Cache:
    """Results by key in a JSON file, saved after every entry so that an
    interrupted run resumes where it stopped."""

    def __init__(self, name):
        os.makedirs(WORK, exist_ok=True)
        self.path = os.path.join(WORK, name + ".json")
        self.data = {}
        if os.path.exists(self.path):
            with open(self.path, encoding="utf-8") as f:
                self.data = json.load(f)

    def get(self, key):
        return self.data.get(key)

    def put(self, key, value):
        self.data[key] = value
        tmp = self.path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(self.data, f, ensure_ascii=False)
        os.replace(tmp, self.path)


def write_book(path, header, records):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(header.rstrip("\n") + "\n\n")
        f.write("\n".join(records))
    os.replace(tmp, path)


CHINESE = "零一二三四五六七八九十"


def chinese_number(n):
    """1..99 as 一..九十九, for the (一), (二) numbering of titles."""
    if n < 11:
        return CHINESE[n] if n < 10 else "十"
    tens, ones = divmod(n, 10)
    return ("" if tens == 1 else CHINESE[tens]) + "十" + (CHINESE[ones] if ones else "")
