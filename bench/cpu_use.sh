#!/usr/bin/env bash
# How much of one core the real game uses while it idles in the main menu and while it
# plays, under Xvfb with openbox and the software renderer, at 1920x1080 (whole scale)
# and 1366x768 (non-whole scale). Next to each figure, in the same window of time: the
# X server's share and a yardstick process that only writes a 1280x960 32-bit picture
# once per 60 Hz frame, the least any whole-scale present must do.
# Usage: bench/cpu_use.sh BUILD_DIR [SECONDS [SIZE...]]
# A measuring tool, not a test: it prints figures and judges nothing.
set -uo pipefail

build="$(cd "$1" && pwd)"
seconds="${2:-10}"
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(dirname "$here")"

if [ "${3:-}" != --one ]; then
    shift 2 2>/dev/null || shift $#
    sizes=("$@")
    [ ${#sizes[@]} -gt 0 ] || sizes=(1920x1080 1366x768)
    echo "# load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
    printf '%-10s %-5s %8s %8s %10s\n' size phase game% xvfb% yardstick%
    for size in "${sizes[@]}"; do
        bash "$0" "$build" "$seconds" --one "$size" || exit 1
    done
    echo "# load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
    exit 0
fi

size="$4"
source "$source_dir/tests/support/x_session.bash"
game="$build/zensora"
[ -x "$game" ] || fail "$game was not built"

ticks_per_second="$(getconf CLK_TCK)"
# Processor ticks (user + system) a process has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# A process that copies one whole-scale picture per 60 Hz frame and sleeps otherwise.
start_yardstick() {
    python3 - <<'PY' &
import time
frame = 1 / 60
source = bytearray(b"\x12\x34\x56\x00" * (1280 * 960))
target = bytearray(len(source))
deadline = time.monotonic()
while True:
    target[:] = source
    deadline += frame
    time.sleep(max(0.0, deadline - time.monotonic()))
PY
    yardstick=$!
    pids+=("$yardstick")
}

# measure PHASE: the three processes' share of one core over the next $seconds.
measure() {
    local g0 x0 y0 g1 x1 y1
    g0=$(cpu_ticks "$game_pid") x0=$(cpu_ticks "$xvfb_pid") y0=$(cpu_ticks "$yardstick")
    sleep "$seconds"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the $1 measurement"
    g1=$(cpu_ticks "$game_pid") x1=$(cpu_ticks "$xvfb_pid") y1=$(cpu_ticks "$yardstick")
    awk -v size="$size" -v phase="$1" -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v y=$((y1 - y0)) \
        -v per=$((ticks_per_second * seconds)) \
        'BEGIN { printf "%-10s %-5s %8.1f %8.1f %10.1f\n", size, phase, 100*g/per, 100*x/per, 100*y/per }'
}

start_x_session "$size"
xvfb_pid="$x_server_pid"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export XDG_RUNTIME_DIR="$work"
"$game" >"$work/game.log" 2>&1 &
game_pid=$!
pids+=("$game_pid")
x_wait 10 bash -c "xdotool search --name '^Zensora$'" || fail "no game window at $size"
read -r width height <<<"${size/x/ }"
# The pointer in the middle of the screen, clear of the menu's entry bands.
xdotool mousemove $((width * 3 / 4)) $((height / 2))
sleep 2
start_yardstick
sleep 0.5
measure menu
# "Spiel starten" is selected at start; the loading screen takes well under 2 s. A click
# starts the year; the pupil then waits in the top right corner, where nothing ends the game.
xdotool key Return
sleep 2
xdotool mousemove $((width - 1)) 0
xdotool mousedown 1
sleep 0.15
xdotool mouseup 1
sleep 1
measure play
