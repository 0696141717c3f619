#!/usr/bin/env bash
# The real game at 1920x1080 under Xvfb + openbox: the pointer resting in the middle of
# the screen before the start selects "Spiel starten" on the first pass, so Enter starts
# a game; --window opens a 1280x960 window whose pointer is free; Alt+Enter switches to
# full screen and back in the menu, in play and on a message, the picture always shown;
# P pauses play under the "Pause" box; the last choice is stored for the next start.
# Usage: window_mode.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build="$(cd "$1" && pwd)"
game="$build/zensora"
source "$2/tests/support/x_session.bash"

[ -x "$game" ] || fail "$game was not built"
for tool in Xvfb openbox xdotool xwininfo xprop import python3; do
  command -v "$tool" >/dev/null || fail "needs $tool (tools/deps.sh test)"
done

start_x_session 1920x1080
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"
settings="$XDG_CONFIG_HOME/VOK2003/settings.ini"

# Counts of grey (128,128,128) and of non-black pixels in a part of a screenshot:
# grey_and_lit FILE LEFT TOP RIGHT BOTTOM.
cat >"$work/count.py" <<'PY'
import sys
from ppm import read_ppm
width, _, pixels = read_ppm(sys.argv[1])
left, top, right, bottom = map(int, sys.argv[2:6])
grey = lit = 0
for y in range(top, bottom):
    row = pixels[3 * (y * width + left):3 * (y * width + right)]
    for x in range(0, len(row), 3):
        p = row[x:x + 3]
        grey += p == b"\x80\x80\x80"
        lit += p != b"\0\0\0"
print(grey, lit)
PY
shots=0
# counts LEFT TOP RIGHT BOTTOM: a screenshot's grey and lit pixel counts there.
counts() {
  shots=$((shots + 1))
  import -window root -depth 8 "$work/shot$shots.ppm" || fail "screenshot failed"
  python3 "$work/count.py" "$work/shot$shots.ppm" "$@"
}

# --- The first pointer position: middle of the screen, Enter at once -> a game starts:
# the grey message box fills the middle of the 1280x960 picture at (320, 60).
xdotool mousemove 960 540
start_game
wait_geometry 1920 1080 || fail "full screen does not cover 1920x1080: $(geometry)"
sleep $((2 * slow))
press Return
sleep $((3 * slow))
read -r grey lit < <(counts 520 260 1400 800)
[ "$grey" -gt 200000 ] || fail "Enter with the pointer in the middle did not start a game ($grey grey pixels)"
echo "ok: pointer in the middle before the start, Enter -> a game starts"
xdotool key Escape
sleep 0.5
press Escape
sleep 0.5
press Escape
wait_exit
[ ! -e "$settings" ] || ! grep -q Fullscreen "$settings" || fail "full screen was stored without a switch"

# --- --window: 1280x960, the pointer free, hidden only over the picture.
start_game --window
wait_geometry 1280 960 || fail "--window did not open 1280x960: $(geometry)"
xprop -id "$game_window" _NET_WM_STATE | grep -q FULLSCREEN && fail "--window is full screen"
sleep $((2 * slow))
read -r gx gy gw gh < <(geometry)
read -r grey lit < <(counts "$gx" "$gy" "$((gx + gw))" "$((gy + gh))")
[ "$lit" -gt 500000 ] || fail "the window shows no menu ($lit lit pixels)"
xdotool mousemove 5 5
sleep 0.3
eval "$(xdotool getmouselocation --shell)"
[ "$X" -eq 5 ] && [ "$Y" -eq 5 ] || fail "the window holds the pointer: it is at $X,$Y"
echo "ok: --window opens 1280x960 with the menu and leaves the pointer free"

# Alt+Enter in the menu: full screen, then back.
toggle() {
  xdotool windowactivate --sync "$game_window" 2>/dev/null
  xdotool key alt+Return
}
toggle
wait_geometry 1920 1080 || fail "Alt+Enter in the menu did not go full screen: $(geometry)"
sleep 1
read -r grey lit < <(counts 320 60 1600 1020)
[ "$lit" -gt 500000 ] || fail "after Alt+Enter the picture is gone ($lit lit pixels)"
toggle
wait_geometry 1280 960 || fail "Alt+Enter back did not give the window: $(geometry)"
sleep 1
read -r gx gy gw gh < <(geometry)
read -r grey lit < <(counts "$gx" "$gy" "$((gx + gw))" "$((gy + gh))")
[ "$lit" -gt 500000 ] || fail "back in the window the picture is gone ($lit lit pixels)"
echo "ok: Alt+Enter switches full screen and back in the menu, the picture kept"

# A game: the first message, Alt+Enter on it, then play, Alt+Enter in play, P pauses.
xdotool mousemove "$((gx + 1200))" "$((gy + 2 * 250))"
sleep 0.3
press Return
sleep $((3 * slow))
toggle
wait_geometry 1920 1080 || fail "Alt+Enter on the message did not go full screen"
sleep 1
read -r grey lit < <(counts 520 260 1400 800)
[ "$grey" -gt 200000 ] || fail "the message is gone after Alt+Enter ($grey grey pixels)"
echo "ok: Alt+Enter on the message keeps the message"
# In play the pupil stays at the picture's right edge, right of every falling object, so
# that nothing ends the game meanwhile.
xdotool mousemove 1599 1019
press space
sleep 1
toggle
wait_geometry 1280 960 || fail "Alt+Enter in play did not give the window"
sleep 1
read -r gx gy gw gh < <(geometry)
xdotool mousemove "$((gx + 1279))" "$((gy + 959))"
xdotool windowactivate --sync "$game_window" 2>/dev/null
press p
sleep 1
# The "Pause" box: play (220..420, 190..290) at 2x in the window.
read -r grey lit < <(counts "$((gx + 460))" "$((gy + 400))" "$((gx + 820))" "$((gy + 440))")
[ "$grey" -gt 10000 ] || fail "P in play shows no pause box ($grey grey pixels)"
read -r grey2 lit2 < <(counts "$((gx + 460))" "$((gy + 400))" "$((gx + 820))" "$((gy + 440))")
[ "$grey2" -eq "$grey" ] || fail "the pause box changed while paused"
press p
sleep 1
read -r grey lit < <(counts "$((gx + 460))" "$((gy + 400))" "$((gx + 820))" "$((gy + 440))")
[ "$grey" -lt 10000 ] || fail "P again did not take the pause box away ($grey grey pixels)"
echo "ok: Alt+Enter in play keeps playing; P pauses under the box and P goes on"

# Another window takes the focus: play pauses under the box, and stays paused when the
# focus comes back, until P.
xmessage -geometry +10+10 "another program" &
pids+=($!)
x_wait 5 bash -c "xdotool search --name '^xmessage\$'" || fail "xmessage did not start"
xdotool windowactivate --sync "$(xdotool search --name '^xmessage$' | head -n1)"
sleep 1
read -r grey lit < <(counts "$((gx + 460))" "$((gy + 400))" "$((gx + 820))" "$((gy + 440))")
[ "$grey" -gt 10000 ] || fail "the window out of focus shows no pause box ($grey grey pixels)"
xdotool windowactivate --sync "$game_window"
sleep 1
read -r grey lit < <(counts "$((gx + 460))" "$((gy + 400))" "$((gx + 820))" "$((gy + 440))")
[ "$grey" -gt 10000 ] || fail "the box went away when the focus came back ($grey grey pixels)"
press p
sleep 1
read -r grey lit < <(counts "$((gx + 460))" "$((gy + 400))" "$((gx + 820))" "$((gy + 440))")
[ "$grey" -lt 10000 ] || fail "P did not go on after the focus came back ($grey grey pixels)"
echo "ok: a window out of focus pauses play under the box until P"
press Escape
sleep 1
press Escape
wait_exit
grep -q '^Fullscreen=false' "$settings" || fail "the window choice was not stored: $(cat "$settings" 2>&1)"
echo "ok: the last choice (window) is stored"

# --- The next start without an option opens the stored window; --fullscreen wins over it.
start_game
wait_geometry 1280 960 || fail "the stored window choice was not used: $(geometry)"
xdotool key Escape
sleep 0.3
press Escape
wait_exit
start_game --fullscreen
wait_geometry 1920 1080 || fail "--fullscreen did not win over the stored choice: $(geometry)"
sleep 1
press Escape
wait_exit
echo "ok: the stored choice is used at the next start, an option wins over it"
