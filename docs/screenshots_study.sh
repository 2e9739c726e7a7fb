#!/usr/bin/env bash
# Takes the research room's screenshots under a virtual X server, as a user
# would: record 4 of the first book studied with the buttons and with dragged
# guesses, then a saved game replayed with "读   入".
# Needs xvfb, xdotool, imagemagick. usage: docs/screenshots_study.sh [BUILD_BIN_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/release/bin}"
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi
cd "$bin"

. "$here/ui_driver.sh"
trap stop EXIT

# Record 4 of the first book: the buttons, a wrong guess, the book's move.
start
click 606 386          # the page 研究室
click 689 418          # 选书
import -window root -crop 850x674+0+0 "$here/screenshot-study-books.png"
click 765 435          # 中国象棋基本杀法
dclick 600 505         # 4) 双车胁士(一)
click 555 425          # 下回合: 车四平五
sleep 1.5              # the book's three answers come as buttons
shot screenshot-study-choices.png
click 648 170          # 炮5退3
sleep 0.5
drag 12 21             # a guess the book does not have
shot screenshot-study-wrong.png
drag 12 3              # 车六进一, the book's move; its end follows
sleep 1.5
shot screenshot-study-end.png
stop

# A game of five plies at one machine, saved, then replayed with "读   入".
record="${TMPDIR:-/tmp}/qarvel-screenshot-replay.cnc"
rm -f "$record"
start
same_machine_opening
xdotool mousemove 260 360 click 3; sleep 0.8   # the board's menu
click 290 372          # 保存
sleep 1; click 390 449 # the file name
xdotool type "$record"; sleep 0.3; xdotool key Return; sleep 1.5
click 732 452          # 结束
xdotool key Return; sleep 1     # 真的!
click 436 316          # 保存该对局吗? no, it is saved already
click 606 386          # the page 研究室
click 555 457          # 读   入
sleep 1; click 390 449 # the file name
xdotool type "$record"; sleep 0.3; xdotool key Return; sleep 1.5
click 555 425          # 下回合: 炮二平五, and a second later 马8进7
sleep 1.5
dclick 260 360         # the next move, in Chinese
shot screenshot-study-replay.png
click 555 425          # 下回合: 马二进三 马2进3
sleep 1.5
click 555 425          # 下回合: 车一平二, the last ply
sleep 0.5
shot screenshot-study-replay-end.png
stop
