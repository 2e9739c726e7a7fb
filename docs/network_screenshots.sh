#!/usr/bin/env bash
# Takes the network screenshots: a host started with --host, a challenger with
# --join 127.0.0.1 and a watcher with --watch 127.0.0.1, each on a virtual X
# server of its own on this machine; both players click "开战", play a few
# moves by mouse, and all three chat.
# Needs xvfb, xdotool, imagemagick. usage: docs/network_screenshots.sh [BUILD_BIN_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/release/bin}"
cd "$bin"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

pids=()
stop() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap stop EXIT

# One X server and one copy of the program per machine: H host, C challenger, W watcher.
declare -A display=([H]=:71 [C]=:72 [W]=:73)
for m in H C W; do
    Xvfb "${display[$m]}" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
done
sleep 2
run() { local m=$1; shift; DISPLAY=${display[$m]} "$@"; }
open() { local m=$1; shift; run "$m" ./qarvel "$@" & pids+=($!); sleep 4; }
# Square centre on the screen: the board panel is at (16, 66).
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
say() { click "$1" 600 84; run "$1" xdotool type --delay 40 "$2"; run "$1" xdotool key Return; sleep 1.5; }
shot() { run "$1" import -window root -crop 807x674+0+0 "$here/$2"; }

open H --host --name Host
open C --join 127.0.0.1 --name Challenger
open W --watch 127.0.0.1 --name Watcher
click H 547 413      # 开战 on the host
click C 547 413      # 开战 on the challenger
drag H 70 67         # 炮二平五
drag C 64 67         # 炮8平5
drag H 88 69         # 马二进三
drag C 82 65         # 马8进7
say H "Good luck!"
say C "Thanks, you too."
say W "Nice opening."
shot H screenshot-net-host.png
shot C screenshot-net-challenger.png
shot W screenshot-net-watcher.png
