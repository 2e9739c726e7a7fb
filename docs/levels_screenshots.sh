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

. "$here/ui_driver.sh"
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
