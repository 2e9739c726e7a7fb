#!/usr/bin/env bash
# bench/record_convert.sh [XQTOOL] [GAMES] [FILES]: reads GAMES (10,000) games as one PGN
# file with "xqtool convert", beside reading the same game as FILES (GAMES) .cnc records,
# one file each, with "xqtool record" (whose time includes a process start per file,
# measured apart on a FEN file without moves).
# Use a release build: cmake --preset release && cmake --build --preset release --target xqtool
set -euo pipefail
xq="${1:-build/release/bin/xqtool}"
games="${2:-10000}"
files="${3:-$games}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# One legal 33-ply game; every copy differs in its tags.
moves='1. 炮二平五 马８进７ 2. 马二进三 车９平８ 3. 车一平二 马２进３ 4. 兵七进一 卒７进１
5. 车二进六 炮８平９ 6. 车二平三 炮９退１ 7. 马八进七 士４进５ 8. 马七进六 炮９平７
9. 车三平四 马７进８ 10. 炮八平七 车１平２ 11. 车九平八 炮２进４ 12. 兵五进一 车２进１
13. 兵三进一 卒３进１ 14. 兵七进一 车２平３ 15. 相七进九 车３平４ 16. 车四退二 象７进５
17. 仕六进五'
for ((i = 1; i <= games; i++)); do
    printf '[Game "Chinese Chess"]\n[Event "Bench"]\n[Round "%d"]\n[Red "Red %d"]\n[Black "Black %d"]\n[Result "*"]\n\n%s *\n\n' \
        "$i" "$i" "$i" "$moves"
done >"$dir/games.pgn"
printf '%s *\n' "$moves" >"$dir/one.pgn"
"$xq" convert "$dir/one.pgn" "$dir/one.cnc"
mkdir "$dir/cnc"
for ((i = 1; i <= files; i++)); do cp "$dir/one.cnc" "$dir/cnc/$i.cnc"; done
printf 'rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1\n' >"$dir/start.fen"

now() { date +%s.%N; }
seconds() { echo "$2 - $1" | bc; }
echo "games: $games, PGN file: $(stat -c %s "$dir/games.pgn") bytes"
t0=$(now)
"$xq" convert --to iccs "$dir/games.pgn" >"$dir/out.iccs"
t1=$(now)
echo "xqtool convert --to iccs (read $games PGN games): $(seconds "$t0" "$t1") s, $(wc -l <"$dir/out.iccs") lines"
t0=$(now)
"$xq" convert --notation wxf "$dir/games.pgn" "$dir/out.pgn"
t1=$(now)
echo "xqtool convert to WXF PGN (read and write $games games): $(seconds "$t0" "$t1") s"
t0=$(now)
for f in "$dir"/cnc/*.cnc; do "$xq" record "$f" >/dev/null; done
t1=$(now)
cnc=$(seconds "$t0" "$t1")
t0=$(now)
for ((i = 1; i <= files; i++)); do "$xq" record "$dir/start.fen" >/dev/null; done
t1=$(now)
empty=$(seconds "$t0" "$t1")
echo "xqtool record on $files .cnc files: $cnc s; as many starts on a FEN without moves: $empty s"
