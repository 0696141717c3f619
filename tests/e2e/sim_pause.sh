#!/usr/bin/env bash
# Pausing play through zensora-sim: P stops the frame loop and shows the "Pause" box over
# the last picture, the pointer moved meanwhile does not pull the pupil along, and after
# P again the sheets and the pupil go on from where they stood; the Pause key and a
# click resume too; Escape while paused ends the game.
source "$2/tools/sim/e2e_lib.sh" "$1" "$2"
SEED=1234

# "Spiel starten" at 100 ms, the first message acknowledged at 400 ms, play from ~450 ms.
start_game() {
  echo "0 mouse 600 250"
  echo "100 tap return"
  echo "150 mouse 320 400"
  echo "400 down space"
  echo "450 up space"
}

# Paused from 4000 to 9000 ms by P; the pointer jumps to the left edge while paused.
# Then paused by the Pause key and resumed by a click; then Escape twice.
{
  start_game
  echo "4000 tap p"
  echo "5000 mouse 20 400"
  echo "6000 shot paused"
  echo "9000 tap p"
  echo "12000 tap pause"
  echo "13000 tap lbutton"
  echo "15000 tap esc"
  echo "15100 tap esc"
} | run_sim pause --seed $SEED --trace-frames

# Paused, then Escape: the game ends at once and the menu comes back.
{
  start_game
  echo "3000 tap p"
  echo "4000 tap esc"
  echo "5000 tap esc"
} | run_sim pause_escape --seed $SEED --trace-frames

python3 - <<'EOF2'
from simcheck import *


def events(trace, ev):
    return [e for e in trace if e["ev"] == ev]


def gap_check(name, trace, on, off):
    """No frame between the pause's start and end; the first frame after it goes on
    from the last one before it."""
    frames = events(trace, "frame")
    during = [f for f in frames if on["t"] < f["t"] < off["t"]]
    check(not during, f"{name}: {len(during)} frames while paused")
    before = [f for f in frames if f["t"] <= on["t"]][-1]
    after = [f for f in frames if f["t"] > off["t"]][0]
    check(after["frameMs"] <= before["frameMs"],
          f"{name}: frame time {after['frameMs']} ms after the pause, {before['frameMs']} before")
    step = after["frameMs"] / 2 + 1
    dx = abs(after["pupil"][0] - before["pupil"][0])
    dy = abs(after["pupil"][1] - before["pupil"][1])
    check(dx <= step and dy <= step,
          f"{name}: the pupil jumped from {before['pupil']} to {after['pupil']}")
    old = {slot: y for slot, kind, x, y, points in before["objects"]}
    moved = [(slot, old[slot], y) for slot, kind, x, y, points in after["objects"] if slot in old]
    check(moved, f"{name}: no sheet on the screen on both sides of the pause")
    for slot, y0, y1 in moved:
        check(0 <= y1 - y0 <= 5, f"{name}: sheet {slot} went from y {y0} to {y1} over the pause")


def main():
    trace = trace_of("pause")
    check(status("pause") == 0, f"pause: exit status {status('pause')}")
    pauses = events(trace, "pause")
    check([p["state"] for p in pauses] == ["on", "off", "on", "off"],
          f"pause: pause events {pauses}")
    check(3990 <= pauses[0]["t"] <= 4020 and 9000 <= pauses[1]["t"] <= 9030,
          f"pause: P pressed at 4000 and 9000 ms paused at {pauses[0]['t']} to {pauses[1]['t']}")
    check(12000 <= pauses[2]["t"] <= 12030 and 13000 <= pauses[3]["t"] <= 13030,
          f"pause: the Pause key and a click paused from {pauses[2]['t']} to {pauses[3]['t']}")
    gap_check("pause (P)", trace, pauses[0], pauses[1])
    gap_check("pause (Pause key)", trace, pauses[2], pauses[3])
    # The click that resumed does not fire: no pencil is taken by it.
    frames = events(trace, "frame")
    check(all(f["pencilsLeft"] == 100 for f in frames), "pause: a pencil was fired")
    ends = [e["reason"] for e in events(trace, "game-end")]
    check(ends == ["escape"], f"pause: games ended by {ends}")

    # The box: grey in its middle, white letters, the play picture around it.
    picture = shot("pause", "paused")
    grey = picture.count((230, 200, 410, 220), lambda p: p == (128, 128, 128))
    check(grey > 0.9 * 180 * 20, f"pause: {grey} grey pixels at the top of the box")
    white = picture.count((240, 220, 400, 260), lambda p: min(p) > 240)
    check(white > 50, f"pause: {white} white pixels for the word in the box")
    status_bar = picture.count((0, 0, 640, 30), lambda p: p == (128, 128, 128))
    check(status_bar > 0.5 * 640 * 30, "pause: the status line is not around the box")

    trace = trace_of("pause_escape")
    check(status("pause_escape") == 0, f"pause_escape: exit status {status('pause_escape')}")
    pauses = [p["state"] for p in events(trace, "pause")]
    check(pauses == ["on", "escape"], f"pause_escape: pause events {pauses}")
    ends = [(e["t"], e["reason"]) for e in events(trace, "game-end")]
    check(len(ends) == 1 and ends[0][1] == "escape" and 4000 <= ends[0][0] <= 4030,
          f"pause_escape: game ends {ends}")
    menus = [e["t"] for e in trace if e["ev"] == "screen" and e["name"] == "menu"]
    check(len(menus) == 2 and menus[1] >= ends[0][0], f"pause_escape: menu screens at {menus}")
    check(events(trace, "exit"), "pause_escape: no exit")


run(main)
EOF2
