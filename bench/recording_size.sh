#!/usr/bin/env bash
# How fast the real game's --record file grows, in KB (1000 bytes) a minute, under Xvfb
# with openbox at 1280x1024 full screen: in the main menu idle and with the pointer moving
# every frame, with the message at a school year's start open and waited on, and in play
# with the pointer moving every frame and the left button held (firing). Each phase runs
# for PHASE_SECONDS (default 20). Two figures per phase: the bytes of the lines whose own
# time lies in the phase (recordings of version 2, whose lines carry the time since the
# program started), and the file's growth on the wall clock over the phase (a straight
# line fitted through its size sampled every 0.2 s, so that a recorder that writes in
# blocks is measured too).
# Then, for recordings of version 2, the game is killed with SIGKILL while firing in play
# (KILLS times, default 4, after 2 to 5 s of play): how far the last line and the last
# frame its replay traces lie behind the kill, in the game's own milliseconds. The game's
# start on that clock is taken from its trace (each line written through as it happens):
# the latest start its frames allow; "launch" gives the gap from the exec instead, an upper
# bound.
# With KEEP_DIR set, the recordings and traces are copied there at the end.
# Usage: bench/recording_size.sh BUILD_DIR [BASE_BUILD_DIR]
# A measuring tool, not a test: it prints figures and judges nothing.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/game_builds.bash" "$@"
need_tools Xvfb openbox xdotool xprop python3

echo "# load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
start_x_session 1280x1024
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"

status=0
for build in "${builds[@]}"; do
  PYTHONPATH="$here${PYTHONPATH:+:$PYTHONPATH}" python3 - "$build" "$work" \
      "${PHASE_SECONDS:-20}" "${KILLS:-4}" <<'PY' || status=1
import json
import math
import random
import subprocess
import sys
import time

import game_driver as g

build, work, phase_s, kills = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4])
game_path, sim = build + "/zensora", build + "/zensora-sim"
name = build.rstrip("/").split("/")[-1]


def file_size(path):
    try:
        with open(path, "rb") as f:
            return f.seek(0, 2)
    except FileNotFoundError:
        return 0


def measure(game, seconds, action=None):
    """Runs ACTION (or waits) for SECONDS; returns the phase's start and end (ms since the
    launch) and the file's growth in bytes a second, fitted through samples."""
    samples = []
    start = time.monotonic()

    def sample():
        samples.append((time.monotonic() - start, file_size(game.rec)))

    if action is None:
        while time.monotonic() - start < seconds:
            sample()
            time.sleep(0.2)
    else:
        action(seconds, sample)
    sample()
    end = time.monotonic()
    n = len(samples)
    mean_t = sum(t for t, _ in samples) / n
    mean_s = sum(s for _, s in samples) / n
    slope = (sum((t - mean_t) * (s - mean_s) for t, s in samples) /
             sum((t - mean_t) ** 2 for t, _ in samples))
    return game.since_launch_ms(start), game.since_launch_ms(end), slope


def sampled_sweep(points, fire):
    def action(seconds, sample):
        if fire:
            g.button(True)
        start = time.monotonic()
        frame = 0
        while time.monotonic() - start < seconds:
            g.move(*points[frame % len(points)])
            frame += 1
            if frame % 12 == 0:
                sample()
            time.sleep(max(0.0, start + frame * g.FRAME_S - time.monotonic()))
        if fire:
            g.button(False)
    return action


# A circle right of the menu's entries; in play a square of 14 pixels in the top right
# corner, one pixel a frame, where the pupil stays clear of the reprimands that end a game.
menu_circle = [(520 + round(60 * math.cos(i / 30)), 300 + round(60 * math.sin(i / 30)))
               for i in range(189)]
SIDE = 14
top_sweep = ([(625 + i, 0) for i in range(SIDE)] + [(639, i) for i in range(SIDE)] +
             [(639 - i, SIDE) for i in range(SIDE)] + [(625, SIDE - i) for i in range(SIDE)])


def play_ended(game):
    """Whether play stopped for something else (a reprimand, its message, a year's end)."""
    text = open(game.trace).read()
    after = text[text.rindex('"name":"play"'):]
    return any(mark in after for mark in ('"ev":"message"', '"ev":"game-end"', '"ev":"effect","n":4'))

game = g.Game(game_path, work + "/" + name + "-size")
game.wait_trace('"name":"menu"')
g.move(620, 470)
time.sleep(1)
phases = [("menu-idle", measure(game, phase_s))]
phases.append(("menu-moving", measure(game, phase_s, sampled_sweep(menu_circle, False))))
game.start_year()
time.sleep(0.5)
phases.append(("message", measure(game, phase_s)))
game.close_message()
time.sleep(0.5)
phases.append(("play", measure(game, phase_s, sampled_sweep(top_sweep, True))))
ended_early = play_ended(game)
game.quit()

lines, version = g.recording_lines(game.rec)
print(f"{name}: recording version {version}, {file_size(game.rec)} bytes, "
      f"exit status {game.process.returncode}")
print(f"{'build':<20} {'phase':<12} {'seconds':>7} {'KB/min(line times)':>19} {'KB/min(file growth)':>20}")
for phase, (a, b, slope) in phases:
    by_lines = "-"
    if version >= 2:
        # Line times count from the program's start, a few ms after the launch.
        inside = sum(size for t, size in lines if a <= t < b)
        by_lines = f"{inside / 1000 / ((b - a) / 60000):.1f}"
    print(f"{name:<20} {phase:<12} {(b - a) / 1000:7.1f} {by_lines:>19} {slope * 60 / 1000:20.1f}")
if ended_early:
    print(f"note: {name}: play stopped during its phase; the play figure is not of play alone")

if version < 2:
    print(f"{name}: no kill figures (version {version} lines carry no time since the program started)")
    sys.exit(0)

print(f"{'build':<20} {'kill':>4} {'kill_ms':>8} {'last_line_ms':>13} {'last_replayed_ms':>17} "
      f"{'gap_ms':>7} {'gap_from_launch_ms':>19} {'replay':>7}")
worst = 0
rng = random.Random(26)
for kill in range(1, kills + 1):
    game = g.Game(game_path, f"{work}/{name}-kill{kill}", frames=True)
    game.start_year()
    game.close_message()
    start_bound = float("inf")  # the latest program start the traced frames allow (ms)

    def watch(seconds, sample):
        global start_bound
        g.button(True)
        begin = time.monotonic()
        frame = 0
        with open(game.trace) as trace:
            while time.monotonic() - begin < seconds:
                g.move(*top_sweep[frame % len(top_sweep)])
                frame += 1
                for line in trace.read().split("\n"):
                    if line.startswith('{"t":'):
                        now = 1000 * time.monotonic()
                        start_bound = min(start_bound, now - json.loads(line)["t"])
                time.sleep(max(0.0, begin + frame * g.FRAME_S - time.monotonic()))

    watch(rng.uniform(2, 5), None)
    killed_at = time.monotonic()
    game.process.kill()
    game.process.wait()
    g.button(False)
    if play_ended(game):
        print(f"note: {name}: kill {kill}: play had stopped before the kill")
    kill_ms = 1000 * killed_at - start_bound
    lines, _ = g.recording_lines(game.rec)
    replay = subprocess.run([sim, "--replay", game.rec, "--trace", game.rec + ".replay.jsonl",
                             "--trace-frames"], capture_output=True, text=True, timeout=300)
    with open(game.rec + ".replay.jsonl") as f:
        traced = [json.loads(line) for line in f if line.endswith("\n")]
    last_replayed = traced[-1]["t"] if traced else 0
    gap = kill_ms - last_replayed
    worst = max(worst, gap)
    print(f"{name:<20} {kill:>4} {kill_ms:8.0f} {lines[-1][0]:13d} {last_replayed:17d} "
          f"{gap:7.0f} {game.since_launch_ms(killed_at) - last_replayed:19.0f} "
          f"{replay.returncode:>7}")
print(f"{name}: largest gap between the kill and the last replayed frame: {worst:.0f} ms")
PY
done
if [ -n "${KEEP_DIR:-}" ]; then
  mkdir -p "$KEEP_DIR" && cp "$work"/*.rec "$work"/*.jsonl "$KEEP_DIR"/
fi
echo "# load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
