#!/usr/bin/env bash
# Takes the screenshots of the window at today's sizes: the design size, 1.5
# times it, and the whole of a 3840 x 2160 screen, in simplified Chinese,
# traditional Chinese (LANG=zh_TW.UTF-8) and English (LANG=en_US.UTF-8), upright
# and turned (F2), each after the same five plies at one machine.
# Needs xvfb, xdotool and imagemagick. usage: docs/window_screenshots.sh [BUILD_BIN_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "${1:-$here/../build/release/bin}" && pwd)"
# name      LANG          width height screen     turned
variants=(
    "default    zh_CN.UTF-8 807  674  1024x768   no"
    "turned     zh_CN.UTF-8 807  674  1024x768   yes"
    "en         en_US.UTF-8 807  674  1024x768   no"
    "tw-turned  zh_TW.UTF-8 807  674  1024x768   yes"
    "1.5x       zh_CN.UTF-8 1211 1011 1280x1024  no"
    "4k         zh_CN.UTF-8 3840 2160 3840x2160  no"
    "4k-en      en_US.UTF-8 3840 2160 3840x2160  no"
    "4k-tw-turned zh_TW.UTF-8 3840 2160 3840x2160 yes"
)
if [ -z "${VARIANT:-}" ]; then
    for v in "${variants[@]}"; do
        read -r _ _ _ _ screen _ <<<"$v"
        VARIANT="$v" xvfb-run -a -s "-screen 0 ${screen}x24" "$0" "$@"
    done
    exit 0
fi
read -r name lang width height _ turned <<<"$VARIANT"
cd "$bin"
saved="$(mktemp)"
have_ini=no
[ -f chess.ini ] && { cp chess.ini "$saved"; have_ini=yes; }
pid=""
finish() {
    [ -n "$pid" ] && { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
    rm -f chess.ini
    [ "$have_ini" = yes ] && cp "$saved" chess.ini
    rm -f "$saved"
}
trap finish EXIT
# The window opens at the size kept in chess.ini.
printf '[Window]\r\nWidth=%s\r\nHeight=%s\r\n' "$width" "$height" >chess.ini
env LANG="$lang" LC_ALL= LC_MESSAGES= ./qarvel &
pid=$!
sleep 8

# The design's point (x, y) on the screen: scaled, and centred where the
# screen is wider than the design's proportions.
read -r scale ox oy < <(awk -v w="$width" -v h="$height" 'BEGIN {
    s = w / 807; if (h / 674 < s) s = h / 674;
    printf "%.6f %d %d\n", s, int((w - int(807 * s + 0.5)) / 2), int((h - int(674 * s + 0.5)) / 2) }')
at() { awk -v x="$1" -v y="$2" -v s="$scale" -v ox="$ox" -v oy="$oy" \
    'BEGIN { printf "%d %d\n", ox + x * s, oy + y * s }'; }
click() { xdotool mousemove $(at "$1" "$2") click 1; sleep 0.8; }
square() { at $((17 + ($1 % 9) * 54 + 27)) $((67 + ($1 / 9) * 53 + 51)); }
drag() {
    local fx fy tx ty
    read -r fx fy < <(square "$1")
    read -r tx ty < <(square "$2")
    xdotool mousemove "$fx" "$fy" mousedown 1; sleep 0.2
    xdotool mousemove $(((fx + tx) / 2)) $(((fy + ty) / 2)); sleep 0.2
    xdotool mousemove "$tx" "$ty"; sleep 0.2
    xdotool mouseup 1; sleep 0.5
}
click 547 413                                # 新局
xdotool mousemove 350 115 click 1; sleep 0.8 # 同机对战 (the dialog keeps its size)
xdotool mousemove 187 342 click 1; sleep 0.8 # 确定
click 547 413                                # 开战
drag 70 67                                   # 炮二平五
drag 7 24                                    # 马8进7
drag 88 69                                   # 马二进三
drag 1 20                                    # 马2进3
drag 89 88                                   # 车一平二
if [ "$turned" = yes ]; then
    click 400 20                             # the keys go to the window
    xdotool key F2; sleep 1
fi
import -window root -crop "${width}x${height}+0+0" "$here/screenshot-window-$name.png"
