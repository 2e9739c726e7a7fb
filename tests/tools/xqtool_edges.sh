#!/usr/bin/env bash
# xqtool at its edges: hostile input must give a clear message and a non-zero
# exit, never an abort, a hang or a silent success.
# usage: xqtool_edges.sh XQTOOL
set -u
xq="$1"
failed=0
# expect STATUS TEXT -- COMMAND...: the exit status (or "nonzero") and a text the
# standard error must contain.
expect() {
    local want="$1" text="$2"
    shift 3
    local err status
    err=$(timeout 60 "$@" 2>&1 >/dev/null)
    status=$?
    if [[ "$want" == nonzero && $status -eq 0 ]] || [[ "$want" != nonzero && $status -ne $want ]] ||
        [[ "$err" != *"$text"* ]]; then
        echo "FAIL: $* -> status $status, stderr: $err (wanted $want, \"$text\")"
        failed=1
    fi
}
# Seventeen chariots a side used to keep "think --seconds 1" busy for minutes.
many="rrrrkrrrr/rrrr1rrrr/9/9/9/9/9/9/RRRR1RRRR/RRRRKRRRR w"
expect 2 "more chariots than a side starts with" -- "$xq" think --seconds 1 --fen "$many"
expect 2 "more chariots than a side starts with" -- "$xq" think --level 2 --ms 100 --fen "$many"
expect 2 "more soldiers" -- "$xq" perft --fen "4k4/9/9/PPPPPP3/9/9/9/9/9/4K4 w" 1
expect 2 "stands where its kind never can" -- "$xq" think --fen "4k4/9/9/9/9/9/9/9/9/A3K4 w" --depth 1
expect 2 "stands where its kind never can" -- "$xq" think --fen "4k4/9/9/9/9/9/9/9/P8/4K4 w" --depth 1
expect 2 "stands where its kind never can" -- "$xq" think --fen "4k4/9/9/9/4B4/9/9/9/9/4K4 w" --depth 1
expect 2 "--level takes 1, 2 or 3" -- "$xq" think --level 9
# Positions no game can reach: the kings facing each other on an open file,
# the side that has just moved left in check (its king could be taken).
facing="3k5/9/9/9/9/9/9/9/9/3K5"
expect 2 "kings face each other" -- "$xq" think --fen "$facing w" --depth 1
expect 2 "kings face each other" -- "$xq" perft --fen "$facing b" 1
expect 2 "side not to move is in check" -- "$xq" think --fen "4k4/4R4/9/9/9/9/9/9/9/4K4 w" --depth 1
expect 2 "side not to move is in check" -- "$xq" think --fen "3k5/9/9/9/9/9/9/9/9/4K3r b" --depth 1
expect 2 "side not to move is in check" -- "$xq" think --level 2 --ms 100 \
    --board "NNNNINNNNNNNN1NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN5NNNN" --side red
# The same position with the side in check to move is fine.
out=$(timeout 60 "$xq" think --fen "4k4/4R4/9/9/9/9/9/9/9/4K4 b" --depth 1 2>&1)
[[ "$out" == *e9* ]] || { echo "FAIL: the side in check to move was refused: $out"; failed=1; }
# A record file that is a FIFO is refused at once, not waited on.
dir=$(mktemp -d)
mkfifo "$dir/game.cnc"
expect 2 "not a regular file" -- "$xq" record "$dir/game.cnc"
rm -rf "$dir"
# Output that cannot be written is a failure.
expect nonzero "cannot write standard output" -- sh -c "'$xq' perft 2 >/dev/full"
expect nonzero "cannot write standard output" -- sh -c "'$xq' think --depth 1 >/dev/full"
expect nonzero "cannot write standard output" -- sh -c "'$xq' think --level 2 --depth 2 >/dev/full"
expect nonzero "cannot write standard output" -- sh -c "echo 'abc' | '$xq' big5 >/dev/full"
# A directory is no text.
expect 2 "Is a directory" -- sh -c "'$xq' big5 < /"
# Numbers beyond any id are out of range, not "not a number".
expect 2 "out of range" -- "$xq" book 99999999999999
expect 2 "out of range" -- "$xq" book 10000
expect 2 "out of range" -- "$xq" book 0
expect 2 "must be a number" -- "$xq" book 4x
exit $failed
