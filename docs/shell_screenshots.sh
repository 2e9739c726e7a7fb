#!/usr/bin/env bash
# Takes the screenshots of the shell: the settings dialog with a colour
# previewed on the board, the about page, the help page, and a game on a
# traditional-Chinese system (LANG=zh_TW.UTF-8). Needs xvfb, xdotool,
# imagemagick and firefox-esr (for the help page).
# usage: docs/shell_screenshots.sh [BUILD_BIN_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "${1:-$here/../build/release/bin}" && pwd)"
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi
cd "$bin"

work="$(mktemp -d)"
trap 'stop; rm -rf "$work"' EXIT
# The program keeps chess.ini beside itself: start from the defaults and put
# the user's file back afterwards.
[ -f chess.ini ] && cp chess.ini "$work/chess.ini.saved"
restore_ini() { rm -f chess.ini; [ -f "$work/chess.ini.saved" ] && cp "$work/chess.ini.saved" chess.ini; true; }

shot() { import -window root -crop "$2" "$here/$1"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1}"; }
square() { echo $((17 + ($1 % 9) * 54 + 27)) $((67 + ($1 / 9) * 53 + 51)); }
drag() {
    local fx fy tx ty
    read -r fx fy < <(square "$1")
    read -r tx ty < <(square "$2")
    xdotool mousemove "$fx" "$fy" mousedown 1; sleep 0.3
    xdotool mousemove $(((fx + tx) / 2)) $(((fy + ty) / 2)); sleep 0.3
    xdotool mousemove "$tx" "$ty"; sleep 0.3
    xdotool mouseup 1; sleep 0.8
}
pid=""
start() { rm -f chess.ini; env "$@" ./qarvel & pid=$!; sleep 6; }
stop() { [ -n "$pid" ] && { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }; pid=""; restore_ini; }

# The settings dialog: a colour picked and previewed on the board.
start
click 727 413 2          # 设置
click 311 193 3          # 棋盘颜色... opens the colour picker
click 109 46 0.5         # a brown among its basic colours
click 420 383 2          # 确定: the board shows it, the dialog is still open
shot screenshot-settings.png 807x674+0+0
click 270 252            # 取消: the board goes back to its colour
stop

# The about page.
start
click 663 388 3          # 关于
shot screenshot-about.png 807x674+0+0
stop

# A game on a traditional-Chinese system.
start LANG=zh_TW.UTF-8 LC_ALL= LC_MESSAGES=
click 547 413 2          # 新局
click 350 120 0.5        # 同机对战
click 187 314 1.5        # 确定
click 547 413 1.5        # 开战
drag 70 67               # 炮二平五
drag 7 24                # 马8进7
drag 88 69               # 马二进三
drag 1 20                # 马2进3
shot screenshot-big5.png 807x674+0+0
stop

# The help page, its rules of movement, in a headless browser.
profile="$work/firefox"
mkdir -p "$profile"
firefox-esr --headless --no-remote --profile "$profile" --window-size=900,5200 \
    --screenshot "$work/help.png" "file://$bin/help/chess.html" >/dev/null 2>&1
convert "$work/help.png" -crop 900x1150+0+2370 +repage "$here/screenshot-help.png"
echo "done"
