#!/usr/bin/env bash
# The settings screen driven through zensora-sim: the choice cycles, a held confirm, the five
# arrow positions, confirming with nothing highlighted, leaving with Escape.
# Which text a line shows is compared between screenshots; the stored choices themselves
# are checked by the in-process tests (tests/sim_screens_test.cpp).
source "$2/tools/sim/e2e_lib.sh" "$1" "$2"
gate=$(python3 -c 'import simcheck; print(simcheck.GATE_SCRIPT, end="")')

# Opened by a click on "Einstellungen"; line 1 confirmed 8 times and line 2 7 times, each
# shot with the other line under the cursor; then a held confirm; left with Escape.
{
  echo "$gate"
  echo "200 tap lbutton"
  echo "205 shot first"
  for k in 1 2 3 4 5 6 7 8; do
    base=$((200 + 400 * k))
    echo "$base mouse 600 250"
    echo "$((base + 100)) tap return"
    echo "$((base + 200)) mouse 600 300"
    echo "$((base + 205)) shot speed$k"
  done
  echo "3700 mouse 600 250"
  echo "3705 shot grade0"
  for k in 1 2 3 4 5 6 7; do
    base=$((3400 + 400 * k))
    echo "$base mouse 600 300"
    echo "$((base + 100)) tap return"
    echo "$((base + 200)) mouse 600 250"
    echo "$((base + 205)) shot grade$k"
  done
  echo "6500 mouse 600 250"
  echo "6600 down return"
  echo "6900 up return"
  echo "7000 mouse 600 300"
  echo "7005 shot held"
  echo "7100 down esc"
  echo "7400 up esc"
  echo "7500 tap esc"
} | run_sim cycles

# Opened with Enter, the cursor outside every band: nothing is highlighted and a confirm
# does nothing; the arrows walk five positions, two of them empty.
{
  echo "$gate"
  cat <<'EOF'
150 mouse 600 100
200 tap return
205 shot none
300 tap return
400 tap up
500 tap up
505 shot back
600 tap down
605 shot down4
700 tap return
800 tap down
805 shot down5
900 tap return
1000 tap down
1005 shot down1
1100 tap up
1200 tap up
1205 shot up4
1300 tap up
1400 tap return
1500 tap esc
EOF
} | run_sim arrows

python3 - <<'EOF'
from simcheck import *


def lines_highlighted(picture):
    return [picture.count(band, is_highlight) > 0
            for band in (FIRST_LINE, SECOND_LINE, THIRD_LINE)]


def main():
    expect_run("cycles", 0, [(0, "loading"), (None, "menu"), (200, "settings"), (7400, "menu"),
                             (7500, "exit")])
    expect_run("arrows", 0, [(0, "loading"), (None, "menu"), (200, "settings"), (1400, "menu"),
                             (1500, "exit")])
    check(text_drawn("cycles"), "the menu text is not drawn: the highlight does not show")

    first = shot("cycles", "first")
    check(first.count(SECOND_LINE, lambda p: p == (5, 254, 0)) > 0,
          "'Startklasse: ' is not highlighted on the first pass after the click")
    check(lines_highlighted(first) == [False, True, False], "other lines highlighted")

    speed = [first.region(FIRST_LINE)] + [
        shot("cycles", f"speed{k}").region(FIRST_LINE) for k in range(1, 9)]
    for k in range(4):
        for j in range(k + 1, 4):
            check(speed[k] != speed[j], f"speeds after {k} and {j} confirms look the same")
    for k in range(4, 9):
        check(speed[k] == speed[k - 4], f"speed after {k} confirms is not that after {k - 4}")
    grade = [shot("cycles", f"grade{k}").region(SECOND_LINE) for k in range(8)]
    for k in range(7):
        for j in range(k + 1, 7):
            check(grade[k] != grade[j], f"grades after {k} and {j} confirms look the same")
    check(grade[7] == grade[0], "seven confirms do not bring the starting grade back")
    check(first.region(SECOND_LINE) != grade[0], "line 2 highlighted looks like line 2 white")
    check(shot("cycles", "held").region(FIRST_LINE) == speed[1],
          "a held confirm did not change the speed exactly once")

    expected = {"none": [False] * 3, "back": [False, False, True], "down4": [False] * 3,
                "down5": [False] * 3, "down1": [True, False, False], "up4": [False] * 3}
    for name, lines in expected.items():
        got = lines_highlighted(shot("arrows", name))
        check(got == lines, f"arrows/{name}: highlighted lines {got}, expected {lines}")


run(main)
EOF
