#!/usr/bin/env bash
# The real game on a machine without a sound device (SDL_AUDIODRIVER unset, as a player
# would start it), under Xvfb + openbox at 640x480 so that screen and play coordinates
# are the same: it shows the menu, starts a game, takes the message, plays, leaves with
# Escape twice and ends with status 0, saying at most one line about sound on stderr.
# A music folder is set, so the music player runs its course without a device as well.
# (On a machine that has a sound device the game simply plays; the checks still hold.)
# Usage: sound_real.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build="$(cd "$1" && pwd)"
game="$build/zensora"
source "$2/tests/support/x_session.bash"

[ -x "$game" ] || fail "$game was not built"
need_tools Xvfb openbox xdotool xprop import python3

start_x_session 640x480
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
export XDG_RUNTIME_DIR="$work"

# A music folder with one short track, stored where the game reads it.
mkdir -p "$work/Musik" "$work/config/VOK2003"
PYTHONPATH="$2/tools/sim:$PYTHONPATH" python3 -c 'import simcheck, sys; simcheck.tone(sys.argv[1], 500)' \
    "$work/Musik/lied.wav"
printf '[Settings]\nMusicPath=%s\n' "$work/Musik" >"$work/config/VOK2003/settings.ini"
export XDG_CONFIG_HOME="$work/config"

# Screenshots of the whole screen and what they show: `screen NAME` writes NAME.ppm;
# `shows WHAT NAME...` succeeds when the pictures show it.
screen() { import -window root -depth 8 "$work/$1.ppm"; }
cat >"$work/shows.py" <<'EOF'
import sys
from ppm import read_ppm as read_picture

def read_ppm(path):
    width, height, body = read_picture(path)
    assert (width, height) == (640, 480), (width, height)
    return lambda x, y: tuple(body[3 * (640 * y + x):3 * (640 * y + x) + 3])

what, names = sys.argv[1], sys.argv[2:]
pictures = [read_ppm(f"{sys.argv[0].rpartition('/')[0]}/{name}.ppm") for name in names]
pixel = pictures[0]
# The highlight colour (red, 254, 0) on "Spiel starten", the first menu entry.
highlight = sum(1 for y in range(230, 268) for x in range(30, 450)
                if pixel(x, y)[1:] == (254, 0))
# The message box is grey (128, 128, 128) inside, from (50, 50) to (590, 430).
box_points = [(100, 300), (320, 260), (560, 400), (320, 410)]
grey = all(pixel(x, y) == (128, 128, 128) for x, y in box_points)
if what == "menu":
    ok = highlight > 50
elif what == "message":
    ok = grey
elif what == "play":  # not the message, and moving: two pictures differ in the field
    other = pictures[1]
    ok = not grey and any(pixel(x, y) != other(x, y)
                          for y in range(40, 480, 4) for x in range(0, 640, 4))
sys.exit(0 if ok else 1)
EOF
shows() {
  local what=$1
  shift
  python3 "$work/shows.py" "$what" "$@"
}
screen_shows() { screen "$2" && shows "$1" "$2"; }

"$game" >"$work/game.log" 2>"$work/game.err" &
game_pid=$!
pids+=("$game_pid")
x_wait 20 bash -c "xdotool search --name '^Zensora$'" || fail "no game window"

# The pointer over "Spiel starten" (play y 250, far right of the text) highlights it.
xdotool mousemove 600 250
x_wait 20 screen_shows menu menu || fail "the menu did not show \"Spiel starten\" highlighted"
echo "ok: the menu shows"

xdotool click 1
x_wait 20 screen_shows message message || fail "no message after starting a game"
echo "ok: a game starts and shows its first message"

xdotool mousemove 320 400
press Return
x_wait 20 bash -c "import -window root -depth 8 '$work/play1.ppm' && ! python3 '$work/shows.py' message play1" ||
  fail "the message stayed after Return"
play_moved() { screen play2 && shows play play1 play2; }
x_wait 20 play_moved || fail "play did not run after the message was taken"
echo "ok: play runs"

# Escape ends the game (back in the menu), the second Escape the program.
xdotool mousemove 600 250
press Escape
x_wait 20 screen_shows menu menu2 || fail "the first Escape did not lead back to the menu"
kill -0 "$game_pid" 2>/dev/null || fail "the first Escape ended the program, not the game"
press Escape
x_wait 10 bash -c "! kill -0 $game_pid" || fail "the second Escape did not end the program"
wait "$game_pid"
status=$?
[ "$status" -eq 0 ] || fail "the game ended with status $status"
echo "ok: Escape twice ends the game with status 0"

lines="$(grep -c '' "$work/game.err")"
if [ "$lines" -gt 1 ] || { [ "$lines" -eq 1 ] && ! grep -qi "sound" "$work/game.err"; }; then
  fail "standard error holds more than one line about sound: $(head -n 10 "$work/game.err")"
fi
echo "ok: standard error: ${lines} line(s)$([ "$lines" -eq 1 ] && echo ": $(cat "$work/game.err")")"
