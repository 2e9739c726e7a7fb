#!/usr/bin/env bash
# Time controls, as a user sees them: the mode dialog with its time-control
# column (the control chosen last, kept in chess.ini), in simplified and in
# traditional Chinese; then a game at one machine under one minute and then
# byo-yomi of 20 s, three periods: Red has thought into its byo-yomi (its clock
# red, beeping), Black's clock still shows its main time (not red).
# Needs xvfb, xdotool, imagemagick. usage: docs/clock_screenshots.sh [BUILD_BIN_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/release/bin}"
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi
cd "$bin"

. "$here/ui_driver.sh"
saved=""
if [ -f chess.ini ]; then saved="$(mktemp)"; cp chess.ini "$saved"; fi
restore() { stop; if [ -n "$saved" ]; then mv "$saved" chess.ini; else rm -f chess.ini; fi; }
trap restore EXIT
control() { printf '[Setting]\r\nTimeControl=%s\r\n' "$1" > chess.ini; }

control 1200/30x1
for variant in "" "-big5"; do
    if [ -n "$variant" ]; then
        start() { LANG=zh_TW.UTF-8 LC_ALL= LC_MESSAGES= ./qarvel & pid=$!; sleep 3; }
    fi
    start
    click 547 413          # 新局
    click 350 120          # 同机对战
    shot "screenshot-time-control$variant.png"
    stop
done
start() { ./qarvel & pid=$!; sleep 3; }

control 60/20x3
start
click 547 413              # 新局
click 350 120              # 同机对战
click 187 343              # 确定 (below the rules row, left of the time-control column)
click 547 413              # 开战
drag 70 67                 # 炮二平五
drag 7 24                  # 马8进7
sleep 66                   # Red's minute and six seconds of its first period
shot screenshot-byo-yomi.png
stop
echo "done"
