#!/usr/bin/env bash
# A refused move and the king in check, played as a user would at one
# machine: the centre cannon, the centre soldier marched up to take the
# black soldier, which gives check; Black then tries a chariot move that
# does not answer it. The hint stands in the chat pane and the black king is
# ringed. In simplified and in traditional Chinese (LANG=zh_TW.UTF-8).
# Needs xvfb, xdotool, imagemagick. usage: docs/refusal_screenshots.sh [BUILD_BIN_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/release/bin}"
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi
cd "$bin"

. "$here/ui_driver.sh"
trap stop EXIT

for variant in "" "-big5"; do
    if [ -n "$variant" ]; then
        start() { LANG=zh_TW.UTF-8 LC_ALL= LC_MESSAGES= ./qarvel & pid=$!; sleep 3; }
    fi
    start
    same_machine_start
    drag 70 67             # 炮二平五
    drag 7 24              # 马8进7
    drag 58 49             # 兵五进一
    drag 1 20              # 马2进3
    drag 49 40             # 兵五进一
    drag 0 9               # 车1进1
    drag 40 31             # 兵五进一, taking the soldier: check
    sleep 1.2
    drag 9 18              # refused: the check is not answered
    shot "screenshot-refused-move$variant.png"
    stop
done
echo "done"
