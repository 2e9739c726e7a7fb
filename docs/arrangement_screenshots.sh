#!/usr/bin/env bash
# Screenshots of the arrangements before the start, played as a user would
# under a virtual X server: a position built with the set-up menu and played
# against the computer, and a game against the computer with a chariot given.
# Needs xvfb, xdotool, imagemagick. usage: docs/arrangement_screenshots.sh [BUILD_BIN_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "${1:-$here/../build/release/bin}" && pwd)"
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$bin"; fi
# A fresh working directory with the opening book and no settings file.
work="$(mktemp -d)"
cp "$here/../resources/openbook.dat" "$work/"
cd "$work"

. "$here/ui_driver.sh"
# The board's menu over a square, and its item n (0 "保存" ... 5 "摆局").
menu_item() {
    local x y
    read -r x y < <(square "$1")
    xdotool mousemove "$x" "$y" click 3; sleep 0.8
    click $((x + 40)) $((y + 11 + 22 * $2))
}
# The set-up menu over a square: submenu n (0 车, 1 马, 2 炮, 3 相, 4 士, 5 兵),
# the red piece or the black one, chosen with the keyboard.
place() {
    local x y
    read -r x y < <(square "$1")
    xdotool mousemove "$x" "$y" click 3; sleep 0.6
    for _ in $(seq 0 "$2"); do xdotool key Down; sleep 0.1; done
    xdotool key Right; sleep 0.4
    if [ "$3" = black ]; then xdotool key Down; sleep 0.1; fi
    xdotool key Return; sleep 0.5
}
computer_game() {
    click 547 413 # 新局
    click 233 114 # 人机对战
    click 180 313 # 确定
}
start() { ./qarvel_run & pid=$!; sleep 3; }
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
trap 'stop; rm -rf "$work"' EXIT
ln -s "$bin/qarvel" qarvel_run

# A position of one's own against the computer.
start
computer_game
menu_item 40 5 # 摆局
place 72 0 red
place 65 1 red
place 38 5 red
place 84 4 red
place 86 4 red
place 3 4 black
place 5 4 black
place 22 3 black
place 2 3 black
place 19 2 black
place 60 5 black
# The menu of pieces open over an empty square.
read -r x y < <(square 46)
xdotool mousemove "$x" "$y" click 3; sleep 0.6
xdotool key Down Right; sleep 0.6
shot screenshot-setup.png
xdotool key Escape Escape; sleep 0.5
click 547 413 # 开战
drag 72 0     # the chariot to the corner
sleep 5
drag 65 46    # the horse forward
sleep 5
shot screenshot-setup-game.png
stop

# A chariot given: the human removes his own left chariot before the start.
start
computer_game
menu_item 81 3 # 让掉
read -r x y < <(square 62) # the menu over a soldier: 让掉 and 重来让子 usable
xdotool mousemove "$x" "$y" click 3; sleep 0.8
shot screenshot-handicap.png
xdotool key Escape; sleep 0.5
click 547 413 # 开战
drag 70 67    # 炮二平五
sleep 5
drag 88 69    # 马二进三
sleep 5
shot screenshot-handicap-game.png
stop
