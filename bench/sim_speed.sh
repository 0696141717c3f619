#!/usr/bin/env bash
# How many play frames per second zensora-sim runs through a minute of play: a game
# started from the menu, the pupil parked in the top right corner where nothing ends the
# game, the left button held (a pencil every shot interval), a shot every ten seconds.
# Each round times one run with the default trace and one that stops where play begins,
# and counts the play frames in a third run with --trace-frames. Frames per second of
# wall-clock time and of processor time (user + system) are printed, for the whole run and
# for play alone, with the load around them: on a busy machine processor time is the
# steadier figure.
# Usage: bench/sim_speed.sh BUILD_DIR [ROUNDS]
# A measuring tool, not a test: it prints figures and judges nothing.
set -euo pipefail

sim="$(cd "$1" && pwd)/zensora-sim"
rounds="${2:-3}"
[ -x "$sim" ] || { echo "build zensora-sim first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"

play_start_ms=2000
play_ms=60000
{
    echo "0 mouse 320 250"
    echo "100 tap return"
    echo "$play_start_ms down lbutton"
    echo "$((play_start_ms + 50)) up lbutton"
    echo "$((play_start_ms + 60)) mouse 639 0"
    echo "$((play_start_ms + 100)) down lbutton"
    for ((t = play_start_ms + 10000; t < play_start_ms + play_ms; t += 10000)); do
        echo "$t shot at$t"
    done
} >"$work/script.txt"

# run MAX_MS ARGS...: one run to that time limit; prints its wall and processor seconds.
run() {
    local max_ms="$1"
    shift
    python3 - "$sim" --script "$work/script.txt" --screenshots "$work/shots" \
        --max-ms "$max_ms" "$@" <<'PY'
import resource, subprocess, sys, time
# Only the simulator's share: a python3 started through a wrapper (pyenv) already counts
# the wrapper's own children.
def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime
before = children_cpu()
start = time.monotonic()
status = subprocess.call(sys.argv[1:], stdout=subprocess.DEVNULL)
wall = time.monotonic() - start
if status not in (0, 3):
    sys.exit(f"zensora-sim ended with status {status}")
print(f"{wall} {children_cpu() - before}")
PY
}

echo "# load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
# The last two columns leave out what the run spends before play begins (start-up, the
# menu, the game's loading screen), timed by a run that stops there.
printf '%5s %7s %8s %8s %10s %12s %9s %15s\n' round frames wall_s cpu_s frames/s frames/cpu_s \
    start_cpu play_frames/cpu_s
for ((round = 1; round <= rounds; round++)); do
    read -r wall cpu < <(run $((play_start_ms + play_ms)) --trace "$work/plain.jsonl")
    read -r _ start_cpu < <(run "$play_start_ms" --trace "$work/start.jsonl")
    run $((play_start_ms + play_ms)) --trace "$work/frames.jsonl" --trace-frames >/dev/null
    frames=$(grep -c '"ev":"frame"' "$work/frames.jsonl")
    cmp -s <(grep -v '"ev":"frame"' "$work/frames.jsonl") "$work/plain.jsonl" ||
        echo "note: the two traces differ beyond the frame events"
    awk -v r="$round" -v f="$frames" -v w="$wall" -v c="$cpu" -v s="$start_cpu" \
        'BEGIN { printf "%5d %7d %8.2f %8.2f %10.0f %12.0f %9.2f %15.0f\n", r, f, w, c, f / w, f / c, s, f / (c - s) }'
done
echo "# load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
