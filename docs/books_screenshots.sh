#!/usr/bin/env bash
# Takes a screenshot of the research room on one record of each of the nine
# books under a virtual X server, as a user would: 选书, the book, a double
# click on a record of its list, the first move played with 下回合.
# Needs xvfb, xdotool, imagemagick.
# usage: docs/books_screenshots.sh [BUILD_BIN_DIR]   (LANG chooses the texts)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/release/bin}"
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi
cd "$bin"

. "$here/ui_driver.sh"
trap stop EXIT

# book number (its row in the 选书 menu), wheel clicks to scroll the record
# list down (three rows each), the row to open. The program starts afresh for
# each book: the menu and the list keep their places otherwise.
shots=(
  "1 2 9"     # 15) 铁门栓(一)
  "2 0 1"     # 抽将(一)
  "3 0 2"
  "4 0 5"
  "5 0 3"
  "6 0 4"
  "7 0 6"
  "8 0 2"
  "9 0 3"
)
# SHOT_BOOKS picks some of them ("1 5"), SHOT_SUFFIX names a second set.
only=" ${SHOT_BOOKS:-1 2 3 4 5 6 7 8 9} "
for entry in "${shots[@]}"; do
  read -r book scroll row _ <<<"$entry"
  [[ "$only" == *" $book "* ]] || continue
  start
  click 606 386        # the page 研究室
  click 689 418        # 选书
  # The menu's rows by the keyboard: their places on the screen vary.
  for ((i = 0; i < book; i++)); do xdotool key Down; sleep 0.1; done
  xdotool key Return; sleep 0.8
  xdotool mousemove 650 560
  for ((i = 0; i < scroll; i++)); do xdotool click 5; sleep 0.3; done
  dclick 600 $((469 + row * 18))
  click 555 425        # 下回合
  sleep 1.5
  shot "screenshot-book-$book${SHOT_SUFFIX:-}.png"
  stop
done
