#!/usr/bin/env bash
# Pausing play through zensora-sim: P stops the frame loop and shows the "Pause" box over
# the last picture, the pointer moved meanwhile does not pull the pupil along, and after
# P again the sheets and the pupil go on from where they stood; the Pause key and a
# click resume too; Escape while paused ends the game. A P pressed in the menu or during
# a message does not pause the year that follows. A window that loses the focus pauses as
# P does and stays paused when the focus comes back, until P; a lost display is waited
# for and play goes on by itself; in the menu a window without the focus waits as a lost
# display does.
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

# P in the menu, then the Pause key and the pad's Start during the year's first message:
# play starts unpaused, and P in play still pauses.
{
  echo "0 mouse 600 250"
  echo "50 tap p"
  echo "100 tap return"
  echo "150 mouse 320 400"
  echo "300 tap pause"
  echo "350 tap pad-start"
  echo "400 down space"
  echo "450 up space"
  echo "3000 tap p"
  echo "4000 tap p"
  echo "5000 tap esc"
  echo "5100 tap esc"
} | run_sim pause_latched --seed $SEED

# The focus lost in play and back a second later: paused until P at 6000. Then the
# display lost and back: waited for, and play goes on by itself.
{
  start_game
  echo "2000 focus-lost"
  echo "2500 shot unfocused"
  echo "3000 focus-back"
  echo "6000 tap p"
  echo "8000 lose-display"
  echo "9000 restore-display"
  echo "11000 tap esc"
  echo "11100 tap esc"
} | run_sim pause_focus --seed $SEED --trace-frames

# The focus lost in the menu: waited for as a lost display, then restored.
printf '500 focus-lost\n1500 focus-back\n2000 tap esc\n' | run_sim menu_focus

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

    trace = trace_of("pause_latched")
    check(status("pause_latched") == 0, f"pause_latched: exit status {status('pause_latched')}")
    pauses = [(p["t"], p["state"]) for p in events(trace, "pause")]
    check([state for t, state in pauses] == ["on", "off"] and 3000 <= pauses[0][0] <= 3020,
          f"pause_latched: P before the year paused it: {pauses}")

    trace = trace_of("pause_focus")
    check(status("pause_focus") == 0, f"pause_focus: exit status {status('pause_focus')}")
    pauses = events(trace, "pause")
    check([p["state"] for p in pauses] == ["on", "off"],
          f"pause_focus: pause events {pauses}")
    check(2000 <= pauses[0]["t"] <= 2020 and 6000 <= pauses[1]["t"] <= 6020,
          f"pause_focus: the focus lost at 2000 (back at 3000) and P at 6000 paused from "
          f"{pauses[0]['t']} to {pauses[1]['t']}")
    gap_check("pause (focus)", trace, pauses[0], pauses[1])
    restored = [e["t"] for e in events(trace, "restored")]
    check(len(restored) == 1 and 9000 <= restored[0] <= 9020,
          f"pause_focus: restored at {restored}, the display came back at 9000")
    frames = [f["t"] for f in events(trace, "frame")]
    check(not [t for t in frames if 8010 < t < 9000],
          "pause_focus: frames while the display was lost")
    check([t for t in frames if 9000 <= t <= 9100],
          "pause_focus: play did not go on by itself after the lost display")
    picture = shot("pause_focus", "unfocused")
    grey = picture.count((230, 200, 410, 220), lambda p: p == (128, 128, 128))
    check(grey > 0.9 * 180 * 20, f"pause_focus: {grey} grey pixels of the box while unfocused")

    trace = trace_of("menu_focus")
    check(status("menu_focus") == 0, f"menu_focus: exit status {status('menu_focus')}")
    restored = [e["t"] for e in events(trace, "restored")]
    check(restored == [1500], f"menu_focus: restored at {restored}")
    check(not events(trace, "pause"), "menu_focus: a pause outside play")


run(main)
EOF2
