#!/usr/bin/env bash
# xqtool convert and record across the formats: what is written reads back,
# bad input names the file, line and column and writes nothing.
# usage: xqtool_convert.sh XQTOOL RECORDS_DATA_DIR
set -u
xq="$1"
data="$2"
failed=0
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; failed=1; }

cat >"$dir/two.pgn" <<'PGN'
[Game "Chinese Chess"]
[Event "Club"]
[Red "Wang"]
1. 炮二平五 马８进７ (1... 炮８平５) 2. 马二进三 {good} 车９平８ 1-0

[FEN "3k5/9/9/9/9/9/9/9/R8/5K3 b - - 0 1"]
1... 将４平５ 2. 车九进八 *
PGN

out=$("$xq" convert --to iccs "$dir/two.pgn") || fail "convert --to iccs"
want=$'position startpos moves h2e2 h9g7 h0g2 i9h9\nposition fen 3k5/9/9/9/9/9/9/9/R8/5K3 b - - 0 1 moves d9e9 a1a9'
[[ "$out" == "$want" ]] || fail "iccs lines: $out"

# Several games need --game for a one-game format; nothing is written without it.
err=$("$xq" convert "$dir/two.pgn" "$dir/one.cnc" 2>&1) && fail "two games into one .cnc"
[[ "$err" == *"choose one with --game"* ]] || fail "no hint at --game: $err"
[[ ! -e "$dir/one.cnc" ]] || fail "a .cnc was written for a refused conversion"
"$xq" convert --game 1 "$dir/two.pgn" "$dir/one.cnc" || fail "convert --game 1"
out=$("$xq" record "$dir/one.cnc") || fail "record of the written .cnc"
[[ "$out" == *"4. 车9平8 i9h9"*"END. after 4 plies"* ]] || fail "record of one.cnc: $out"
out=$("$xq" convert --to fen --game 2 "$dir/two.pgn")
[[ "$out" == "R3k4/9/9/9/9/9/9/9/9/5K3 b - - 0 1" ]] || fail "final position: $out"

# A .cnc record, turned or not, through every notation and back is the same game.
for name in three turned; do
    for notation in chinese iccs wxf; do
        "$xq" convert --notation "$notation" "$data/$name.cnc" "$dir/$name.$notation.pgn" ||
            fail "$name to $notation"
        "$xq" convert "$dir/$name.$notation.pgn" "$dir/$name.$notation.cnc" || fail "$name back"
        cmp -s "$dir/$name.$notation.cnc" "$data/three.cnc" || fail "$name via $notation differs"
    done
done
grep -q '^\[Format "WXF"\]' "$dir/three.wxf.pgn" || fail "no Format tag"
grep -q 'C8\.5 H2+3 2\. H2+3' "$dir/three.wxf.pgn" || fail "WXF moves: $(cat "$dir/three.wxf.pgn")"

# Bad input: the file, the line and column, what was expected; nothing written.
printf '[Event "x"]\n1. h2e2 h9g7\n2. h0g2 z9z8 *\n' >"$dir/bad.pgn"
err=$("$xq" convert "$dir/bad.pgn" "$dir/bad.cnc" 2>&1) && fail "a bad PGN was converted"
[[ "$err" == *"$dir/bad.pgn: line 3, column 9: expected a move of Black"* ]] || fail "message: $err"
[[ ! -e "$dir/bad.cnc" ]] || fail "a file was written from a bad PGN"
# record shows the moves before the fault, then fails.
out=$("$xq" record "$dir/bad.pgn" 2>"$dir/err") && fail "record of a bad PGN succeeded"
[[ "$out" == *"3. 马二进三 h0g2"* && "$out" != *END.* ]] || fail "moves before the fault: $out"
grep -q "line 3, column 9" "$dir/err" || fail "record's message: $(cat "$dir/err")"

err=$("$xq" convert "$dir/two.pgn" "$dir/x.xqf" 2>&1) && fail "XQF written"
[[ "$err" == *"read, not written"* ]] || fail "xqf output message: $err"
err=$("$xq" convert --to pdf "$dir/two.pgn" 2>&1) && fail "--to pdf accepted"
err=$("$xq" convert --notation klingon "$dir/two.pgn" "$dir/k.pgn" 2>&1) && fail "bad notation"
printf 'rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1\n' >"$dir/start.fen"
out=$("$xq" record "$dir/start.fen") || fail "record of a FEN"
[[ "$out" == $'fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1\nEND. after 0 plies' ]] ||
    fail "record of a FEN: $out"
printf '4k4/9/9/9/9/9/9/9/9/4K4 w - - 0 1\n' >"$dir/facing.fen"
err=$("$xq" record "$dir/facing.fen" 2>&1) && fail "facing kings read"
[[ "$err" == *"facing.fen: FEN position cannot occur in a game: the kings face each other"* ]] ||
    fail "facing kings message: $err"
exit $failed
