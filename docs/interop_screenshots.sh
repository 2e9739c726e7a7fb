#!/usr/bin/env bash
# Games in and out, as a user sees them: a PGN file with comments and
# variations opened with "读   入" in the research room, stepped to its first
# branch (the variations as choice buttons); and the set-up editor after a FEN
# was pasted from the clipboard.
# Needs xvfb, xdotool, imagemagick, xclip. usage: docs/interop_screenshots.sh [BUILD_BIN_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "${1:-$here/../build/release/bin}" && pwd)"
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi

# A fresh working directory with the opening book and no settings file.
work="$(mktemp -d)"
cp "$here/../resources/openbook.dat" "$work/"
cd "$work"
. "$here/ui_driver.sh"
start() { ./qarvel_run & pid=$!; sleep 3; }
trap 'stop; rm -rf "$work"' EXIT
ln -s "$bin/qarvel" qarvel_run

cat > "$work/variations.pgn" <<'PGN'
[Game "Chinese Chess"]
[Event "Study"]
[Red "Red"]
[Black "Black"]
[Result "*"]

{A central cannon opening.} 1. 炮二平五 马８进７ 2. 马二进三
( 2. 兵七进一 {the quiet way} 卒７进１ ) ( 2. 马八进七 车９平８ )
2... 车９平８ 3. 车一平二 马２进３ *
PGN

# The PGN file read in the research room and stepped to its branch.
start
click 606 386          # the page 研究室
click 555 457          # 读   入
sleep 1; click 390 449 # the file name
xdotool type "$work/variations.pgn"; sleep 0.3; xdotool key Return; sleep 1.5
click 555 425          # 下回合: 炮二平五, and a second later 马8进7
sleep 1.5
click 555 425          # 下回合: the branch
sleep 1.5
shot screenshot-pgn-variations.png
stop

# A FEN pasted into the set-up editor of a game against the computer.
printf '%s' '3akab2/9/4b4/p3p1p1p/2p6/6P2/P1P1P3P/2C1B4/4A4/2BAK4 w - - 0 1' |
    xclip -selection clipboard -loops 1 &
start
click 547 413          # 新局
click 233 114          # 人机对战
click 187 342          # 确定
read -r x y < <(square 40)
xdotool mousemove "$x" "$y" click 3; sleep 0.8
click $((x + 40)) $((y + 11 + 22 * 5))   # 摆局
xdotool mousemove "$x" "$y" click 3; sleep 0.6
for _ in $(seq 0 8); do xdotool key Down; sleep 0.1; done
xdotool key Return; sleep 1   # 粘贴局面(FEN)
shot screenshot-paste-fen.png
stop
