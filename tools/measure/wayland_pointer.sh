#!/usr/bin/env bash
# Where the game's crosshair shows against the desktop's pointer under weston: full screen
# and in a window, through Xwayland (SDL's default) and natively (SDL_VIDEODRIVER=wayland).
# weston runs with its X11 backend inside Xvfb (it has a seat there; the headless backend
# has none) and the seat's pointer is moved through that Xvfb to the picture's corners and
# centre. The crosshair is found in a screenshot of weston's output as the row and the
# column through it with the most white pixels of the picture near the pointer (within 50
# pixels, else within 300, where other white things may be taken for it). With
# WESTON_SCALE 2 weston enlarges Xwayland's picture smoothly, the crosshair's white is
# lost and the Xwayland lines are not to be trusted: look at a screenshot there instead.
# A native window reaching the screen's lower edge loses its lower shadow, and its lower
# corners are then placed too low by the shadow's width. Plain Xvfb with openbox,
# where the pointer is known to be exact, is measured first as the baseline. A native
# window's place is known to weston alone: it is found as the rectangle that changed when
# the window opened, less libdecor's shadow and title bar.
# Needs weston and xwayland (Debian: apt-get install weston xwayland), Xvfb, openbox,
# xdotool, xwininfo, ImageMagick.
# Usage: tools/measure/wayland_pointer.sh GAME [WESTON_SCALE]
#   prints one line per case and point: the pointer, the crosshair's centre and the offset
#   in screen and in game pixels. For a game without --scale (before it had the option),
#   set SCALE_ARGS= and FULL_PICTURE="X Y W H" of its full-screen picture.
set -uo pipefail
game="$(realpath "$1")"
scale="${2:-1}"
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
width=1920
height=1080
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
chmod 700 "$work"

Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
outer=":$(head -n1 "$work/display")"

# The crosshair's centre near a point of a screenshot, counting the picture's pixels only
# (a title bar is white too): "X Y", or "none".
# crosshair.py SHOT X Y REACH PICTURE_X PICTURE_Y PICTURE_W PICTURE_H
cat >"$work/crosshair.py" <<'PY'
import subprocess, sys
path = sys.argv[1]
px, py, reach, left, top, w, h = map(int, sys.argv[2:9])
x0, y0 = max(px - reach, left), max(py - reach, top)
x1, y1 = min(px + reach, left + w), min(py + reach, top + h)
cw, ch = x1 - x0, y1 - y0
raw = subprocess.run(["convert", path, "-crop", f"{cw}x{ch}+{x0}+{y0}", "+repage",
                      "-depth", "8", "rgb:-"], capture_output=True).stdout
white = [[raw[3 * (y * cw + x):3 * (y * cw + x) + 3] == b"\xff\xff\xff" for x in range(cw)]
         for y in range(ch)]
rows = [sum(r) for r in white]
cols = [sum(white[y][x] for y in range(ch)) for x in range(cw)]
print("none" if max(rows) < 3 else f"{x0 + cols.index(max(cols))} {y0 + rows.index(max(rows))}")
PY

# measure LABEL PICTURE_X PICTURE_Y PICTURE_W PICTURE_H (screen pixels)
measure() {
  local label=$1 x=$2 y=$3 w=$4 h=$5
  local points=("$x $y" "$((x + w - 1)) $((y + h - 1))" "$((x + w / 2)) $((y + h / 2))"
    "$((x + w - 1)) $y" "$x $((y + h - 1))")
  for p in "${points[@]}"; do
    read -r px py <<<"$p"
    DISPLAY=$outer xdotool mousemove "$px" "$py"
    sleep 0.7
    DISPLAY=$outer import -window root "$work/shot.png"
    local found reach
    for reach in 50 300; do
      found="$(python3 "$work/crosshair.py" "$work/shot.png" "$px" "$py" "$reach" "$x" "$y" "$w" "$h")"
      [ "$found" != none ] && break
    done
    if [ "$found" = none ]; then
      echo "$label: pointer $px,$py: no crosshair within 300 pixels"
      continue
    fi
    read -r cx cy <<<"$found"
    local dx=$((cx - px)) dy=$((cy - py))
    printf '%s: pointer %d,%d crosshair %d,%d: offset %d,%d screen = %s,%s game pixels\n' \
      "$label" "$px" "$py" "$cx" "$cy" "$dx" "$dy" \
      "$(awk "BEGIN{printf \"%.1f\", $dx * 640 / $w}")" "$(awk "BEGIN{printf \"%.1f\", $dy * 480 / $h}")"
  done
}

# weston's X11 backend moves its seat by the differences between the Xvfb pointer's
# places, and a seat held at an edge (the screen's, or the picture's in full screen) falls
# out of step with the Xvfb pointer. Pushed into two opposite corners of the screen while
# nothing holds it, the seat is in step again; the points measured then lie within the
# picture, where nothing holds it back.
sync_seat() {
  DISPLAY=$outer xdotool mousemove 0 0
  sleep 0.3
  DISPLAY=$outer xdotool mousemove $((width - 1)) $((height - 1))
  sleep 0.3
  DISPLAY=$outer xdotool mousemove $((width / 2)) $((height / 2))
  sleep 0.3
}

run_game() {
  sync_seat
  "$@" >"$work/game.log" 2>&1 &
  game_pid=$!
  pids+=("$game_pid")
  sleep 3
}

stop_game() {
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  sleep 2  # weston fades the window out
}

# The sharp picture of a full screen of width x height.
full_picture() {
  if [ -n "${FULL_PICTURE:-}" ]; then
    echo "$FULL_PICTURE"
    return
  fi
  local pw=$(($2 * 640 / 480)) ph=$2
  echo "$((($1 - pw) / 2)) 0 $pw $ph"
}
read -ra scale_args <<<"${SCALE_ARGS---scale sharp}"

# --- Baseline: plain Xvfb with a window manager, full screen.
DISPLAY=$outer openbox --sm-disable >/dev/null 2>&1 &
wm=$!
pids+=("$wm")
sleep 1
run_game env DISPLAY="$outer" "$game" "${scale_args[@]}"
measure "xvfb full screen" $(full_picture $width $height)
stop_game
kill "$wm"

# --- weston inside the Xvfb, its output the whole screen.
DISPLAY=$outer weston --backend=x11-backend.so --xwayland --width=$((width / scale)) \
  --height=$((height / scale)) --scale="$scale" --socket=wayland-measure --idle-time=0 \
  >"$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q "xserver listening" "$work/weston.log" 2>/dev/null && break; sleep 0.1; done
sleep 1
xwayland="$(grep -o 'xserver listening on display :[0-9]*' "$work/weston.log" | grep -o ':[0-9]*$')"
export WAYLAND_DISPLAY=wayland-measure

run_game env DISPLAY="$xwayland" "$game" "${scale_args[@]}"
measure "xwayland full screen" $(full_picture $width $height)
stop_game

run_game env DISPLAY="$xwayland" "$game" "${scale_args[@]}" --window
read -r wx wy ww wh < <(DISPLAY=$xwayland xwininfo -id "$(DISPLAY=$xwayland xdotool search --name '^Zensora$' | head -n1)" |
  awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x, y, w, h}')
# Xwayland's coordinates are weston's logical ones.
measure "xwayland window" $((wx * scale)) $((wy * scale)) $((ww * scale)) $((wh * scale))
stop_game

run_game env SDL_VIDEODRIVER=wayland "$game" "${scale_args[@]}"
measure "native full screen" $(full_picture $width $height)
stop_game

# A native window's place is known to weston alone: the window is found as the rectangle
# that changed when it opened, less libdecor's title bar, and measured well inside it.
DISPLAY=$outer import -window root "$work/before.png"
run_game env SDL_VIDEODRIVER=wayland "$game" "${scale_args[@]}" --window
DISPLAY=$outer import -window root "$work/after.png"
read -r nx ny nw nh < <(python3 - "$work/before.png" "$work/after.png" <<'PY'
import subprocess, sys
def rgb(p):
    return subprocess.run(["convert", p, "-depth", "8", "rgb:-"], capture_output=True).stdout
a, b = rgb(sys.argv[1]), rgb(sys.argv[2])
w, h = 1920, 1080
rows = [y for y in range(40, h) if a[3 * y * w:3 * (y + 1) * w] != b[3 * y * w:3 * (y + 1) * w]]
cols = [x for x in range(w) if any(a[3 * (y * w + x):3 * (y * w + x) + 3] != b[3 * (y * w + x):3 * (y * w + x) + 3] for y in rows[::9])]
print(cols[0], rows[0], cols[-1] - cols[0] + 1, rows[-1] - rows[0] + 1)
PY
)
# libdecor draws a shadow around the window and its title bar above: the window is the
# largest whole multiple of 640 x 480 in that width, the shadow as wide on every side.
window_width=$((nw / 640 * 640))
window_height=$((window_width * 480 / 640))
shadow=$(((nw - window_width) / 2))
echo "native window: changed rectangle $nx,$ny ${nw}x$nh, the window ${window_width}x$window_height within a shadow of $shadow"
measure "native window" $((nx + shadow)) $((ny + nh - shadow - window_height)) "$window_width" "$window_height"
stop_game
