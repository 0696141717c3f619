#!/usr/bin/env bash
# Full screen -> window with Alt+Enter: the first picture the window shows is the picture
# scaled to the window, or black, never what the screen showed there before (the top-left
# corner of the full-screen picture, bars and all). Three switches with each way of
# presenting, each first frame grabbed the moment the window has its new size and
# compared with the settled window.
# Usage: window_first_frame.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build="$(cd "$1" && pwd)"
game="$build/zensora"
source "$2/tests/support/x_session.bash"
frame="$2/tests/support/first_frame.py"

[ -x "$game" ] || fail "$game was not built"
need_tools Xvfb openbox xdotool xwininfo python3

start_x_session 1920x1080
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"

# The share of pixels that are neither black nor as in the settled picture:
# other_share FIRST SETTLED (percent, rounded down).
cat >"$work/other.py" <<'PY'
import sys
from ppm import read_ppm
w, h, first = read_ppm(sys.argv[1])
w2, h2, settled = read_ppm(sys.argv[2])
assert (w, h) == (w2, h2)
other = sum(1 for i in range(0, len(first), 3)
            if first[i:i + 3] != b"\0\0\0" and first[i:i + 3] != settled[i:i + 3])
print(100 * other // (w * h))
PY
is_size() {
  xwininfo -id "$game_window" | grep -q "Width: $1\$" && xwininfo -id "$game_window" | grep -q "Height: $2\$"
}

# check_switches LABEL: starts the game full screen and switches to the window three times.
check_switches() {
  "$game" --fullscreen >"$work/game.log" 2>&1 &
  game_pid=$!
  pids+=("$game_pid")
  x_wait 10 find_window '^Zensora$' || fail "$1: no game window"
  game_window="$win"
  x_wait 10 is_size 1920 1080 || fail "$1: the game did not go full screen"
  sleep $((2 * slow))
  # The pointer rests below the menu's entries, so that no highlight changes meanwhile.
  xdotool mousemove 1900 1060
  local switch share grabber
  for switch in 1 2 3; do
    python3 "$frame" "$game_window" 1280 960 $((10 * slow)) "$work/first$switch.ppm" &
    grabber=$!
    sleep 1
    xdotool windowactivate --sync "$game_window" 2>/dev/null
    xdotool key alt+Return
    wait "$grabber" || fail "$1, switch $switch: the window never became 1280x960"
    sleep 1
    python3 "$frame" "$game_window" 1280 960 5 "$work/settled$switch.ppm" || fail "no settled picture"
    share="$(python3 "$work/other.py" "$work/first$switch.ppm" "$work/settled$switch.ppm")"
    [ "$share" -le 2 ] ||
      fail "$1, switch $switch: the window's first picture is $share % neither black nor the picture"
    echo "ok: $1, switch $switch to the window: the first picture is black or the picture ($share % other)"
    xdotool key alt+Return
    x_wait 10 is_size 1920 1080 || fail "$1, switch $switch: Alt+Enter did not go back to full screen"
    sleep 1
  done
  press Escape
  x_wait 10 bash -c "! kill -0 $game_pid" || fail "$1: the game did not end"
}

# Both ways of showing the picture: straight into the window's memory (the default
# without a graphics card) and SDL's software renderer.
check_switches "window memory"
SDL_RENDER_DRIVER=software check_switches "software renderer"
