#!/usr/bin/env bash
# xqtool uci as a match tool sees it: the handshake, both levels answering
# with a legal move in ICCS, the moves of "position" applied, a mate found,
# and nonsense reported without ending the session.
# usage: xqtool_uci.sh XQTOOL
set -u
xq="$1"
failed=0
check() { # NAME OUTPUT PATTERN (an extended regular expression one line must match)
    if ! grep -Eq "$3" <<<"$2"; then
        echo "FAIL: $1: no line matches /$3/ in:"
        echo "$2"
        failed=1
    fi
}
# session LINE...: the lines as input. The end of input stops a search, so
# after a "go" without "stop" the input stays open until the search has named
# its move (or a minute has passed).
session() {
    local log wait=0 line
    log=$(mktemp)
    for line in "$@"; do
        [[ $line == go* ]] && wait=1
        [[ $line == stop || $line == quit ]] && wait=0
    done
    {
        printf '%s\n' "$@"
        if ((wait)); then
            for _ in $(seq 600); do
                grep -q '^bestmove' "$log" && break
                sleep 0.1
            done
        fi
    } | timeout 60 "$xq" uci >"$log"
    cat "$log"
    rm -f "$log"
}

out=$(session uci isready)
check handshake "$out" '^option name Level type spin default 2 min 1 max 2$'
check handshake "$out" '^option name Rules type combo default program var program var asian$'
check handshake "$out" '^option name Threads type spin default [1-9][0-9]* min 1 max 64$'
check handshake "$out" '^option name Hash type spin default 16 min 1 max 1024$'
check handshake "$out" '^option name MultiPV type spin default 1 min 1 max 3$'
check handshake "$out" '^uciok$'
check handshake "$out" '^readyok$'

# Two threads on a small table still answer with a legal move in their time.
out=$(session "setoption name Threads value 2" "setoption name Hash value 1" "position startpos moves h2e2" "go movetime 300")
check "two threads reply" "$out" '^bestmove [a-i][5-9][a-i][0-9]$'
if grep -q '^info string unknown option' <<<"$out"; then
    echo "FAIL: Threads or Hash refused:"
    echo "$out"
    failed=1
fi
out=$(session "setoption name Threads value 0" "setoption name Hash value 99999" isready)
check "threads out of range" "$out" '^info string unknown option or value: Threads$'
check "hash out of range" "$out" '^info string unknown option or value: Hash$'

for level in 1 2; do
    # After the central cannon Red's cannon stands on e2; Black answers with a
    # move of a black piece (ranks 5..9 in the start position).
    out=$(session "setoption name Level value $level" "position startpos moves h2e2" "go depth 2")
    check "level $level replies" "$out" '^bestmove [a-i][5-9][a-i][0-9]$'
    # Mate in one: either chariot to the ninth rank or to d1.
    out=$(session "setoption name Level value $level" "position fen 3k5/7R1/9/p8/9/9/9/9/8R/4K4 w - - 0 1" "go depth 3")
    check "level $level mates" "$out" '^bestmove (i1i9|i1d1)$'
done
out=$(session "position fen 3k5/7R1/9/p8/9/9/9/9/8R/4K4 w - - 0 1" "go depth 3")
check "mate score" "$out" '^info depth [0-9]+ multipv 1 score mate 1 nodes [0-9]+ nps [0-9]+ time [0-9]+ pv (i1i9|i1d1)'
# Three lines: at every depth one line of each rank, their first moves
# distinct, their scores best first.
out=$(session "setoption name MultiPV value 3" "position startpos moves h2e2" "go depth 5")
for rank in 1 2 3; do
    n=$(grep -Ec "^info depth [0-9]+ multipv $rank score cp -?[0-9]+ nodes .* pv [a-i][5-9][a-i][0-9]" <<<"$out")
    if ((n != 5)); then
        echo "FAIL: MultiPV 3: $n lines of rank $rank, not one a depth, in:"
        echo "$out"
        failed=1
    fi
done
last=$(grep '^info depth 5 ' <<<"$out")
firsts=$(sed -E 's/.* pv ([a-i0-9]+).*/\1/' <<<"$last" | sort -u | wc -l)
ordered=$(sed -E 's/.* score cp (-?[0-9]+) .*/\1/' <<<"$last" | sort -rn -c 2>&1 && echo yes)
if ((firsts != 3)) || [[ $ordered != yes ]]; then
    echo "FAIL: MultiPV 3 at depth 5: first moves not distinct or scores not best first:"
    echo "$last"
    failed=1
fi
out=$(session "setoption name MultiPV value 4" isready)
check "multipv out of range" "$out" '^info string unknown option or value: MultiPV$'
# Two legal moves only: two lines, however many are asked for.
out=$(session "setoption name MultiPV value 3" "position fen 3k5/9/9/9/9/9/9/9/4A4/3AK4 b - - 0 1" "go depth 3")
if grep -q '^info depth 3 multipv 3 ' <<<"$out" || ! grep -q '^info depth 3 multipv 2 ' <<<"$out"; then
    echo "FAIL: two moves, three lines asked: not two lines:"
    echo "$out"
    failed=1
fi
out=$(session "position fen 3k4R/7R1/9/9/9/9/9/9/9/4K4 b - - 0 1" "go depth 2")
check "mated side" "$out" '^bestmove \(none\)$'
out=$(session "position startpos moves h2e2 zz99" "go depth 1" "bogus" "position fen 9/9/9/9/9/9/9/9/9/9 w" isready)
check "illegal move" "$out" '^info string illegal move zz99'
check "no move for a wrong position" "$out" '^bestmove 0000$'
check "unknown command" "$out" '^info string unknown command: bogus'
check "bad fen" "$out" '^info string FEN must have exactly one king of each side'
check "still alive" "$out" '^readyok$'
out=$(session "position fen 4k4/9/9/9/9/9/9/9/9/4K4 w" "position fen 4k4/4R4/9/9/9/9/9/9/9/4K4 w" isready)
check "kings facing" "$out" '^info string FEN position cannot occur in a game: the kings face each other'
check "waiting side in check" "$out" '^info string FEN position cannot occur in a game: the side not to move is in check'
# The interface is the arbiter: every move that obeys the movement rules is
# applied, even the fourth shuttle the program's own repetition rule would
# refuse its engine, so Black is to move and answers with a black piece.
shuttles="h0g2 h9g7 g2h0 g7h9 h0g2 h9g7 g2h0"
for level in 1 2; do
    for rules in program asian; do
        out=$(session "setoption name Level value $level" "setoption name Rules value $rules" \
            "position startpos moves $shuttles" "go depth 2")
        check "level $level, $rules rules: the shuttles applied" "$out" '^bestmove [a-i][5-9][a-i][0-9]$'
        if grep -q "^info string" <<<"$out"; then
            echo "FAIL: level $level, $rules rules: a lawful move list refused:"
            echo "$out"
            failed=1
        fi
    done
done
# A move that breaks the movement rules (here a black move with Red to move,
# then a chariot through its own horse) leaves no position to search: no move
# for another side, but "0000".
for moves in "h7e7" "h2e2 a9a5" "h2e2 h7e7 a0a4"; do
    out=$(session "position startpos moves $moves" "go depth 2")
    check "illegal $moves" "$out" '^info string illegal move '
    check "illegal $moves: no move" "$out" '^bestmove 0000$'
done
out=$(session "setoption name Rules value chinese" isready)
check "unknown rules" "$out" '^info string unknown option or value: Rules'
# A bad position after a good one: the old position is not searched either.
out=$(session "position startpos" "position fen 9/9/9/9/9/9/9/9/9/9 w" "go depth 1")
check "bad fen, no move" "$out" '^bestmove 0000$'
# A search stopped at once still names a move.
out=$(session "position startpos" "go infinite" stop quit)
check "stop" "$out" '^bestmove [a-i][0-3][a-i][0-9]$'
# An infinite search that has seen the mate names its move only after "stop".
log=$(mktemp)
{
    printf '%s\n' "position fen 3k5/7R1/9/p8/9/9/9/9/8R/4K4 w - - 0 1" "go infinite"
    for _ in $(seq 100); do grep -q '^info depth' "$log" && break; sleep 0.1; done
    sleep 1
    grep -q '^bestmove' "$log" && echo "early" >"$log.early"
    echo stop
} | timeout 60 "$xq" uci >"$log"
if [[ -e $log.early ]] || ! grep -Eq '^bestmove (i1i9|i1d1)$' "$log"; then
    echo "FAIL: go infinite: bestmove before stop, or none after it:"
    cat "$log"
    failed=1
fi
rm -f "$log" "$log.early"
# The end of input stops a search that would go on for a long time, and the
# session ends with the move found so far, at either level.
for level in 1 2; do
    for go in "go infinite" "go movetime 100000000" "go depth 60"; do
        out=$(printf '%s\n' "setoption name Level value $level" "position startpos" "$go" |
            timeout 30 "$xq" uci)
        status=$?
        if ((status != 0)); then
            echo "FAIL: level $level, $go: still searching after its input ended (status $status)"
            failed=1
        fi
        check "level $level, $go, end of input" "$out" '^bestmove [a-i][0-3][a-i][0-9]$'
    done
done
# The history holds 3,000 plies: a longer game is refused for that reason.
# The kings step back and forth (a king may shuttle for ever).
moves=""
for _ in $(seq 750); do moves+=" d0d1 e9e8 d1d0 e8e9"; done
out=$(session "position fen 4k4/9/9/9/9/9/9/9/9/3K5 w - - 0 1 moves$moves d0d1" isready)
check "history limit" "$out" '^info string the history is full at 3000 plies; the moves from d0d1 on are ignored$'
if grep -q "illegal move" <<<"$out"; then
    echo "FAIL: the history limit reported as an illegal move"
    failed=1
fi
exit $failed
