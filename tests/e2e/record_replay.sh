#!/usr/bin/env bash
# Sessions of the real game in a real X server, recorded with --record and traced with
# --trace --trace-frames: the menu chosen by the pointer, a game with the button held while
# the pointer sweeps, P twice, Escape, Escape. zensora-sim --replay of that recording gives
# the same trace: every screen, game event and frame at the same time, also across Alt+Enter
# and a lost focus. A recording cut off (a killed game) replays as far as it goes with
# status 4; one emptied or made of random bytes is refused before anything starts.
# Usage: record_replay.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build="$1"
game="$build/zensora"
sim="$build/zensora-sim"
source "$2/tests/support/x_session.bash"
[ -x "$game" ] && [ -x "$sim" ] || fail "zensora and zensora-sim must be built"
need_tools Xvfb openbox xdotool xprop xmessage python3

start_x_session 1280x1024
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

# Full screen at 1280x1024: the picture at 2x, 32 rows of bars above it.
play_x() { echo $(($1 * 2)); }
play_y() { echo $((32 + $1 * 2)); }

# record NAME OPTION...: starts the game recording and tracing into NAME.rec and NAME.jsonl
# and waits for its menu; sets game_pid and win.
record() {
  local name="$1"
  shift
  env ${game_locale:+LC_ALL=$game_locale} "$game" "$@" --record "$work/$name.rec" \
      --trace "$work/$name.jsonl" --trace-frames \
      >"$work/$name.log" 2>&1 &
  game_pid=$!
  pids+=("$game_pid")
  x_wait 20 find_window '^Zensora$' || fail "$name: the game's window did not appear"
  x_wait 20 grep -q '"name":"menu"' "$work/$name.jsonl" || fail "$name: the menu did not start"
}

# quit NAME: Escape ends the game, Escape in the menu the program, with status 0.
quit() {
  local name="$1"
  press Escape
  x_wait 10 grep -q '"ev":"game-end"' "$work/$name.jsonl" || fail "$name: Escape did not end the game"
  sleep 0.5
  press Escape
  x_wait 20 bash -c "! kill -0 $game_pid" || fail "$name: the game did not end after Escape in the menu"
  wait "$game_pid" || fail "$name: the recorded game ended with status $?"
}

# The first session under a German locale: its numbers show "2,50", and so does its
# replay under C, with the same font files.
game_locale=de_DE.UTF-8
record game --fullscreen
game_locale=
start_play game mousemove "$(play_x 600)" "$(play_y 250)"
# The button held while the pointer sweeps along the bottom.
xdotool mousedown 1
for x in 40 120 200 280 360 440 520 600 520 440 360 280 200 120; do
  xdotool mousemove "$(play_x "$x")" "$(play_y 430)"
  sleep 0.08
done
xdotool mouseup 1
press p
sleep 0.4
press p
sleep 0.4
quit game
echo "ok: a session recorded ($(wc -l <"$work/game.rec") lines)"

# same_replay NAME EVENT...: zensora-sim --replay of NAME.rec traces what the game traced in
# NAME.jsonl, which has each EVENT.
same_replay() {
  local name="$1"
  shift
  LC_ALL=C timeout 120 "$sim" --replay "$work/$name.rec" --trace "$work/$name.replay.jsonl" \
      --trace-frames 2>"$work/$name.replay.err"
  local status=$?
  [ "$status" -eq 0 ] || fail "$name: the replay ended with status $status: $(cat "$work/$name.replay.err")"
  python3 - "$work/$name.jsonl" "$work/$name.replay.jsonl" "$@" <<'PY' || fail "$name: the replay's trace differs"
import sys
from play_trace import play_events

game, replay = play_events(sys.argv[1]), play_events(sys.argv[2])
kinds = {e["ev"] for e in game}
for needed in sys.argv[3:]:
    assert needed in kinds, f"the recorded session has no {needed} event"
for i, (a, b) in enumerate(zip(game, replay)):
    assert a == b, f"event {i}: game {a} replay {b}"
assert len(game) == len(replay), f"{len(game)} events recorded, {len(replay)} replayed"
shots = sum(1 for e in game if e["ev"] == "effect" and e["n"] == 3)
assert shots >= 2, f"only {shots} shots were fired while the button was held"
print(f"ok: the replay traced the same {len(game)} events, {shots} shots among them")
PY
}
same_replay game screen game-start year frame effect pause game-end exit
grep -q '^[0-9]* decimal-separator 44$' "$work/game.rec" ||
  fail "the German session's decimal separator is not in its recording"
grep -q '^[0-9]* font Arial 1 /' "$work/game.rec" || fail "the menu's font file is not in the recording"
# A recorded font file this machine lacks: the local one, said once.
sed 's|^\([0-9]* font Arial 1 \).*|\1/nowhere/Gone.ttf|' "$work/game.rec" >"$work/nofont.rec"
cp "$work/game.jsonl" "$work/nofont.jsonl"
same_replay nofont screen game-start year frame effect pause game-end exit
[ "$(grep -c 'recorded font file /nowhere/Gone.ttf (Arial bold) is not here; the local one is used' \
    "$work/nofont.replay.err")" -eq 1 ] || fail "the missing font is not named once: $(cat "$work/nofont.replay.err")"

# A second session in a window: Alt+Enter to full screen and back in play, the button held
# in both modes, the focus lost to another window and back (play pauses under its box and
# waits for P).
record switches --window
xdotool windowactivate --sync "$win" 2>/dev/null
start_play switches mousemove --window "$win" 600 250
xdotool key alt+Return
sleep 0.8
hold_button 0.4
xdotool key alt+Return
sleep 0.8
hold_button 0.4
xmessage -geometry +10+10 "another program" &
pids+=($!)
x_wait 5 bash -c "xdotool search --name '^xmessage\$'" || fail "xmessage did not start"
xdotool windowactivate --sync "$(xdotool search --name '^xmessage$' | head -n1)"
sleep 0.5
x_wait 10 find_window '^Zensora$' || fail "the game's window is gone"
xdotool windowactivate --sync "$win" 2>/dev/null
sleep 0.5
press p
sleep 0.5
quit switches
same_replay switches screen game-start year frame effect pause game-end exit
# The focus loss reached the game as the display check's own answer for it.
grep -Eq '^[0-9]+ display 2( |$)' "$work/switches.rec" ||
  fail "switches: the recording holds no display check of a window without the focus"

# Bad recordings: one line naming the file (and the line), status 2, no trace.
refused() {
  local name="$1" expected="$2"
  timeout 20 "$sim" --replay "$work/$name" --trace "$work/$name.jsonl" 2>"$work/$name.err"
  local status=$?
  [ "$status" -eq 2 ] || fail "$name: the replay ended with status $status, not 2"
  [ "$(wc -l <"$work/$name.err")" -eq 1 ] || fail "$name: not one line: $(cat "$work/$name.err")"
  grep -q -- "$expected" "$work/$name.err" || fail "$name: '$expected' not in $(cat "$work/$name.err")"
  [ ! -s "$work/$name.jsonl" ] || fail "$name: the game started"
}
: >"$work/empty.rec"
refused empty.rec "empty.rec: empty"
head -c 4096 /dev/urandom >"$work/random.rec"
refused random.rec "random.rec:[0-9]*: not a recording"
sed '1s/ 2$/ 99/' "$work/game.rec" >"$work/version.rec"
refused version.rec "version.rec:1: recording version '99'"
awk 'NR == 30 { held = $0; next } { print } NR == 40 { print held }' "$work/game.rec" \
    >"$work/swapped.rec"
timeout 20 "$sim" --replay "$work/swapped.rec" --trace "$work/swapped.jsonl" 2>"$work/swapped.err"
[ $? -eq 2 ] || fail "a recording with lines out of call order was replayed"
grep -q "swapped.rec:[0-9]*: " "$work/swapped.err" || fail "the swapped line is not named"
truncate -s 65M "$work/huge.rec"
refused huge.rec "huge.rec: larger than 64 MiB"
echo "ok: bad recordings refused with status 2 and one line"

# unfinished NAME: a recording cut off, as a killed game leaves it, replays up to its last
# complete read with status 4 and one line naming where it stops; its trace holds the
# game's own events up to there.
unfinished() {
  local name="$1"
  timeout 60 "$sim" --replay "$work/$name.rec" --trace "$work/$name.jsonl" --trace-frames \
      2>"$work/$name.err"
  local status=$?
  [ "$status" -eq 4 ] || fail "$name: the replay ended with status $status, not 4"
  [ "$(wc -l <"$work/$name.err")" -eq 1 ] || fail "$name: not one line: $(cat "$work/$name.err")"
  grep -qx "zensora-sim: $work/$name.rec:[0-9]*: the session stopped here without finishing" \
      "$work/$name.err" || fail "$name: the line does not say where it stopped: $(cat "$work/$name.err")"
  python3 - "$work/game.jsonl" "$work/$name.jsonl" <<'PY' || fail "$name: the replay's trace differs from the game's"
import sys
from play_trace import play_events

game, replay = play_events(sys.argv[1]), play_events(sys.argv[2])
assert 0 < len(replay) < len(game), f"{len(replay)} of {len(game)} events"
for i, (a, b) in enumerate(zip(game, replay)):
    assert a == b, f"event {i}: game {a} replay {b}"
print(f"ok: the cut recording replayed the game's first {len(replay)} events")
PY
}
lines=$(wc -l <"$work/game.rec")
head -n $((lines * 2 / 3)) "$work/game.rec" >"$work/cut.rec"
unfinished cut
# Cut in the middle of a line: that line is dropped.
head -c $(($(stat -c %s "$work/game.rec") * 2 / 3 + 3)) "$work/game.rec" >"$work/midline.rec"
unfinished midline
