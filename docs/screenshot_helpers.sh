# The mouse and screen helpers of the screenshot scripts; sourced, with $here
# set to the docs folder. The window stands at the screen's top-left corner.
shot() { import -window root -crop 807x674+0+0 "$here/$1"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.8; }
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
