#!/usr/bin/env bash
# The computer levels under a virtual X server, played as a user would: the
# mode dialog with its level group, then the opening moves of a game against
# each level ("初级", "中级", "高级"), with a screenshot of each.
# Needs xvfb, xdotool, imagemagick. usage: docs/levels_screenshots.sh [BUILD_BIN_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/release/bin}"
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi
cd "$bin"

shot() { import -window root -crop 807x674+0+0 "$here/$1"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.8; }
square() { echo $((17 + ($1 % 9) * 54 + 27)) $((67 + ($1 / 9) * 53 + 51)); }
drag() {
    local fx fy tx ty
    read -r fx fy < <(square "$1")
    read -r tx ty < <(square "$2")
    xdotool mousemove "$fx" "$fy" mousedown 1; sleep 0.2
    xdotool mousemove $(((fx + tx) / 2)) $(((fy + ty) / 2)); sleep 0.2
    xdotool mousemove "$tx" "$ty"; sleep 0.2
    xdotool mouseup 1; sleep 0.5
}
start() { ./qarvel & pid=$!; sleep 3; }
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
trap stop EXIT

for level in 1 2 3; do
    start
    click 547 413                            # 新局
    click 233 114                            # 人机对战
    click 257 $((175 + 28 * (level - 1)))    # the level
    [ "$level" = 3 ] && shot screenshot-levels.png
    click 180 313                            # 确定
    click 547 413                            # 开战
    drag 70 67                               # 炮二平五; the computer answers in 3 s
    sleep 5
    drag 88 69                               # 马二进三
    sleep 5
    drag 89 88                               # 车一平二
    sleep 5
    shot "screenshot-level$level.png"
    stop
done
