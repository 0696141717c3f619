#!/usr/bin/env bash
# Where the game's crosshair shows against the desktop's pointer under weston: full screen
# and in a window, through Xwayland (SDL's default) and natively (SDL_VIDEODRIVER=wayland).
# weston runs with its X11 backend inside Xvfb (it has a seat there; the headless backend
# has none) and the seat's pointer is moved through that Xvfb to the picture's corners and
# centre. The crosshair is found in a screenshot of weston's output as the row and the
# column through it with the most white pixels near the pointer. Plain Xvfb with openbox,
# where the pointer is known to be exact, is measured first as the baseline. A native
# window's place is known to weston alone: it is found as the rectangle that changed when
# the window opened, its picture the bottom of that rectangle.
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

# The crosshair's centre near a point of a screenshot: "X Y", or "none".
cat >"$work/crosshair.py" <<'PY'
import subprocess, sys
path, px, py, screen_width = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
reach = 50
x0, y0 = max(px - reach, 0), max(py - reach, 0)
raw = subprocess.run(["convert", path, "-crop", f"{2 * reach}x{2 * reach}+{x0}+{y0}", "+repage",
                      "-depth", "8", "rgb:-"], capture_output=True).stdout
w = min(2 * reach, screen_width - x0)
h = len(raw) // 3 // w
white = [[raw[3 * (y * w + x):3 * (y * w + x) + 3] == b"\xff\xff\xff" for x in range(w)]
         for y in range(h)]
rows = [sum(r) for r in white]
cols = [sum(white[y][x] for y in range(h)) for x in range(w)]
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
    local found
    found="$(python3 "$work/crosshair.py" "$work/shot.png" "$px" "$py" "$width")"
    if [ "$found" = none ]; then
      echo "$label: pointer $px,$py: no crosshair within 50 pixels"
      continue
    fi
    read -r cx cy <<<"$found"
    local dx=$((cx - px)) dy=$((cy - py))
    printf '%s: pointer %d,%d crosshair %d,%d: offset %d,%d screen = %s,%s game pixels\n' \
      "$label" "$px" "$py" "$cx" "$cy" "$dx" "$dy" \
      "$(awk "BEGIN{printf \"%.1f\", $dx * 640 / $w}")" "$(awk "BEGIN{printf \"%.1f\", $dy * 480 / $h}")"
  done
}

run_game() {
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
# The window keeps the picture's proportions: its picture is the rectangle's bottom part.
picture_height=$((nw * 480 / 640))
echo "native window: changed rectangle $nx,$ny ${nw}x$nh, its picture ${nw}x$picture_height at the bottom"
measure "native window" "$nx" $((ny + nh - picture_height)) "$nw" "$picture_height"
stop_game
