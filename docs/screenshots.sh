#!/usr/bin/env bash
# Takes the README's screenshots: the window at start and in the middle of a
# game at one machine, under a virtual X server. Needs xvfb, xdotool, imagemagick.
# usage: docs/screenshots.sh [BUILD_BIN_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/release/bin}"
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi

cd "$bin"
./qarvel & pid=$!
trap 'kill $pid 2>/dev/null' EXIT
sleep 3
shot() { import -window root -crop 807x674+0+0 "$here/$1"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.7; }
# Square centre on the screen: the board panel is at (16, 66).
square() { echo $((17 + ($1 % 9) * 54 + 27)) $((67 + ($1 / 9) * 53 + 51)); }
drag() {
    read -r fx fy < <(square "$1"); read -r tx ty < <(square "$2")
    xdotool mousemove "$fx" "$fy" mousedown 1; sleep 0.2
    xdotool mousemove $(((fx + tx) / 2)) $(((fy + ty) / 2)); sleep 0.2
    xdotool mousemove "$tx" "$ty"; sleep 0.2
    xdotool mouseup 1; sleep 0.5
}
shot screenshot-start.png
click 547 413          # 新局
click 350 115          # 同机对战
click 180 313          # 确定
click 547 413          # 开战
drag 70 67             # 炮二平五
drag 7 24              # 马8进7
drag 88 69             # 马二进三
drag 1 20              # 马2进3
drag 89 88             # 车一平二
drag 0 1               # 车1平2
drag 67 31             # 炮五进四, taking the soldier
shot screenshot-game.png
