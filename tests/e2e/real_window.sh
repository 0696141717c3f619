#!/usr/bin/env bash
# The real game in a real X server (Xvfb + openbox): desktop full screen, the picture
# letterboxed at 2x, the pointer mapped into play coordinates and confined to the
# picture; Escape, Alt+F4, SIGTERM and SIGINT end it with status 0; without any display
# it prints the start-up message and exits with status 1.
# Usage: real_window.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build="$1"
game="$build/zensora"
source "$2/tests/support/x_session.bash"

# Polls a command every 50 ms until it succeeds or $1 seconds (times the sanitizer
# factor) have passed on the wall clock.
wait_for() {
    local deadline=$((SECONDS + $1 * slow))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# Waits up to $2 seconds for the game to end; sets exit_status.
wait_exit() {
    local seconds="$1"
    wait_for "$seconds" bash -c "! kill -0 $game_pid" || return 1
    wait "$game_pid"
    exit_status=$?
}

[ -x "$game" ] || fail "$game was not built"

# --- No display at all: the start-up message, status 1, no hang.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
    XDG_RUNTIME_DIR="$work" timeout $((20 * slow)) "$game" >"$work/nodisplay.log" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "without a display the game ended with status $status, not 1"
grep -q "Dieses Spiel benötigt DirectX 7 oder höher!" "$work/nodisplay.log" ||
    fail "without a display the start-up message was not printed"
grep -q "SDL: ." "$work/nodisplay.log" || fail "the start-up message lacks SDL's error"
echo "ok: no display -> start-up message, status 1"

need_tools Xvfb openbox xdotool xwininfo xprop xmessage import python3

# --- A private X server on a free display, with a window manager (retried when it does
# not come up).
start_x_session 1280x1024

unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"

covers_screen() {
    local info
    info="$(xwininfo -id "$1")" || return 1
    grep -q 'Absolute upper-left X: *0$' <<<"$info" && grep -q 'Absolute upper-left Y: *0$' <<<"$info" &&
        grep -q 'Width: 1280$' <<<"$info" && grep -q 'Height: 1024$' <<<"$info"
}

# Starts the game; sets game_pid and game_window once its window covers the screen.
start_game() {
    "$game" >"$work/game-$1.log" 2>&1 &
    game_pid=$!
    pids+=("$game_pid")
    wait_for 10 find_window '^Zensora$' ||
        fail "run $1: no game window; the game said: $(tail -n 5 "$work/game-$1.log" | tr '\n' ' ')"
    game_window="$win"
    wait_for 10 covers_screen "$game_window" ||
        fail "run $1: the window does not cover the screen: $(xwininfo -id "$game_window" | grep -E 'Absolute|Width|Height' | tr -s ' \n' ' ')"
    # Give the menu time to show its first passes.
    sleep $((slow))
    kill -0 "$game_pid" 2>/dev/null || fail "run $1: the game ended by itself"
}

expect_exit_zero() {
    wait_exit "$2" || fail "$1: the game did not end within $2 s"
    [ "$exit_status" -eq 0 ] || fail "$1: exit status $exit_status, not 0"
    echo "ok: $1 ends the game with status 0"
}

# The screen point of a play point at 2x with 32-pixel bars top and bottom.
screen_x() { echo $((2 * $1)); }
screen_y() { echo $((32 + 2 * $1)); }

# Picture checks on 1280x1024 screenshots. The menu's entry texts start at play
# (34, 234 + 50 k); at 2x with 32-pixel bars they lie in these window columns and rows.
cat >"$work/pictures.py" <<'PY'
import sys
from ppm import read_ppm as read_picture

W, H = 1280, 1024

def read_ppm(path):
    width, height, body = read_picture(path)
    assert (width, height) == (W, H), (width, height)
    return body

def blue(img, x, y):
    return img[3 * (y * W + x) + 2]

def entry_rows(entry):
    top = 32 + 2 * (234 + 50 * entry)
    return range(top, top + 2 * 40)

TEXT_COLUMNS = range(2 * 34, 2 * 34 + 2 * 200)

def entry_pixels(img, entry):
    return [img[3 * (y * W + TEXT_COLUMNS[0]):3 * (y * W + TEXT_COLUMNS[-1] + 1)]
            for y in entry_rows(entry)]

def picture_blank(*images):
    return not any(any(img[3 * W * 32:3 * W * 992]) for img in images)

def highlighted(a, b, entry):
    """True when the entry shows the highlight (no blue) in a and white in b."""
    count = sum(1 for y in entry_rows(entry) for x in TEXT_COLUMNS
                if blue(a, x, y) + 100 < blue(b, x, y))
    return count > 50

def lit(img, entry):
    """True when the entry's text shows the highlight colour (green 254, no blue)."""
    count = sum(1 for y in entry_rows(entry) for x in TEXT_COLUMNS
                if img[3 * (y * W + x) + 1] == 254 and blue(img, x, y) == 0)
    return count > 50

def layout_errors(img, name):
    errors = []
    if any(img[:3 * W * 32]) or any(img[3 * W * 992:]):
        errors.append(f"{name}: the bars above and below the picture are not black")
    for y in range(32, 992, 2):  # every play pixel is a 2x2 block of one colour
        row = img[3 * y * W:3 * (y + 1) * W]
        if row != img[3 * (y + 1) * W:3 * (y + 2) * W]:
            errors.append(f"{name}: rows {y} and {y + 1} differ")
            break
        if row[0::6] != row[3::6] or row[1::6] != row[4::6] or row[2::6] != row[5::6]:
            errors.append(f"{name}: row {y} is not made of 2-pixel-wide blocks")
            break
    return errors

def menu(hilfe_path, spiel_path):
    hilfe, spiel = read_ppm(hilfe_path), read_ppm(spiel_path)
    errors = layout_errors(hilfe, "hilfe") + layout_errors(spiel, "spiel")
    if picture_blank(hilfe, spiel):
        return errors + ["the menu shows nothing between the bars"]
    if not highlighted(hilfe, spiel, 2):
        errors.append("the pointer at play y 360 does not highlight \"Hilfe\"")
    if not highlighted(spiel, hilfe, 0):
        errors.append("the pointer at play y 260 does not highlight \"Spiel starten\"")
    if any(entry_pixels(hilfe, e) != entry_pixels(spiel, e) for e in (1, 3)):
        errors.append("entries the pointer did not touch changed")
    return errors

def main():
    mode, paths = sys.argv[1], sys.argv[2:]
    if mode == "menu":
        errors = menu(*paths)
    elif mode == "lit":  # status 0 when the entry (argument 1) shows the highlight colour
        entry, img = int(paths[0]), read_ppm(paths[1])
        sys.exit(0 if lit(img, entry) else 1)
    elif mode == "entry-same":  # status 0 when entry 0 looks the same in both
        a, b = map(read_ppm, paths)
        sys.exit(0 if entry_pixels(a, 0) == entry_pixels(b, 0) else 1)
    for e in errors:
        print("FAIL:", e)
    if errors:
        sys.exit(1)
    if mode == "menu":
        print("ok: the picture is 2x with black bars; the pointer selects entries in play "
              "coordinates")

main()
PY

# --- Run 1: geometry, picture, pointer, Escape.
start_game 1
xprop -id "$game_window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
    fail "the window is not in full-screen state"
wait_for 5 bash -c "xprop -id $game_window _NET_WM_ICON | grep -q 'Icon (64 x 64)'" ||
    fail "the window shows no icon of ours"
echo "ok: the window is full screen and covers 1280x1024, with our icon"

# Relative moves cannot leave the picture: the pointer stops at its top edge (y 32).
pointer_y() { xdotool getmouselocation --shell | sed -n 's/^Y=//p'; }
pointer_stops_at_top() {
    xdotool mousemove 640 100 && xdotool mousemove_relative -- 0 -90 && [ "$(pointer_y)" -eq 32 ]
}
wait_for 10 pointer_stops_at_top || fail "the pointer left the picture: y $(pointer_y), expected 32"
echo "ok: the pointer is confined to the picture"

# Two screenshots with the pointer over "Hilfe" (play y 360) and over "Spiel starten"
# (play y 260), far right of the texts.
# Each is taken once the entry shows the highlight (or the deadline passed).
shot_with_lit_entry() {
    import -window root -depth 8 "$work/$2.ppm" && python3 "$work/pictures.py" lit "$1" "$work/$2.ppm"
}
xdotool mousemove "$(screen_x 600)" "$(screen_y 360)"
wait_for 10 shot_with_lit_entry 2 hilfe || echo "note: \"Hilfe\" did not light up in time"
xdotool mousemove "$(screen_x 600)" "$(screen_y 260)"
wait_for 10 shot_with_lit_entry 0 spiel || echo "note: \"Spiel starten\" did not light up in time"

python3 "$work/pictures.py" menu "$work/hilfe.ppm" "$work/spiel.ppm" || fail "picture checks"

# Switching to another window pauses the menu (its highlight colour stands still) and
# switching back resumes it.
shots=0
shot() {
    shots=$((shots + 1))
    import -window root -depth 8 "$work/shot$shots.ppm" || fail "screenshot failed"
}
highlight_still() {
    shot
    sleep 0.3
    shot
    python3 "$work/pictures.py" entry-same "$work/shot$((shots - 1)).ppm" "$work/shot$shots.ppm"
}
highlight_moves() { ! highlight_still; }
xmessage -geometry +1000+40 "another program" &
pids+=($!)
wait_for 10 bash -c "xdotool search --name '^xmessage$'" || fail "xmessage did not start"
other_window="$(xdotool search --name '^xmessage$' | head -n1)"
xdotool windowactivate --sync "$other_window"
# The game may take a moment to see the focus go; once still, the highlight stays still.
wait_for 10 highlight_still || fail "the menu goes on while another window has the focus"
highlight_still || fail "the menu went on again while another window has the focus"
xdotool key alt+Tab
wait_for 10 bash -c "[ \"\$(xdotool getwindowfocus)\" = $game_window ]" ||
    fail "Alt+Tab did not bring the game back"
wait_for 10 highlight_moves || fail "the menu does not resume after Alt+Tab back"
echo "ok: the menu pauses while another window has the focus and resumes after Alt+Tab"

press Escape
expect_exit_zero "Escape" 10

# --- Runs 2 to 4: the desktop asks the program to close.
start_game 2
kill -TERM "$game_pid"
expect_exit_zero "SIGTERM" 10

start_game 3
kill -INT "$game_pid"
expect_exit_zero "SIGINT" 10

start_game 4
xdotool key alt+F4
expect_exit_zero "Alt+F4" 10
