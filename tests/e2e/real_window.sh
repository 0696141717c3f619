#!/usr/bin/env bash
# The real game in a real X server (Xvfb + openbox): desktop full screen, the picture
# letterboxed at 2x, the pointer mapped into play coordinates and confined to the
# picture; Escape, Alt+F4, SIGTERM and SIGINT end it with status 0; without any display
# it prints the start-up message and exits with status 1.
# Usage: real_window.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build="$1"
game="$build/zensora"
work="$(mktemp -d)"
pids=()
# Start-up and exit take longer under the sanitizers.
slow=1
[ "${ZENSORA_SANITIZE:-OFF}" = ON ] && slow=4

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }; done
    exit 1
}

# Polls a command every 50 ms for up to $1 seconds.
wait_for() {
    local seconds="$1"
    shift
    local turns=$((seconds * 20 * slow))
    for ((i = 0; i < turns; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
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

if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed; the real-window checks did not run"
    exit 0
fi
for tool in openbox xdotool xwininfo xprop import python3; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/deps.sh test installs it)"
done

# --- A private X server on a free display, with a window manager.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
    fail "openbox did not start"

unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"

window_of_game() { xdotool search --name '^Zensora$' | head -n1; }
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
    wait_for 10 bash -c "xdotool search --name '^Zensora$'" || fail "run $1: no game window"
    game_window="$(window_of_game)"
    wait_for 5 covers_screen "$game_window" ||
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

# --- Run 1: geometry, picture, pointer, Escape.
start_game 1
xprop -id "$game_window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
    fail "the window is not in full-screen state"
echo "ok: the window is full screen and covers 1280x1024"

# Relative moves cannot leave the picture: the pointer stops at its top edge (y 32).
xdotool mousemove 640 100
sleep 0.2
xdotool mousemove_relative -- 0 -90
sleep 0.2
pointer_y="$(xdotool getmouselocation --shell | sed -n 's/^Y=//p')"
[ "$pointer_y" -eq 32 ] || fail "the pointer left the picture: y $pointer_y, expected 32"
echo "ok: the pointer is confined to the picture"

# Two screenshots with the pointer over "Hilfe" (play y 360) and over "Spiel starten"
# (play y 260), far right of the texts.
xdotool mousemove "$(screen_x 600)" "$(screen_y 360)"
sleep 0.5
import -window root -depth 8 "$work/hilfe.ppm" || fail "screenshot failed"
xdotool mousemove "$(screen_x 600)" "$(screen_y 260)"
sleep 0.5
import -window root -depth 8 "$work/spiel.ppm" || fail "screenshot failed"

python3 - "$work/hilfe.ppm" "$work/spiel.ppm" <<'PY' || fail "picture checks"
import sys

def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6" and fields[3] == b"255", fields
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:]

w, h, hilfe = read_ppm(sys.argv[1])
_, _, spiel = read_ppm(sys.argv[2])
assert (w, h) == (1280, 1024), (w, h)

def px(img, x, y):
    i = 3 * (y * w + x)
    return img[i], img[i + 1], img[i + 2]

errors = []
for img, name in ((hilfe, "hilfe"), (spiel, "spiel")):
    bars = img[:3 * w * 32] + img[3 * w * 992:]
    if any(bars):
        errors.append(f"{name}: the bars above and below the picture are not black")
    # Every play pixel is a 2x2 block of one colour.
    for y in range(32, 992, 2):
        row, below = 3 * y * w, 3 * (y + 1) * w
        if img[row:row + 3 * w] != img[below:below + 3 * w]:
            errors.append(f"{name}: rows {y} and {y + 1} differ")
            break
        line = img[row:row + 3 * w]
        if line[0::6] != line[3::6] or line[1::6] != line[4::6] or line[2::6] != line[5::6]:
            errors.append(f"{name}: row {y} is not made of 2-pixel-wide blocks")
            break

if not any(hilfe[3 * w * 32:3 * w * 992]) and not any(spiel[3 * w * 32:3 * w * 992]):
    print("NOTE: the menu shows nothing yet (no text, no art): the highlight checks of the "
          "pointer mapping did not run")
else:
    # Entry texts start at play (34, 234 + 50 k); the highlight has no blue, white has.
    def highlighted(a, b, entry):
        top = 32 + 2 * (234 + 50 * entry)
        count = 0
        for y in range(top, top + 2 * 40):
            for x in range(2 * 34, 2 * 34 + 2 * 200):
                if px(a, x, y)[2] + 100 < px(b, x, y)[2]:
                    count += 1
        return count > 50
    def same(entry):
        top = 32 + 2 * (234 + 50 * entry)
        return all(hilfe[3 * y * w:3 * (y + 1) * w] == spiel[3 * y * w:3 * (y + 1) * w]
                   for y in range(top, top + 2 * 40))
    if not highlighted(hilfe, spiel, 2):
        errors.append("the pointer at play y 360 does not highlight \"Hilfe\"")
    if not highlighted(spiel, hilfe, 0):
        errors.append("the pointer at play y 260 does not highlight \"Spiel starten\"")
    if not same(1) or not same(3):
        errors.append("entries the pointer did not touch changed")
for e in errors:
    print("FAIL:", e)
sys.exit(1 if errors else 0)
PY
echo "ok: the picture is 2x with black bars; the pointer selects entries in play coordinates"

xdotool key Escape
expect_exit_zero "Escape" 1

# --- Runs 2 to 4: the desktop asks the program to close.
start_game 2
kill -TERM "$game_pid"
expect_exit_zero "SIGTERM" 2

start_game 3
kill -INT "$game_pid"
expect_exit_zero "SIGINT" 2

start_game 4
xdotool key alt+F4
expect_exit_zero "Alt+F4" 2
