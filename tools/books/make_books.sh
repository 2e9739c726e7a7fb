#!/usr/bin/env bash
# Regenerates the book sources in resources/books from their inputs: the
# 适情雅趣 positions (tools/books/data), the named openings and the engine's
# games. Engine results are cached in build/books-work, so a second run only
# rewrites the sources; delete that folder to search everything again.
# Runs Fairy-Stockfish with one thread under nice, one process at a time.
# usage: tools/books/make_books.sh [HARVEST_GAMES]   (default 40)
set -euo pipefail
cd "$(dirname "$0")"
missing=()
while read -r package; do
  case "$package" in ''|'#'*) continue ;; esac
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done < packages.txt
if ((${#missing[@]})); then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y "${missing[@]}"
fi
python3 make_classical.py
python3 make_openings.py
python3 make_games.py "${1:-40}"
python3 make_games.py --mates-from-games
python3 make_endings.py 200
python3 make_puzzles.py
python3 make_classical.py --retry 5000
# Every source must compile: legal moves, the grammar, ids and titles.
cd ../..
cmake --build --preset release --target bookc >/dev/null
build/release/bin/bookc build/books-work/book_data.cpp resources/books/*.book
