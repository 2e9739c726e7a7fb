#!/usr/bin/env bash
# xqtool judge as a script uses it: one line, the ruling and its reason, for
# games played from a position; refusals on standard error with status 2.
# usage: xqtool_judge.sh XQTOOL
set -u
xq="$1"
failed=0
# case EXPECTED-PATTERN ARGS...: the one line printed must match the extended regular expression.
case_() {
    local want="$1"
    shift
    local out status
    out=$(timeout 60 "$xq" judge "$@" 2>&1)
    status=$?
    if ((status != 0)) || [[ $(wc -l <<<"$out") -ne 1 ]] || ! grep -Eq "$want" <<<"$out"; then
        echo "FAIL: judge $* -> status $status: $out (wanted /$want/)"
        failed=1
    fi
}
refused() { # TEXT ARGS...: status 2 and the text on standard error
    local text="$1"
    shift
    local err status
    err=$(timeout 60 "$xq" judge "$@" 2>&1 >/dev/null)
    status=$?
    if ((status != 2)) || [[ "$err" != *"$text"* ]]; then
        echo "FAIL: judge $* -> status $status, stderr: $err (wanted 2, \"$text\")"
        failed=1
    fi
}
twice() { echo "$1 $1"; }

# The horses shuttle: under the program's own rule the fourth shuttle is
# refused; under the Asian rules the third standing of the start is a draw.
shuttles="h0g2 h9g7 g2h0 g7h9 h0g2 h9g7 g2h0 g7h9"
case_ '^none the game goes on$' h0g2 h9g7
case_ '^draw the position stood a third time .*\(after ply 8\)$' --rules asian $shuttles
refused "move 7 g2h0 is the shuttle the program's own rule forbids" $shuttles
refused "move 7 g2h0 is the shuttle the program's own rule forbids" --rules program $shuttles

# Perpetual check, perpetual chase, a check-and-chase mix.
case_ '^black-wins red checked with every move of the repeated cycle \(after ply 8\)$' \
    --rules asian --fen "3k5/8R/9/9/9/9/9/9/9/4K4 w" $(twice "i8i9 d9d8 i9i8 d8d9")
case_ '^black-wins red chased the black horse with every move' \
    --rules asian --fen "1n2k4/9/9/9/9/9/R8/9/9/3K5 w" $(twice "a3b3 b9a7 b3a3 a7b9")
case_ '^black-wins red chased the black chariot with every move' \
    --rules asian --fen "1r5r1/4k4/1N6R/9/9/9/9/9/9/3K5 w" $(twice "b7d8 b9a9 d8b7 a9b9")
case_ '^black-wins red checked or chased the black chariot' \
    --rules asian --fen "5r3/3k5/6N2/8n/9/5N3/c8/8R/9/4K4 w" $(twice "g7e6 d8d9 e6g7 d9d8")
case_ '^draw the position stood a third time' \
    --rules asian --fen "2b1k4/8r/n8/9/9/9/2R6/9/9/3K5 w" $(twice "c3a3 a7c8 a3c3 c8a7")
# Under the program's own rule the same perpetual check never gets that far:
# the chariot's fourth shuttle is refused.
refused "move 7 i9i8 is the shuttle the program's own rule forbids" \
    --fen "3k5/8R/9/9/9/9/9/9/9/4K4 w" $(twice "i8i9 d9d8 i9i8 d8d9")

# Mate, and the moves after the end are not played.
case_ '^red-wins black has no legal move \(after ply 1\)$' --fen "3k5/7R1/9/9/9/9/9/9/9/4K3R w" i0i9
case_ '^red-wins black has no legal move \(after ply 0\)$' --rules asian --fen "3k4R/7R1/9/9/9/9/9/9/9/4K4 b" e9e8
# Dead material after the last soldier is taken.
case_ '^draw neither side has a piece that can mate \(after ply 1\)$' \
    --rules asian --fen "3k5/9/9/9/9/9/9/9/4p4/3AK4 w" d0e1
case_ '^none ' --fen "3k5/9/9/9/9/9/9/9/4p4/3AK4 w" d0e1

refused "--rules takes asian or program" --rules chinese h0g2
refused "move 1 h0h1 is illegal for red" h0h1
refused "move 2 h0g2 is illegal for black" h0g2 h0g2
refused "not an ICCS move: zz99" h0g2 zz99
refused "FEN must have exactly one king of each side" --fen "9/9/9/9/9/9/9/9/9/9 w"
exit $failed
