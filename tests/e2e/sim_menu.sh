#!/usr/bin/env bash
# The main menu driven through zensora-sim: leaving, choosing by bands and arrows, held
# confirms, display loss, the desktop's close request, and the highlight colour.
source "$2/tools/sim/e2e_lib.sh" "$1" "$2"

# Leaving: Escape, "Ende" by click and by arrow (Up from the first entry wraps to "Ende").
run_sim esc <<<'200 tap esc'
run_sim ende_click <<'EOF'
100 mouse 300 400
200 tap lbutton
EOF
run_sim ende_arrows <<'EOF'
100 tap up
200 tap return
EOF

# Arrows with the cursor outside every band (it starts at 0,0): Down on "Ende" wraps to the
# first entry; a held arrow moves once.
run_sim wrap <<'EOF'
100 tap up
200 tap down
300 tap down
400 tap return
500 tap esc
600 tap esc
EOF
run_sim held_arrow <<'EOF'
100 down down
300 up down
400 tap return
500 tap esc
600 tap esc
EOF

# With the cursor in a band, the band wins again on the next pass: an arrow's change lasts
# one pass, and a confirm in that same pass takes it.
run_sim band_wins <<'EOF'
0 mouse 500 350
100 tap down
200 tap return
300 down esc
350 up esc
400 tap esc
EOF
run_sim arrow_same_pass <<'EOF'
0 mouse 500 350
100 tap down
100 tap return
EOF

# A click anywhere confirms the highlighted entry: outside every band, the arrows' choice.
run_sim click_outside <<'EOF'
100 tap down
200 mouse 600 5
300 tap lbutton
400 tap esc
500 tap esc
EOF

# Confirm: a press held when the menu appears is ignored; a press runs its entry only
# after the release; a click on "Zurück " held into the menu runs nothing there.
run_sim held_at_start <<'EOF'
0 mouse 10 300
0 down return
500 up return
700 tap return
800 tap esc
900 tap esc
EOF
run_sim runs_after_release <<'EOF'
0 mouse 10 350
195 shot before_hold
200 down return
350 shot during_hold
400 up return
500 down esc
550 up esc
600 tap esc
EOF
run_sim held_from_settings <<'EOF'
0 mouse 10 300
100 tap lbutton
150 mouse 10 350
200 down lbutton
400 up lbutton
500 tap esc
EOF

# Escape still held when a game ends does not end the program: the menu waits for its
# release. Escape acknowledges the year's first message and, still held, ends the game
# at the end of the first frame.
run_sim escape_after_game <<'EOF'
0 mouse 600 250
100 tap return
1000 down esc
1300 up esc
1500 tap esc
EOF

# The desktop asks to close: from the menu, a nested screen, and a lost display.
run_sim quit_menu <<<'150 quit'
run_sim quit_settings <<'EOF'
0 mouse 0 300
100 tap return
300 quit
EOF
run_sim quit_help <<'EOF'
0 mouse 0 350
100 tap return
300 quit
EOF
run_sim quit_lost <<'EOF'
100 lose-display
300 quit
EOF

# Display loss and return: waits without drawing, then restores (no loading screen).
run_sim lost <<'EOF'
200 lose-display
400 restore-display
600 tap esc
EOF

# Highlight colour: a probe finds when the menu starts; then pass n is shot 5 ms after
# its present, and a reference with the second entry highlighted.
run_sim probe <<<'1000 tap esc'
t0=$(python3 -c 'import simcheck; print(simcheck.first(simcheck.trace_of("probe"), "screen", "menu")["t"])')
passes="1 2 50 51 52 53 101 102 103"
{
  for n in $passes; do echo "$((t0 + 10 * (n - 1) + 5)) shot pass$n"; done
  echo "$((t0 + 1200)) tap down"
  echo "$((t0 + 1205)) shot second"
  echo "$((t0 + 1300)) tap esc"
} | run_sim highlight

PASSES="$passes" python3 - <<'EOF'
import os
from simcheck import *


def main():
    expect_run("esc", 0, [(0, "loading"), (None, "menu"), (200, "exit")])
    expect_run("ende_click", 0, [(0, "loading"), (None, "menu"), (200, "exit")])
    expect_run("ende_arrows", 0, [(0, "loading"), (None, "menu"), (200, "exit")])
    expect_run("wrap", 0, [(0, "loading"), (None, "menu"), (400, "settings"), (500, "menu"),
                           (600, "exit")])
    expect_run("held_arrow", 0, [(0, "loading"), (None, "menu"), (400, "settings"),
                                 (500, "menu"), (600, "exit")])
    expect_run("band_wins", 0, [(0, "loading"), (None, "menu"), (200, "help"), (350, "menu"),
                                (400, "exit")])
    expect_run("arrow_same_pass", 0, [(0, "loading"), (None, "menu"), (100, "exit")])
    expect_run("held_at_start", 0, [(0, "loading"), (None, "menu"), (700, "settings"),
                                    (800, "menu"), (900, "exit")])
    expect_run("runs_after_release", 0, [(0, "loading"), (None, "menu"), (400, "help"),
                                         (550, "menu"), (600, "exit")])
    # While the press is held the menu does not redraw (the highlight would have moved).
    check(shot("runs_after_release", "during_hold").region((0, 0, 640, 480)) ==
          shot("runs_after_release", "before_hold").region((0, 0, 640, 480)),
          "the menu was drawn while Enter was held")
    expect_run("click_outside", 0, [(0, "loading"), (None, "menu"), (300, "settings"),
                                    (400, "menu"), (500, "exit")])
    expect_run("held_from_settings", 0, [(0, "loading"), (None, "menu"), (100, "settings"),
                                         (200, "menu"), (500, "exit")])
    steps = screens(trace_of("escape_after_game"))
    check(status("escape_after_game") == 0 and steps[-1] == (1500, "exit")
          and steps[-2][1] == "menu" and steps[-2][0] >= 1300
          and any(name == "play" for _, name in steps),
          f"escape_after_game: trace {steps}, status {status('escape_after_game')}")
    expect_run("quit_menu", 0, [(0, "loading"), (None, "menu"), (150, "exit")])
    expect_run("quit_settings", 0, [(0, "loading"), (None, "menu"), (100, "settings"),
                                    (300, "exit")])
    expect_run("quit_help", 0, [(0, "loading"), (None, "menu"), (100, "help"), (300, "exit")])
    expect_run("quit_lost", 0, [(0, "loading"), (None, "menu"), (300, "exit")])
    expect_run("lost", 0, [(0, "loading"), (None, "menu"), (400, "restored"), (600, "exit")])

    expect_run("highlight", 0, [(0, "loading"), (None, "menu"), (None, "exit")])
    passes = [int(n) for n in os.environ["PASSES"].split()]
    first_band = FIRST_LINE  # "Spiel starten"
    last_band = FOURTH_LINE  # "Ende"
    second = shot("highlight", "second")
    for n in passes:
        picture = shot("highlight", f"pass{n}")
        check((picture.width, picture.height) == (640, 480), "screenshot is not 640 x 480")
        check(picture.region(first_band) != second.region(first_band),
              f"pass {n}: 'Spiel starten' looks as it does without the highlight")
        red = highlight_red_after(n)
        exact = picture.count(first_band, lambda p: p == (red, 254, 0))
        other = picture.count(first_band, lambda p: p[1] == 254 and p[2] == 0
                              and abs(p[0] - red) >= 5)
        check(exact > 0 and other == 0,
              f"pass {n}: {exact} pixels of ({red}, 254, 0), {other} of other highlights")
        white = picture.count(last_band, lambda p: p == (255, 255, 255))
        green = picture.count(last_band, is_highlight)
        check(white > 0 and green == 0, f"pass {n}: 'Ende' not white ({white}, {green})")
        check(second.count(first_band, lambda p: p == (255, 255, 255)) > 0,
              "the first entry is not white once the second is highlighted")


run(main)
EOF
