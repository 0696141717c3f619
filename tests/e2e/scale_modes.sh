#!/usr/bin/env bash
# The scale modes through the real window on a 1366x768 screen, once with the window's
# own memory and once with the OpenGL renderer (llvmpipe): each mode (and the default,
# sharp) shows the picture at its size and place, black bars around it, and for sharp and
# whole the pointer at the picture's corners and centre reads as the field's corners and
# centre. An unknown mode is a usage error.
# Usage: scale_modes.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build="$(cd "$1" && pwd)"
game="$build/zensora"
source "$2/tests/support/x_session.bash"

[ -x "$game" ] || fail "$game was not built"
need_tools Xvfb openbox xdotool xwininfo import python3

# --- An unknown mode is refused before anything starts.
env -u DISPLAY "$game" --scale blurry >"$work/usage.log" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "--scale blurry ended with status $status, not 2"
grep -q 'unknown scale mode "blurry"' "$work/usage.log" || fail "--scale blurry was not named"
echo "ok: an unknown scale mode is a usage error"

start_x_session 1366x768
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"

# The non-black rectangle of a screenshot, "x y width height", and on a second line its
# sharpness: the mean squared difference of neighbouring pixels (blending lowers it).
cat >"$work/bounds.py" <<'PY'
import sys
from ppm import read_ppm
w, h, px = read_ppm(sys.argv[1])
rows = [y for y in range(h) if any(px[3 * y * w:3 * (y + 1) * w])]
cols = [x for x in range(w) if any(any(px[3 * (y * w + x):3 * (y * w + x) + 3]) for y in rows[::7])]
if not rows or not cols:
    print("0 0 0 0\n0")
    sys.exit()
print(cols[0], rows[0], cols[-1] - cols[0] + 1, rows[-1] - rows[0] + 1)
total = count = 0
for y in rows[::3]:
    row = px[3 * (y * w + cols[0]):3 * (y * w + cols[-1] + 1)]
    total += sum((a - b) ** 2 for a, b in zip(row, row[3:]))
    count += len(row) // 3 - 1
print(total // count)
PY

# The last pointer position the game read, from its recording: "X Y". A pointer read is a
# line of its own ("TIME pointer X Y") or, inside a run of repeated reads, a value "X,Y".
last_read() {
  awk '$2 == "pointer" { last = $3 " " $4 }
       $2 == "again" || $2 == "more" {
         for (i = 3; i <= NF; i++) if ($i ~ /^[0-9]+,[0-9]+$/) { split($i, p, ","); last = p[1] " " p[2] }
       }
       END { print last }' "$work/rec.txt"
}

# reads_as SCREEN_X SCREEN_Y "PLAY_X PLAY_Y": the pointer put there reads as that play
# point. The recording reaches its file in blocks, so wait for a read of the new place.
reads_as() {
  xdotool mousemove "$1" "$2"
  local expected=$3
  export -f last_read
  export work
  x_wait 5 bash -c "[ \"\$(last_read)\" = '$expected' ]"
}

# check LABEL MODE EXPECTED_X EXPECTED_Y EXPECTED_W EXPECTED_H POINTER [OPTION...]
check() {
  local label=$1 mode=$2 x=$3 y=$4 w=$5 h=$6 pointer=$7 bounds sharpness
  shift 7
  xdotool mousemove 683 384
  rm -f "$work/rec.txt"
  "$game" --record "$work/rec.txt" "$@" >"$work/game.log" 2>&1 &
  game_pid=$!
  pids+=("$game_pid")
  x_wait 10 find_window '^Zensora$' || fail "$label $mode: no game window"
  sleep $((2 * slow))
  import -window root -depth 8 "$work/shot.ppm" || fail "$label $mode: no screenshot"
  { read -r bounds; read -r sharpness; } < <(python3 "$work/bounds.py" "$work/shot.ppm")
  eval "sharp_$mode=$sharpness"
  [ "$bounds" = "$x $y $w $h" ] ||
    fail "$label $mode: the picture lies at $bounds, not at $x $y $w $h"
  if [ "$pointer" = yes ]; then
    local right=$((x + w - 1)) bottom=$((y + h - 1))
    reads_as "$x" "$y" "0 0" || fail "$label $mode: the top-left corner reads as $(last_read)"
    reads_as "$right" "$bottom" "639 479" || fail "$label $mode: the bottom-right corner reads as $(last_read)"
    reads_as "$right" "$y" "639 0" || fail "$label $mode: the top-right corner reads as $(last_read)"
    reads_as "$x" "$bottom" "0 479" || fail "$label $mode: the bottom-left corner reads as $(last_read)"
    reads_as "$((x + w / 2))" "$((y + h / 2))" "320 240" ||
      fail "$label $mode: the centre reads as $(last_read)"
  fi
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null
  local exact=""
  [ "$pointer" = yes ] && exact=", the pointer exact at the corners and the centre"
  echo "ok: $label, $mode: the picture at $bounds$exact"
}

for presenter in memory opengl; do
  if [ "$presenter" = opengl ]; then export SDL_RENDER_DRIVER=opengl; else unset SDL_RENDER_DRIVER; fi
  # 1366x768 fills 1024x768 at x 171; a whole multiple is only 1x.
  check "$presenter" default 171 0 1024 768 yes
  check "$presenter" whole 363 144 640 480 yes --scale whole
  check "$presenter" smooth 171 0 1024 768 no --scale smooth
  check "$presenter" auto 171 0 1024 768 no --scale auto
  # Sharp keeps the edges of its 2x enlargement (about 1.4 times smooth's sharpness).
  [ $((4 * sharp_default)) -ge $((5 * sharp_smooth)) ] ||
    fail "$presenter: sharp is not sharper than smooth ($sharp_default and $sharp_smooth)"
  echo "ok: $presenter: sharpness $sharp_default in sharp, $sharp_smooth in smooth"
done
# The stored mode counts when the command line names none.
mkdir -p "$XDG_CONFIG_HOME/VOK2003"
printf '[Settings]\nScale=whole\n' >"$XDG_CONFIG_HOME/VOK2003/settings.ini"
check stored whole 363 144 640 480 no
