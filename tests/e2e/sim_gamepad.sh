#!/usr/bin/env bash
# The game pad through zensora-sim: every button is the key it stands for (B leaves the
# menu, A confirms, fires and acknowledges a message, Start pauses, the d-pad moves the
# menu's selection), the stick moves the pointer at its documented speed, the mouse still
# places it, and the buttons without a meaning have no name.
source "$2/tools/sim/e2e_lib.sh" "$1" "$2"
SEED=1234

# The menu: B leaves as Escape does; A confirms the entry under the pointer
# ("Einstellungen"), B leaves the settings again; the d-pad with the pointer outside every
# band: up from the first entry wraps to "Ende", and up, down, down comes to
# "Einstellungen".
run_sim menu_b <<<'200 tap pad-b'
run_sim menu_a <<'EOF'
0 mouse 0 300
100 tap pad-a
300 tap pad-b
400 tap pad-b
EOF
run_sim dpad_up <<'EOF'
100 tap pad-up
200 tap pad-a
EOF
run_sim dpad_wrap <<'EOF'
100 tap pad-up
200 tap pad-down
300 tap pad-down
400 tap pad-a
500 tap pad-b
600 tap pad-b
EOF
# The stick takes the pointer from the top of the screen down into the band of
# "Einstellungen" (y 280 to 319): 7 px a pass for about 44 passes.
run_sim menu_stick <<'EOF'
0 mouse 600 0
100 stick 0 1
530 stick 0 0
600 tap pad-a
700 tap pad-b
800 tap pad-b
EOF

# A game: "Spiel starten" confirmed with A; A held acknowledges the year's first message
# (a message waits for a held key, so a tap would not do); A held from 1000 to 2000 ms
# fires; the stick sweeps right at full and at 0.6 deflection, rests inside its dead zone,
# then runs into the right edge; the mouse places the pointer between; Start pauses and
# goes on; B ends the game and leaves the program.
run_sim play --seed $SEED --trace-frames <<'EOF'
0 mouse 600 250
100 tap pad-a
150 mouse 20 400
400 down pad-a
450 up pad-a
1000 down pad-a
2000 up pad-a
2500 stick 1 0
3000 stick 0 0
3200 mouse 50 400
3300 stick 0.6 0
4300 stick 0.15 0.1
4800 stick 1 0
5800 stick 0 0
6000 tap pad-start
7000 tap pad-start
8000 tap pad-b
8100 tap pad-b
EOF

# Back and the d-pad's sides have no names.
for name in pad-back pad-left pad-right; do
  run_sim "unnamed_$name" <<<"100 tap $name"
done

python3 - <<'EOF'
from simcheck import *


def events(trace, ev, **fields):
    return [e for e in trace if e["ev"] == ev and all(e.get(k) == v for k, v in fields.items())]


def speed(frames, start, end):
    """Pointer speed in px/s along x between the frames at or after start and end."""
    a = next(f for f in frames if f["t"] >= start)
    b = next(f for f in frames if f["t"] >= end)
    return (b["mouse"][0] - a["mouse"][0]) * 1000 / (b["t"] - a["t"])


def main():
    expect_run("menu_b", 0, [(0, "loading"), (None, "menu"), (200, "exit")])
    expect_run("menu_a", 0, [(0, "loading"), (None, "menu"), (100, "settings"), (300, "menu"),
                             (400, "exit")])
    expect_run("dpad_up", 0, [(0, "loading"), (None, "menu"), (200, "exit")])
    expect_run("dpad_wrap", 0, [(0, "loading"), (None, "menu"), (400, "settings"),
                                (500, "menu"), (600, "exit")])
    expect_run("menu_stick", 0, [(0, "loading"), (None, "menu"), (600, "settings"),
                                 (700, "menu"), (800, "exit")])

    trace = trace_of("play")
    check(status("play") == 0, f"play: exit status {status('play')}")
    steps = screens(trace)
    check([w for _, w in steps] == ["loading", "menu", "loading", "play", "menu", "exit"]
          and steps[2][0] == 100, f"play: screens {steps}")
    play_start = steps[3][0]
    check(400 <= play_start <= 460, f"play: A held at 400 ms acknowledged at {play_start}")
    frames = events(trace, "frame")

    # Firing: only while A is held (the first frame still sees the acknowledging A).
    shots = [e["t"] for e in events(trace, "effect", n=3)]
    held = [t for t in shots if 1000 <= t <= 2010]
    stray = [t for t in shots if not (t <= play_start + 10 or 1000 <= t <= 2010)]
    check(len(held) >= 10 and not stray, f"play: shots at {shots}")
    before = next(f for f in frames if f["t"] >= 990)["pencilsLeft"]
    after = next(f for f in frames if f["t"] >= 2100)["pencilsLeft"]
    check(before - after == len(held), f"play: {len(held)} shots took pencils "
          f"{before} -> {after}")

    # The stick: 700 px/s at full deflection, 175 px/s at 0.6, nothing in the dead zone.
    full = speed(frames, 2520, 2980)
    check(680 <= full <= 720, f"play: full deflection moved the pointer at {full} px/s")
    check(all(f["mouse"][1] == 400 for f in frames if 2500 <= f["t"] <= 5800),
          "play: a sideways stick moved the pointer up or down")
    check(next(f for f in frames if f["t"] >= 3210)["mouse"] == [50, 400],
          "play: the mouse did not place the pointer after the stick")
    mid = speed(frames, 3320, 4280)
    check(165 <= mid <= 185, f"play: 0.6 deflection moved the pointer at {mid} px/s")
    resting = {tuple(f["mouse"]) for f in frames if 4320 <= f["t"] <= 4790}
    check(len(resting) == 1, f"play: the stick in its dead zone moved the pointer: {resting}")
    edge = [f["mouse"][0] for f in frames if 5600 <= f["t"] <= 5800]
    check(edge and all(x == 639 for x in edge), f"play: the stick stopped at x {edge[:3]}")

    # Start pauses and goes on; B ends the game, then leaves the program.
    pauses = [(e["t"], e["state"]) for e in events(trace, "pause")]
    check([s for _, s in pauses] == ["on", "off"] and 6000 <= pauses[0][0] <= 6020
          and 7000 <= pauses[1][0] <= 7020, f"play: pause events {pauses}")
    ends = events(trace, "game-end")
    check([e["reason"] for e in ends] == ["escape"] and 8000 <= ends[0]["t"] <= 8020,
          f"play: game end {ends}")

    for name in ("pad-back", "pad-left", "pad-right"):
        run = "unnamed_" + name
        with open(work(run + ".err")) as f:
            err = f.read()
        check(status(run) == 2 and f"unknown key '{name}'" in err,
              f"{run}: status {status(run)}, stderr {err!r}")


run(main)
EOF
