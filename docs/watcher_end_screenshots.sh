#!/usr/bin/env bash
# Takes the screenshots of a watcher at a game's end and of a join that fails:
# a host (--host), a challenger (--join 127.0.0.1) and a watcher
# (--watch 127.0.0.1), each on a virtual X server of its own on this machine.
# The challenger resigns (the watcher's pane tells who won); a second
# challenger is told that the place is taken; the host's program goes away
# (the watcher is told so); last, a join where nobody listens says why at once.
# Needs xvfb, xdotool, imagemagick. usage: docs/watcher_end_screenshots.sh [BUILD_BIN_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/release/bin}"
cd "$bin"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

pids=()
stop() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap stop EXIT

declare -A display=([H]=:74 [C]=:75 [W]=:76 [S]=:77 [J]=:78)
for m in H C W S J; do
    Xvfb "${display[$m]}" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
done
sleep 2
run() { local m=$1; shift; DISPLAY=${display[$m]} "$@"; }
declare -A program=()
open() { local m=$1; shift; DISPLAY=${display[$m]} ./qarvel "$@" & program[$m]=$!; pids+=($!); sleep 4; }
square() { echo $((17 + ($1 % 9) * 54 + 27)) $((67 + ($1 / 9) * 53 + 51)); }
drag() {
    local m=$1 fx fy tx ty
    read -r fx fy < <(square "$2")
    read -r tx ty < <(square "$3")
    run "$m" xdotool mousemove "$fx" "$fy" mousedown 1; sleep 0.3
    run "$m" xdotool mousemove $(((fx + tx) / 2)) $(((fy + ty) / 2)); sleep 0.3
    run "$m" xdotool mousemove "$tx" "$ty"; sleep 0.3
    run "$m" xdotool mouseup 1; sleep 1.5
}
click() { run "$1" xdotool mousemove "$2" "$3" click 1; sleep 1.5; }
shot() { run "$1" import -window root -crop 807x674+0+0 "$here/$2"; }

open H --host --name Host
open C --join 127.0.0.1 --name Challenger
open W --watch 127.0.0.1 --name Watcher
click H 547 413      # 开战 on the host
click C 547 413      # 开战 on the challenger
drag H 70 67         # 炮二平五
drag C 64 67         # 炮8平5
drag H 88 69         # 马二进三
sleep 3              # the clocks run on the watcher too
click C 661 453      # 认输 on the challenger
run C xdotool key Return; sleep 2   # "真的要认输?" yes
shot W screenshot-net-watcher-resigned.png

# A second challenger: the place is taken, and the host is still there.
open S --join 127.0.0.1 --name Second
shot S screenshot-net-place-taken.png

# The host's program goes away without a word.
kill "${program[H]}"; sleep 4
shot W screenshot-net-watcher-host-left.png

# Nobody listens at this address: the join says why and the window is back at the start.
open J --join 127.0.0.1 --name Lone
shot J screenshot-net-join-refused.png
