#!/usr/bin/env bash
# How much of one core the real game uses while it idles in the main menu, while it plays
# and while play is paused (P), under Xvfb with openbox and the software renderer, at
# 1920x1080 (whole scale) and 1366x768 (non-whole scale). Next to each figure, in the same
# window of time: the X server's share and a yardstick process that only writes a
# 1280x960 32-bit picture once per 60 Hz frame, the least any whole-scale present must do;
# how often the game's threads woke (context switches a second); and, in a second window
# of the same phase under strace (which slows the game, so it is kept out of the first),
# the polling and reading system calls the game made per pass of its loop.
# Usage: bench/cpu_use.sh BUILD_DIR [SECONDS [SIZE...]]
# A measuring tool, not a test: it prints figures and judges nothing. strace is optional
# (apt-get install strace); without it the last column shows "-".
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
    echo "# wakes/s: the game's context switches per second, all threads, voluntary or not"
    echo "# calls/pass: poll, select, epoll_wait, recvmsg, recvfrom, read and the like (strace -f -c)"
    echo "#   over the passes in that time: the surface checks in the game's session recording,"
    echo "#   one at the start of every pass (menu, play frame, pause), each pass one present"
    printf '%-10s %-5s %8s %8s %10s %8s %10s\n' size phase game% xvfb% yardstick% wakes/s calls/pass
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
# The system calls are counted over half the time, at least 3 s.
strace_seconds=$((seconds / 2 > 3 ? seconds / 2 : 3))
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

# Context switches so far of all the process's threads.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# Milliseconds since the game started, the clock of its session recording.
game_ms() {
    local start_ticks uptime
    start_ticks=$(awk '{ print $22 }' "/proc/$game_pid/stat")
    uptime=$(cut -d' ' -f1 /proc/uptime)
    awk -v s="$start_ticks" -v u="$uptime" -v hz="$ticks_per_second" \
        'BEGIN { printf "%d", 1000 * (u - s / hz) }'
}

# Polling and reading system calls per pass over the next $strace_seconds, or "-".
calls_per_pass() {
    local summary="$work/strace-$1.txt" from to recording calls passes
    command -v strace >/dev/null || { echo -; return; }
    recording="$(ls "$XDG_STATE_HOME"/zensora/*.zrec 2>/dev/null | head -n1)"
    [ -n "$recording" ] || { echo -; return; }
    from=$(game_ms)
    timeout -s INT "$strace_seconds" strace -f -c -p "$game_pid" -o "$summary" 2>/dev/null
    to=$(game_ms)
    [ -s "$summary" ] || { echo -; return; }
    # The recorder writes a run of reads down every 50 ms or so: its lines up to `to` first.
    sleep 0.3
    # strace -c's columns: % time, seconds, usecs/call, calls, [errors,] syscall.
    calls=$(awk '$NF ~ /^(poll|ppoll|select|pselect6|epoll_wait|epoll_pwait|recvmsg|recvfrom|recvmmsg|read|readv)$/ {
        n += $4 } END { print n + 0 }' "$summary")
    passes=$(python3 "$here/count_passes.py" "$recording" "$from" "$to")
    awk -v c="$calls" -v p="$passes" 'BEGIN { if (p > 0) printf "%.1f", c / p; else print "-" }'
}

# measure PHASE: the three processes' share of one core over the next $seconds, the game's
# wakes, then its system calls per pass in a second window.
measure() {
    local g0 x0 y0 g1 x1 y1 s0 s1 calls
    g0=$(cpu_ticks "$game_pid") x0=$(cpu_ticks "$xvfb_pid") y0=$(cpu_ticks "$yardstick")
    s0=$(switches "$game_pid")
    sleep "$seconds"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the $1 measurement"
    g1=$(cpu_ticks "$game_pid") x1=$(cpu_ticks "$xvfb_pid") y1=$(cpu_ticks "$yardstick")
    s1=$(switches "$game_pid")
    calls=$(calls_per_pass "$1")
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the $1 count of system calls"
    awk -v size="$size" -v phase="$1" -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v y=$((y1 - y0)) \
        -v per=$((ticks_per_second * seconds)) -v wakes=$((s1 - s0)) -v s="$seconds" -v calls="$calls" \
        'BEGIN { printf "%-10s %-5s %8.1f %8.1f %10.1f %8.0f %10s\n", size, phase, 100*g/per, 100*x/per,
                 100*y/per, wakes/s, calls }'
}

start_x_session "$size"
xvfb_pid="$x_server_pid"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export XDG_RUNTIME_DIR="$work"
# The trace shows that play and the pause began (it traces no frames).
"$game" --trace "$work/trace.jsonl" >"$work/game.log" 2>&1 &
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
grep -q '"name":"play"' "$work/trace.jsonl" || fail "play did not start at $size"
measure play
# P pauses; the pause box is drawn and shown every pass, as the game does.
xdotool key p
sleep 1
grep -q '"state":"on"' "$work/trace.jsonl" || fail "the game did not pause at $size"
measure pause
