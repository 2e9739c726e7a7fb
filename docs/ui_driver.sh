# Shared by the screenshot scripts: drives the program under a virtual X server
# as a user would. Sourced after `here` (this folder) is set and the working
# directory is the build's bin folder.
shot() { import -window root -crop 807x674+0+0 "$here/$1"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.8; }
dclick() { xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1; sleep 0.8; }
# Square centre on the screen: the board panel is at (16, 66).
square() { echo $((17 + ($1 % 9) * 54 + 27)) $((67 + ($1 / 9) * 53 + 51)); }
drag() {
    local fx fy tx ty
    read -r fx fy < <(square "$1")
    read -r tx ty < <(square "$2")
    xdotool mousemove "$fx" "$fy" mousedown 1; sleep 0.2
    xdotool mousemove $(((fx + tx) / 2)) $(((fy + ty) / 2)); sleep 0.2
    xdotool mousemove "$tx" "$ty"; sleep 0.2
    xdotool mouseup 1; sleep 0.5
}
start() { ./qarvel & pid=$!; sleep 3; }
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
# A game at one machine, started through the mode dialog.
same_machine_start() {
    click 547 413          # 新局
    click 350 115          # 同机对战
    click 187 342          # 确定
    click 547 413          # 开战
}
# The same, with its first five plies.
same_machine_opening() {
    same_machine_start
    drag 70 67             # 炮二平五
    drag 7 24              # 马8进7
    drag 88 69             # 马二进三
    drag 1 20              # 马2进3
    drag 89 88             # 车一平二
}
