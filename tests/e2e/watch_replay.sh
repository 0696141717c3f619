#!/usr/bin/env bash
# A recorded session of the real game watched in its own window with zensora --replay: at
# 1x while the test moves the mouse, clicks and presses Return (none of it reaches the
# game), at 4x with its sound effects heard, and paused, stepped and sped up with the
# viewer's keys. Each trace holds the same play events, clock times included, as
# zensora-sim --replay's, and 4x takes far less time than 1x. A cut-off recording plays to
# its end and ends with status 4. Escape and the window's close request stop watching
# early with status 0; the window is as recorded or as --window says, and the settings
# file stays as it was. A refused recording or a bad --speed ends with status 2 before any
# window.
# Usage: watch_replay.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build="$1"
game="$build/zensora"
sim="$build/zensora-sim"
source "$2/tests/support/x_session.bash"
[ -x "$game" ] && [ -x "$sim" ] || fail "zensora and zensora-sim must be built"
need_tools Xvfb openbox xdotool xprop import python3

# Refusals come before the display is even looked for: without one, a window could not
# open and the status would be 1.
refused() {
  local name="$1" expected="$2"
  shift 2
  DISPLAY= timeout 20 "$game" "$@" --trace "$work/$name.jsonl" 2>"$work/$name.err"
  local status=$?
  [ "$status" -eq 2 ] || fail "$name: status $status, not 2: $(cat "$work/$name.err")"
  grep -q -- "$expected" "$work/$name.err" || fail "$name: '$expected' not in $(cat "$work/$name.err")"
  [ ! -s "$work/$name.jsonl" ] || fail "$name: the game started"
}
head -c 4096 /dev/urandom >"$work/random.rec"
refused random "random.rec:[0-9]*: not a recording" --replay "$work/random.rec"
[ "$(wc -l <"$work/random.err")" -eq 1 ] || fail "random bytes: not one line: $(cat "$work/random.err")"
refused missing "missing.rec: cannot read the recording" --replay "$work/missing.rec"
for speed in 3 1.0 0,5 16 -1; do
  refused "speed$speed" "--speed takes 0.5, 1, 2, 4 or 8" --replay "$work/random.rec" --speed "$speed"
done
refused lone-speed "--speed needs --replay" --speed 2
refused records "--record cannot be given with --replay" --replay "$work/random.rec" \
    --record "$work/again.rec"
[ ! -e "$work/again.rec" ] || fail "watching wrote a recording"
echo "ok: bad recordings and speeds refused with status 2 before any window"

start_x_session 1280x1024
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

# Full screen at 1280x1024: the picture at 2x, 32 rows of bars above it.
play_x() { echo $(($1 * 2)); }
play_y() { echo $((32 + $1 * 2)); }

# The session: the menu by the pointer, a game with firing, P twice, Escape, Escape.
"$game" --fullscreen --record "$work/game.rec" --trace "$work/game.jsonl" --trace-frames \
    >"$work/game.log" 2>&1 &
game_pid=$!
pids+=("$game_pid")
x_wait 20 find_window '^Zensora$' || fail "the game's window did not appear"
x_wait 20 grep -q '"name":"menu"' "$work/game.jsonl" || fail "the menu did not start"
xdotool mousemove "$(play_x 600)" "$(play_y 250)"
sleep 0.5
xdotool click 1
x_wait 20 grep -q '"ev":"message"' "$work/game.jsonl" || fail "no year's message"
sleep 0.3
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
x_wait 10 grep -q '"name":"play"' "$work/game.jsonl" || fail "play did not start"
xdotool mousedown 1
for x in 40 160 280 400 520 600 480 360 240 120; do
  xdotool mousemove "$(play_x "$x")" "$(play_y 430)"
  sleep 0.1
done
xdotool mouseup 1
press p
sleep 0.4
press p
sleep 0.4
press Escape
x_wait 10 grep -q '"ev":"game-end"' "$work/game.jsonl" || fail "Escape did not end the game"
sleep 0.5
press Escape
x_wait 20 bash -c "! kill -0 $game_pid" || fail "the game did not end after Escape in the menu"
wait "$game_pid" || fail "the recorded game ended with status $?"
echo "ok: a session recorded ($(wc -l <"$work/game.rec") lines)"

# The trace is judged as the game's own: never the recording watched, never a file of the
# user's; refused before any window, the files left as they were.
cp "$work/game.rec" "$work/game.before"
echo "a letter" >"$work/letter.txt"
for trace in game.rec letter.txt; do
  DISPLAY= timeout 20 "$game" --replay "$work/game.rec" --trace "$work/$trace" 2>"$work/trace.err"
  status=$?
  [ "$status" -eq 2 ] || fail "--trace $trace: status $status, not 2: $(cat "$work/trace.err")"
done
cmp -s "$work/game.rec" "$work/game.before" || fail "--trace game.rec changed the recording"
[ "$(cat "$work/letter.txt")" = "a letter" ] || fail "--trace letter.txt changed the file"
echo "ok: a trace onto the recording or onto a file of the user's refused"

timeout 120 "$sim" --replay "$work/game.rec" --trace "$work/sim.jsonl" --trace-frames \
    2>"$work/sim.err" || fail "zensora-sim --replay ended with status $?"

# same_events NAME [prefix]: NAME.jsonl holds zensora-sim's play events (all of them, or
# with "prefix" the first ones, as a watching stopped early does).
same_events() {
  python3 - "$work/sim.jsonl" "$work/$1.jsonl" "${2:-whole}" <<'PY' || fail "$1: the watched trace differs"
import sys
from play_trace import play_events

# The music is not part of play: it plays on at its own pace.
sim, watched = play_events(sys.argv[1]), play_events(sys.argv[2])
for i, (a, b) in enumerate(zip(sim, watched)):
    assert a == b, f"event {i}: zensora-sim {a} watched {b}"
if sys.argv[3] == "prefix":
    assert 0 < len(watched) < len(sim), f"{len(watched)} of {len(sim)} events watched"
    assert not any(e["ev"] == "exit" for e in watched), "the game's shutdown ran"
else:
    assert len(sim) == len(watched), f"{len(sim)} events replayed, {len(watched)} watched"
frames = sum(1 for e in watched if e["ev"] == "frame")
print(f"ok: {sys.argv[2].split('/')[-1]}: the same {len(watched)} events, {frames} frames")
PY
}

# watch NAME OPTION...: starts watching game.rec with the options, tracing into NAME.jsonl;
# sets watch_pid and started (the wall clock in seconds).
watch() {
  local name="$1"
  shift
  started=$EPOCHREALTIME
  "$game" --replay "$work/game.rec" "$@" --trace "$work/$name.jsonl" --trace-frames \
      >"$work/$name.log" 2>&1 &
  watch_pid=$!
  pids+=("$watch_pid")
  if ! x_wait 20 find_window '^Zensora$'; then
    kill -0 "$watch_pid" 2>/dev/null || { wait "$watch_pid"; fail "$name: ended with status $? before its window"; }
    fail "$name: the window did not appear"
  fi
}

# finished NAME STATUS: waits for the watching to end with that status; sets took.
finished() {
  local deadline=$((SECONDS + 90 * slow))
  while kill -0 "$watch_pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$1: watching did not end"
    sleep 0.05
  done
  wait "$watch_pid"
  local status=$?
  took=$(python3 -c "print(round($EPOCHREALTIME - $started, 2))")
  [ "$status" -eq "$2" ] || fail "$1: status $status, not $2"
}

cp "$work/sim.jsonl" "$work/sim-whole.jsonl"

# 1x, while the player tries to play along: pointer, button and Return reach nothing.
watch normal
for x in 100 500 300; do
  xdotool mousemove "$(play_x "$x")" "$(play_y 100)" click 1
  xdotool key Return
  sleep 0.5
done
finished normal 0
normal_took=$took
same_events normal

# 4x, with the sound going to a file: the recorded shots and hits sound while watching.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/fast.raw" watch fast --speed 4
finished fast 0
same_events fast
python3 - "$work/fast.raw" <<'PY' || fail "fast: no sound effect was heard"
import sys
samples = open(sys.argv[1], "rb").read()
loud = sum(1 for b in samples[1::2] if b not in (0, 255))  # high bytes of 16-bit samples
assert loud > 1000, f"{len(samples)} bytes of sound, {loud} loud samples"
print(f"ok: fast: {loud} loud samples of sound")
PY
echo "ok: 1x took ${normal_took} s, 4x ${took} s"
python3 -c "import sys; sys.exit(0 if $took <= 0.4 * $normal_took + 3 else 1)" ||
    fail "4x took ${took} s, more than 0.4 x ${normal_took} s + 3 s"

# Paused in play, stepped, sped up and slowed down, and going on: the same events.
watch keys --speed 2
# Past play's first frames, which stand still until the frame time settles.
x_wait 20 bash -c "[ \$(grep -c '\"ev\":\"frame\"' '$work/keys.jsonl') -ge 10 ]" ||
    fail "keys: play did not start"
press space
sleep 0.3
frames=$(grep -c '"ev":"frame"' "$work/keys.jsonl")
sleep 0.7
[ "$(grep -c '"ev":"frame"' "$work/keys.jsonl")" -eq "$frames" ] || fail "keys: Space did not pause"
# The picture shown stays while paused, and each step shows the next one.
shot() { import -window root -depth 8 "$work/$1.ppm" || fail "screenshot $1 failed"; }
pictures() {
  python3 - "$@" <<'PY'
import sys
from ppm import read_ppm

def picture(path):
    # Full screen at 1280x1024: the 640 x 480 picture at 2x, 32 rows of bars above it.
    width, height, pixels = read_ppm(path)
    return pixels[32 * width * 3:(32 + 960) * width * 3]

how, a, b = sys.argv[1], picture(sys.argv[2]), picture(sys.argv[3])
lit = sum(1 for i in range(0, len(b), 3 * 97) if any(b[i:i + 3]))
assert lit > len(b) // (3 * 97) // 2, f"{sys.argv[3]}: mostly black ({lit} lit samples)"
assert (a == b) == (how == "same"), f"{sys.argv[2]} and {sys.argv[3]}: not {how}"
# The viewer's box (plain grey, near the top) over the floor: picture row 75, x 160..480.
width = 1280
row = [tuple(b[(150 * width + x) * 3:(150 * width + x) * 3 + 3]) for x in range(320, 960, 2)]
grey = sum(1 for p in row if p == (128, 128, 128))
assert grey > 0.9 * len(row), f"{sys.argv[3]}: no viewer's box ({grey} of {len(row)} grey)"
PY
}
shot paused1
sleep 0.5
shot paused2
pictures same "$work/paused1.ppm" "$work/paused2.ppm" || fail "keys: the paused picture"
previous=paused2
for n in 1 2 3; do
  press Right
  sleep 0.3
  shot "step$n"
  pictures differ "$work/$previous.ppm" "$work/step$n.ppm" || fail "keys: step $n"
  previous="step$n"
  # A frame is traced once its picture is done with: a step that ends held at a present
  # traces the frame before it.
  stepped[n]=$(grep -c '"ev":"frame"' "$work/keys.jsonl")
done
[ "${stepped[1]}" -le $((frames + 1)) ] && [ "${stepped[3]}" -eq $((stepped[1] + 2)) ] ||
    fail "keys: three steps went from $frames to ${stepped[*]} frames"
press Page_Up
press Page_Down
press Page_Down
press space
finished keys 0
same_events keys

# A recording cut off (the game was killed) plays to its last complete read at 8x, then
# ends with status 4 and one line, as zensora-sim's replay of it does, with its events.
head -n $(($(wc -l <"$work/game.rec") * 2 / 3)) "$work/game.rec" >"$work/cut.rec"
timeout 120 "$sim" --replay "$work/cut.rec" --trace "$work/sim-cut.jsonl" --trace-frames \
    2>"$work/sim-cut.err"
[ $? -eq 4 ] || fail "zensora-sim did not replay the cut recording to its end: $(cat "$work/sim-cut.err")"
"$game" --replay "$work/cut.rec" --speed 8 --trace "$work/cut.jsonl" --trace-frames \
    2>"$work/cut.err" &
watch_pid=$!
pids+=("$watch_pid")
started=$EPOCHREALTIME
finished cut 4
[ "$(wc -l <"$work/cut.err")" -eq 1 ] || fail "cut: not one line: $(cat "$work/cut.err")"
grep -q "cut.rec:[0-9]*: the session stopped here without finishing" "$work/cut.err" ||
    fail "cut: $(cat "$work/cut.err")"
cmp -s <(sed 's/^zensora-sim: //' "$work/sim-cut.err") <(sed 's/^zensora: //' "$work/cut.err") ||
    fail "cut: zensora-sim said $(cat "$work/sim-cut.err")"
cp "$work/sim-cut.jsonl" "$work/sim.jsonl"
same_events cut
echo "ok: a cut-off recording watched to its end, status 4"

# Escape, and the desktop's close request, stop watching at once with status 0, without
# the game's shutdown. The window is as the recording has it (full screen) or as an option
# says, never as the settings file says, and Alt+Enter stores nothing there.
cp "$work/sim-whole.jsonl" "$work/sim.jsonl"
settings="$XDG_CONFIG_HOME/VOK2003/settings.ini"
mkdir -p "$(dirname "$settings")"
printf '[Settings]\nMusicVolume=30\n\n[Display]\nFullscreen=false\n' >"$settings"
cp "$settings" "$work/settings.before"
# size WINDOW_KIND: the watched window is full screen, or a window smaller than the screen.
size() {
  local geometry
  geometry=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
  case "$1" in
    full) [ "$geometry" = 1280x1024 ] ;;
    window) [ "$geometry" != 1280x1024 ] ;;
  esac || fail "not in $1 mode: $geometry"
}
for how in Escape alt+F4 TERM HUP; do
  case "$how" in
    Escape) watch "stop-$how" && size full ;;
    *) watch "stop-$how" --window && size window ;;
  esac
  x_wait 20 grep -q '"ev":"year"' "$work/stop-$how.jsonl" || fail "$how: play did not start"
  xdotool key alt+Return
  sleep 0.5
  case "$how" in
    TERM | HUP) kill "-$how" "$watch_pid" ;;
    *) xdotool key "$how" ;;
  esac
  finished "stop-$how" 0
  same_events "stop-$how" prefix
done
cmp -s "$settings" "$work/settings.before" || fail "watching changed the settings file: $(cat "$settings")"
# The recorded session went to --record's file; every watching since recorded nothing.
[ -z "$(find "$XDG_STATE_HOME" -type f -name '*.zrec' 2>/dev/null)" ] ||
    fail "watching kept a recording: $(find "$XDG_STATE_HOME" -type f)"
echo "ok: watching stopped by Escape, by closing the window and by SIGTERM and SIGHUP; no settings stored, nothing recorded"
