#!/usr/bin/env bash
# Takes the README's screenshots under a virtual X server, playing as a user
# would: the window at start, a game at one machine, and a game against the
# computer with a take-back, a resignation and the game saved to a file.
# Needs xvfb, xdotool, imagemagick. usage: docs/screenshots.sh [BUILD_BIN_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/release/bin}"
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi
cd "$bin"

. "$here/ui_driver.sh"
trap stop EXIT

# Two people at one machine.
start
shot screenshot-start.png
same_machine_opening
drag 0 1               # 车1平2
drag 67 31             # 炮五进四, taking the soldier
shot screenshot-game.png
stop

# Against the computer.
record="${TMPDIR:-/tmp}/qarvel-screenshot-game.cnc"
rm -f "$record"
start
click 547 413          # 新局
click 233 114          # 人机对战
click 180 313          # 确定
click 547 413          # 开战
drag 70 67             # 炮二平五; the computer answers
sleep 4
drag 88 69             # 马二进三
sleep 4
shot screenshot-computer.png
click 561 445          # 悔棋: back to the human's second move
sleep 1
shot screenshot-takeback.png
drag 54 45             # 兵九进一 instead
sleep 4
click 651 445          # 认输
xdotool key Return; sleep 1.5   # 真的要认输? yes
import -window root -crop 807x674+0+0 "$here/screenshot-resigned.png"
xdotool key Return; sleep 1     # 自己失败了，继续努力！
xdotool key Return; sleep 1.5   # 保存该对局吗? yes
xdotool type "$record"; sleep 0.3; xdotool key Return; sleep 1.5
stop
echo "saved game: $record"
