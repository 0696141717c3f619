#!/usr/bin/env bash
# How long watching a recording in the game's window takes at each speed, under Xvfb with
# openbox at 1280x1024 full screen: the wall time from exec to exit of `zensora --replay`
# at 1/2x, 1x, 2x, 4x and 8x, next to the recorded session's own length (its trace's last
# time) and the share of one core the watching used. By default the version-1 recording
# the tests keep (a short session: menu, a game with firing, a pause); any other FILE too.
# Usage: bench/watch_speed.sh BUILD_DIR [RECORDING]
# A measuring tool, not a test: it prints figures and judges nothing.
set -uo pipefail

build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(dirname "$here")"
recording="${2:-$source_dir/tests/fixtures/recording-v1.rec}"
source "$source_dir/tests/support/x_session.bash"

game="$build/zensora"
[ -x "$game" ] && [ -x "$build/zensora-sim" ] || fail "build zensora and zensora-sim first"
"$build/zensora-sim" --replay "$recording" --trace "$work/sim.jsonl" 2>"$work/sim.err"
status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 4 ] || fail "zensora-sim cannot replay $recording"
recorded=$(tail -n 1 "$work/sim.jsonl" | python3 -c "import json, sys; print(json.load(sys.stdin)['t'] / 1000)")

echo "# load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
start_x_session 1280x1024
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"

echo "recording: $recording, ${recorded} s to its last event"
for speed in 0.5 1 2 4 8; do
  if ! /usr/bin/time -f "%e %U %S" -o "$work/time" "$game" --replay "$recording" --fullscreen \
      --speed "$speed" >/dev/null 2>"$work/watch.err"; then
    # 4: an unfinished recording, watched to its end.
    grep -q "without finishing" "$work/watch.err" || fail "watching at ${speed}x failed"
  fi
  read -r wall user system < <(tail -n 1 "$work/time")
  python3 -c "print(f'{\"$speed\":>4}x: {$wall:6.2f} s wall, {100 * ($user + $system) / $wall:5.1f} % of a core')"
done
echo "# load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
