#!/usr/bin/env bash
# The help screen driven through zensora-sim: only a held Escape leaves, and only after
# its release; a lost display is restored and the text drawn again; the text colour.
source "$2/tools/sim/e2e_lib.sh" "$1" "$2"
gate=$(python3 -c 'import simcheck; print(simcheck.GATE_SCRIPT, end="")')

{
  echo "$gate"
  cat <<'EOF'
150 mouse 600 350
200 tap return
205 shot help
300 tap return
400 tap up
500 tap down
600 tap lbutton
700 down lbutton
800 up lbutton
900 tap esc
1000 down return
1100 up return
1200 mouse 600 250
1300 tap lbutton
1400 down esc
1405 shot waiting
1700 up esc
1800 tap esc
EOF
} | run_sim ignores

run_sim lost <<'EOF'
150 mouse 600 350
200 tap return
205 shot before
300 lose-display
500 restore-display
505 shot after
600 down esc
650 up esc
700 tap esc
EOF

# "Hilfe" confirmed in the very pass in which the highlight moved there from "Ende": the
# text takes the colour "Ende" was drawn in on the pass before.
run_sim from_ende <<'EOF'
150 mouse 600 400
300 mouse 600 350
300 tap return
305 shot help
400 down esc
450 up esc
500 tap esc
EOF

python3 - <<'EOF'
from simcheck import *

TEXT_AREA = (0, 0, 640, 420)  # the ten lines, from screen (4, 4) to (4, 384)


def main():
    expect_run("ignores", 0, [(0, "loading"), (None, "menu"), (200, "help"), (1700, "menu"),
                              (1800, "exit")])
    expect_run("lost", 0, [(0, "loading"), (None, "menu"), (200, "help"), (500, "restored"),
                           (650, "menu"), (700, "exit")])
    expect_run("from_ende", 0, [(0, "loading"), (None, "menu"), (300, "help"), (450, "menu"),
                                (500, "exit")])
    check(text_drawn("ignores"), "the menu text is not drawn: the highlight does not show")

    help_picture = shot("ignores", "help")
    white = lambda p: p == (255, 255, 255)
    check(help_picture.count(TEXT_AREA, white) > 0, "the help text is not white")
    check(help_picture.count(TEXT_AREA, is_highlight) == 0, "highlight colour on the help")
    for top in (4, 34, 64, 94, 124, 154, 184, 214, 284, 384):
        check(help_picture.count((0, top, 640, top + 30), white) > 0, f"no line at y {top}")
    check(shot("ignores", "waiting").region(TEXT_AREA) == help_picture.region(TEXT_AREA),
          "the help screen changed while waiting for Escape's release")

    check(shot("lost", "after").region(TEXT_AREA) == shot("lost", "before").region(TEXT_AREA),
          "the help screen is not drawn again after the display came back")

    t0 = first(trace_of("from_ende"), "screen", "menu")["t"]
    passes_before = (300 - t0) // 10  # the pass before the confirming one
    red = highlight_red_after(passes_before)
    coloured = shot("from_ende", "help")
    check(coloured.count(TEXT_AREA, lambda p: p == (red, 254, 0)) > 0 and
          coloured.count(TEXT_AREA, white) < help_picture.count(TEXT_AREA, white),
          f"the help text is not in the highlight colour ({red}, 254, 0)")


run(main)
EOF
