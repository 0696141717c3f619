#!/usr/bin/env bash
# The real game's recording and trace are kept through a kill: killed with SIGKILL and with
# SIGSEGV while firing in play, its --record file holds whole lines only, the SIGSEGV one
# ending with its signal line, and zensora-sim --replay of the file replays the game's own
# trace up to the cut, to within 100 ms of the game's last traced frame before the kill. SIGHUP, SIGINT and SIGTERM, before the window opens and in the menu, end
# the game as "Ende" does: status 0 and a complete recording that replays.
# Usage: crash_kept.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build="$1"
game="$build/zensora"
sim="$build/zensora-sim"
source "$2/tests/support/x_session.bash"
[ -x "$game" ] && [ -x "$sim" ] || fail "zensora and zensora-sim must be built"
need_tools Xvfb openbox xdotool xprop python3

start_x_session 1280x1024
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# A SIGSEGV sent from outside goes to the default action, not to the sanitizer's report.
export ASAN_OPTIONS="$ASAN_OPTIONS:handle_segv=0"

# Full screen at 1280x1024: the picture at 2x, 32 rows of bars above it.
play_x() { echo $(($1 * 2)); }
play_y() { echo $((32 + $1 * 2)); }

# launch NAME: the game recording and tracing into NAME.rec and NAME.jsonl; sets game_pid.
launch() {
  "$game" --fullscreen --record "$work/$1.rec" --trace "$work/$1.jsonl" --trace-frames \
      >"$work/$1.log" 2>&1 &
  game_pid=$!
  pids+=("$game_pid")
}

# menu NAME: waits for the game's menu.
menu() {
  x_wait 20 find_window '^Zensora$' || fail "$1: the game's window did not appear"
  x_wait 20 grep -q '"name":"menu"' "$work/$1.jsonl" || fail "$1: the menu did not start"
}

# firing NAME: "Spiel starten", the year's message, then the button held while the pointer
# sweeps, until shots are traced.
firing() {
  start_play "$1" mousemove "$(play_x 600)" "$(play_y 250)"
  xdotool mousedown 1
  for x in 40 160 280 400 520 600 480 360 240; do
    xdotool mousemove "$(play_x "$x")" "$(play_y 430)"
    sleep 0.1
  done
  x_wait 10 grep -q '"ev":"effect","n":3' "$work/$1.jsonl" || fail "$1: no shot was fired"
}

# replays_to_the_cut NAME HOW: zensora-sim --replay of the unfinished NAME.rec ends with
# status 4 and one line naming the file, the line and HOW; its trace is the game's own
# NAME.jsonl up to its end, which is within 100 ms (the trace's clock) of the game's last
# traced frame before the kill.
replays_to_the_cut() {
  local name=$1 how=$2
  replay_stops "$work/$name.rec" "$name" "$how"
  [ "$(wc -l <"$work/$name.replay.err")" -eq 1 ] || fail "$name: not one line from the replay"
  python3 - "$work/$name.jsonl" "$work/$name.replay.jsonl" <<'PY' || fail "$name: the replay's trace differs"
import sys
from play_trace import play_events

game, replay = play_events(sys.argv[1]), play_events(sys.argv[2])
assert replay, "the replay traced nothing"
for i, (a, b) in enumerate(zip(game, replay)):
    assert a == b, f"event {i}: game {a} replay {b}"
assert len(replay) <= len(game), f"{len(game)} events traced, {len(replay)} replayed"
behind = game[-1]["t"] - replay[-1]["t"]
assert behind <= 100, f"the replay ends {behind} ms before the game's last traced event"
shots = sum(1 for e in replay if e["ev"] == "effect" and e["n"] == 3)
assert shots >= 1, "no shot replayed"
print(f"ok: the replay traced the game's first {len(replay)} of {len(game)} events, "
      f"{shots} shots, ending {behind} ms before the game's last")
PY
}

# killed_in_play NAME SIGNAL STATUS: the game killed while firing ends with STATUS; its
# recording is kept up to the kill.
killed_in_play() {
  local name=$1 signal=$2 expected=$3
  launch "$name"
  menu "$name"
  firing "$name"
  kill "-$signal" "$game_pid"
  xdotool mouseup 1
  wait "$game_pid"
  local status=$?
  [ "$status" -eq "$expected" ] || fail "$name: status $status, not $expected"
  python3 - "$work/$name.rec" "$signal" <<'PY' || fail "$name: the recording was not kept"
import re, sys
text = open(sys.argv[1]).read()
signal = int(sys.argv[2])
assert text.endswith("\n"), "the last line is cut"
lines = text.split("\n")[:-1]
assert not any(l.split(" ")[1:2] == ["end"] for l in lines), "an end line after a kill"
if signal == 11:
    assert re.fullmatch(r"[0-9]+ signal SIGSEGV", lines[-1]), f"last line {lines[-1]!r}"
else:
    assert " signal " not in lines[-1], f"last line {lines[-1]!r}"
print(f"ok: {len(lines)} whole lines kept, the last {lines[-1]!r}")
PY
  local how=""
  [ "$signal" = 11 ] && how="signal SIGSEGV"
  replays_to_the_cut "$name" "$how"
}

killed_in_play sigkill 9 137
killed_in_play sigsegv 11 139

# The game's quit signals, once the menu runs and before the window opens: status 0, the
# recording complete, and its replay the game's trace.
# quit_as_ende NAME STATUS
quit_as_ende() {
  local name=$1 status=$2
  [ "$status" -eq 0 ] || fail "$name: status $status, not 0: $(cat "$work/$name.log")"
  [ "$(tail -n 1 "$work/$name.rec" | cut -d' ' -f2)" = end ] ||
    fail "$name: the recording has no end line: $(tail -n 2 "$work/$name.rec")"
  [ "$(tail -n 1 "$work/$name.jsonl" | grep -c '"ev":"exit"')" = 1 ] ||
    fail "$name: the trace does not end with exit"
  timeout 120 "$sim" --replay "$work/$name.rec" --trace "$work/$name.replay.jsonl" \
      --trace-frames 2>"$work/$name.replay.err" || fail "$name: the replay ended with status $?"
  cmp -s <(grep -v '"ev":"music' "$work/$name.jsonl") \
      <(grep -v '"ev":"music' "$work/$name.replay.jsonl") || fail "$name: the replay's trace differs"
}

for signal in HUP INT TERM; do
  launch "menu-$signal"
  menu "menu-$signal"
  kill "-$signal" "$game_pid"
  wait "$game_pid"
  quit_as_ende "menu-$signal" $?
  echo "ok: SIG$signal in the menu ends the game as Ende does"
done

# early NAME SIGNAL: starts the game and, as soon as it catches SIGNAL (its status in
# /proc), stops it; when its window is not there then, sends SIGNAL while it is stopped and
# lets it go on, so that the signal arrives before the window opens. Prints the game's exit
# status and whether the window was not there yet ("before") or was ("late").
early() {
  python3 - "$game" "$work/$1" "$2" <<'PY'
import os, signal, subprocess, sys, time
game, stem, name = sys.argv[1:4]
number = getattr(signal, "SIG" + name)
with open(stem + ".log", "w") as log:
    run = subprocess.Popen([game, "--fullscreen", "--record", stem + ".rec", "--trace",
                            stem + ".jsonl", "--trace-frames"], stdout=log, stderr=log)
    before = False
    deadline = time.monotonic() + 20
    while run.poll() is None and time.monotonic() < deadline:
        with open(f"/proc/{run.pid}/status") as f:
            caught = int(next(l for l in f if l.startswith("SigCgt:")).split()[1], 16)
        if caught & (1 << (number - 1)):
            run.send_signal(signal.SIGSTOP)
            window = subprocess.run(["xdotool", "search", "--name", "^Zensora$"],
                                    capture_output=True).stdout.strip()
            before = not window
            run.send_signal(number)
            run.send_signal(signal.SIGCONT)
            break
    else:
        run.kill()  # never caught
    print(run.wait(timeout=60), "before" if before else "late")
PY
}

for signal in HUP INT TERM; do
  for attempt in 1 2 3 4 5; do
    read -r status when < <(early "early-$signal" "$signal")
    quit_as_ende "early-$signal" "$status"
    [ "$when" = before ] && break
  done
  [ "$when" = before ] || fail "SIG$signal never arrived before the window opened in 5 starts"
  echo "ok: SIG$signal before the window opens ends the game as Ende does"
done
echo PASS
