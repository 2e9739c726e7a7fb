#!/usr/bin/env bash
# Takes the screenshots of the program's own help window, opened with F1: its
# top with the contents, and the rules of movement with their pictures
# reached by the contents' link, in simplified and in traditional Chinese
# (LANG=zh_TW.UTF-8). Needs xvfb, xdotool and imagemagick.
# usage: docs/help_screenshots.sh [BUILD_BIN_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "${1:-$here/../build/release/bin}" && pwd)"
# One X server for each script: the keyboard's focus starts afresh.
if [ -z "${DISPLAY:-}" ]; then
    for variant in simplified traditional; do
        VARIANT=$variant xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
    done
    exit 0
fi
cd "$bin"

work="$(mktemp -d)"
trap 'stop; rm -rf "$work"' EXIT
[ -f chess.ini ] && cp chess.ini "$work/chess.ini.saved"
restore_ini() { rm -f chess.ini; [ -f "$work/chess.ini.saved" ] && cp "$work/chess.ini.saved" chess.ini; true; }
pid=""
start() { rm -f chess.ini; env "$@" ./qarvel & pid=$!; sleep 8; }
stop() { [ -n "$pid" ] && { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }; pid=""; restore_ini; }

# shoot NAME TITLE [LANG=...]: F1 in the main window, the help window's top,
# then its link to the rules followed.
shoot() {
    local name="$1" title="$2"
    shift 2
    start "$@"
    xdotool mousemove 400 20 click 1; sleep 1
    xdotool key F1; sleep 6
    local help
    # The help window is made after the main window, whose title it shares in part.
    help=$(xdotool search --name "V1.25" | tail -1)
    [[ "$(xdotool getwindowname "$help")" == *"$title"* ]] || { echo "no help window"; exit 1; }
    xdotool windowmove "$help" 0 0; sleep 1
    import -window "$help" "$here/screenshot-help-window$name.png"
    # The fifth link of the contents: the rules of movement.
    xdotool mousemove "$link_x" "$link_y" click 1; sleep 2
    import -window "$help" "$here/screenshot-help-rules$name.png"
    stop
}
link_x=${HELP_LINK_X:-283}
link_y=${HELP_LINK_Y:-117}
if [ "${VARIANT:-simplified}" = simplified ]; then
    shoot "" "帮助"
else
    shoot "-big5" "幫助" LANG=zh_TW.UTF-8 LC_ALL= LC_MESSAGES=
fi
echo "done"
