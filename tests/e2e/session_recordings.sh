#!/usr/bin/env bash
# The real game in a real X server records each session into its state folder: a start
# without options leaves one finished recording there; --no-record and RecordSessions=false
# leave none; a second game running at the same time neither removes nor names the first
# one's file; a session killed or crashed in play replays to the kill (status 4) and is
# named at the next start, once: one line on
# standard error and a box over the main menu for a few seconds, which changes nothing the
# game reads or traces (its recording replays to the game's own trace).
# Usage: session_recordings.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build="$1"
game="$build/zensora"
source "$2/tests/support/x_session.bash"
[ -x "$game" ] || fail "$game was not built"
sim="$build/zensora-sim"
[ -x "$sim" ] || fail "$sim was not built"
need_tools Xvfb openbox xdotool import python3

start_x_session 1280x1024
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"
folder="$XDG_STATE_HOME/zensora"
settings="$XDG_CONFIG_HOME/VOK2003/settings.ini"

recordings() { find "$folder" -maxdepth 1 -name '*.zrec' 2>/dev/null | sort; }
count() { recordings | wc -l; }
finished() { [ "$(tail -n 1 "$1" | cut -d' ' -f2)" = end ]; }

# start NAME OPTION...: the game, traced into NAME.jsonl, up to its menu; sets game_pid.
start() {
  local name="$1"
  shift
  "$game" "$@" --trace "$work/$name.jsonl" >"$work/$name.log" 2>"$work/$name.err" &
  game_pid=$!
  pids+=("$game_pid")
  x_wait 20 grep -q '"name":"menu"' "$work/$name.jsonl" || fail "$name: the menu did not start"
}

# stop NAME PID: SIGTERM leaves the way "Ende" does, with status 0.
stop() {
  kill -TERM "$2"
  x_wait 20 bash -c "! kill -0 $2" || fail "$1: the game did not end after SIGTERM"
  wait "$2" || fail "$1: the game ended with status $?"
}

# --- Without options: one recording, finished, in a private folder.
start plain
stop plain "$game_pid"
[ "$(count)" -eq 1 ] || fail "a start without options left $(count) recordings: $(ls -la "$folder")"
first="$(recordings)"
finished "$first" || fail "the recording does not end with its end line: $(tail -n 2 "$first")"
[ "$(head -n 1 "$first" | cut -d' ' -f2)" = zensora-recording ] || fail "not a recording: $(head -n 1 "$first")"
[[ "$(basename "$first")" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}-[0-9]{2}-[0-9]{2}\.[0-9]{3}Z\.zrec$ ]] ||
  fail "the recording's name is not its start: $(basename "$first")"
[ "$(stat -c %a "$folder")" = 700 ] || fail "the folder has mode $(stat -c %a "$folder")"
[ "$(stat -c %a "$first")" = 600 ] || fail "the recording has mode $(stat -c %a "$first")"
[ ! -s "$work/plain.err" ] || fail "a plain start said: $(cat "$work/plain.err")"
echo "ok: a start without options leaves one finished recording in $folder"

# --- --no-record, RecordSessions=false: nothing; an unreadable value records.
start none --no-record
stop none "$game_pid"
[ "$(count)" -eq 1 ] || fail "--no-record made a recording"
mkdir -p "$(dirname "$settings")"
printf '[Settings]\nRecordSessions=false\n' >"$settings"
start off
stop off "$game_pid"
[ "$(count)" -eq 1 ] || fail "RecordSessions=false made a recording"
printf '[Settings]\nRecordSessions=vielleicht\n' >"$settings"
start unreadable
stop unreadable "$game_pid"
[ "$(count)" -eq 2 ] || fail "RecordSessions=vielleicht made no recording"
rm -f "$settings"
echo "ok: --no-record and RecordSessions=false record nothing; an unreadable value records"

# --- --record FILE records there, not into the folder.
start named --record "$work/named.rec"
stop named "$game_pid"
[ "$(count)" -eq 2 ] || fail "--record FILE also recorded into the folder"
finished "$work/named.rec" || fail "--record FILE did not record"
# The game's own earlier recording may be replaced.
start renamed --record "$work/named.rec"
stop renamed "$game_pid"
finished "$work/named.rec" || fail "--record FILE did not record over an earlier recording"
echo "ok: --record FILE records into FILE only, also over an earlier recording"

# --- Two games at once: the second neither names nor removes the first one's file, even
# when that file is the oldest of more than the folder keeps.
rm -f "$folder"/*.zrec
start first
running="$(recordings)"
[ "$(count)" -eq 1 ] || fail "the first game made $(count) recordings"
for i in 1 2 3 4 5 6 7 8 9 10 11; do
  printf '0 zensora-recording 1\n0 clock 5\n10 end\n' >"$folder/2099-01-01T00-00-00.0$(printf %02d "$i")Z.zrec"
done
first_pid="$game_pid"
start second
second_pid="$game_pid"
[ -e "$running" ] || fail "the second game removed the running game's recording"
grep -q "$(basename "$running")" "$work/second.err" && fail "the second game named the running one's file"
# The running one, the second's own, and eight of the eleven.
[ "$(count)" -eq 10 ] || fail "$(count) recordings kept: $(recordings | xargs -n1 basename | tr '\n' ' ')"
[ ! -e "$folder/2099-01-01T00-00-00.001Z.zrec" ] || fail "the oldest of the eleven was kept"
stop second "$second_pid"
stop first "$first_pid"
finished "$running" || fail "the first game's recording was not finished"
echo "ok: a second game keeps the running game's recording and names nothing"

# play_and_kill NAME SIGNAL: a game started without options, in play (the button held, as
# a message waits to see it down), then sent SIGNAL; sets killed to its recording.
play_and_kill() {
  local name="$1"
  start "$name" --trace-frames
  killed="$(recordings | tail -n 1)"
  start_play "$name" mousemove 200 $((32 + 2 * 250))
  sleep 1
  kill "-$2" "$game_pid"
  wait "$game_pid" 2>/dev/null
  local status=$?
  [ "$status" -gt 128 ] || fail "$name: SIG$2 ended the game with status $status"
  finished "$killed" && fail "$name: a game ended by SIG$2 has its end line"
}

# replays_to_the_kill NAME HOW: zensora-sim --replay of the kept recording $killed stops at
# its last complete read with status 4 and one line saying so (and HOW, when not empty),
# having traced the game's own events in the same order, up to 100 ms before the kill.
replays_to_the_kill() {
  local name="$1" how="$2"
  replay_stops "$killed" "$name" "$how"
  python3 - "$work/$name.jsonl" "$work/$name.replay.jsonl" <<'PY' || fail "$name: the replay's trace differs"
import sys
from play_trace import play_events

game, replay = play_events(sys.argv[1]), play_events(sys.argv[2])
assert replay == game[:len(replay)], next(
    f"event {i}: game {a} replay {b}" for i, (a, b) in enumerate(zip(game, replay)) if a != b)
frames = [e for e in game if e["ev"] == "frame"]
assert frames, "the game traced no frame of play"
replayed_to = replay[-1]["t"] if replay else -1
assert replayed_to >= game[-1]["t"] - 100, \
    f"the replay reached {replayed_to} ms, the game {game[-1]['t']} ms"
print(f"ok: the replay traced the game's first {len(replay)} of {len(game)} events, "
      f"up to {game[-1]['t'] - replayed_to} ms before the kill")
PY
}

# expect_named NAME: the start NAME named the unfinished recording $killed, and only that.
expect_named() {
  grep -qxF "zensora: the last session's recording is unfinished: $killed" "$work/$1.err" ||
    fail "$1: the next start did not name the unfinished recording: $(cat "$work/$1.err")"
  [ "$(wc -l <"$work/$1.err")" -eq 1 ] || fail "$1: the next start said more: $(cat "$work/$1.err")"
}

# --- Crashed in play: the recording ends with the signal's line; the next start names it.
rm -f "$folder"/*
ASAN_OPTIONS="$ASAN_OPTIONS:handle_segv=0" play_and_kill crashed SEGV
[ "$(tail -n 1 "$killed" | cut -d' ' -f2-)" = "signal SIGSEGV" ] ||
  fail "the crashed game's recording ends with: $(tail -n 1 "$killed")"
replays_to_the_kill crashed "signal SIGSEGV"
start after-crash
expect_named after-crash
stop after-crash "$game_pid"
echo "ok: a session crashed in play is named at the next start"

# --- Killed in play: the next start names the unfinished recording once, with a box.
play_and_kill killed KILL
replays_to_the_kill killed ""
start after
expect_named after
after_recording="$(recordings | tail -n 1)"
# The box, grey as play's "Pause" box, over the menu's upper part: there at first, gone
# after its seconds.
cat >"$work/box.py" <<'PY'
import sys
from ppm import read_ppm

width, height, pixels = read_ppm(sys.argv[1])
assert (width, height) == (1280, 1024), (width, height)
# Screen rows 140..340 and columns 250..1000 lie inside the box at 2x.
area = [(x, y) for y in range(140, 340, 4) for x in range(250, 1000, 4)]
grey = sum(1 for x, y in area if pixels[3 * (y * width + x):3 * (y * width + x) + 3] == b"\x80\x80\x80")
share = grey / len(area)
print(f"{share:.2f} of the box's area is its grey")
sys.exit(0 if (share > 0.6) == (sys.argv[2] == "shown") else 1)
PY
import -window root -depth 8 "$work/box.ppm" || fail "screenshot failed"
python3 "$work/box.py" "$work/box.ppm" shown || fail "no box over the menu"
sleep 7
import -window root -depth 8 "$work/nobox.ppm" || fail "screenshot failed"
python3 "$work/box.py" "$work/nobox.ppm" gone || fail "the box stayed longer than a few seconds"
# A game started meanwhile sees the same newest unfinished recording beside the running
# one's: it was named already.
after_pid="$game_pid"
start again
stop again "$game_pid"
stop after "$after_pid"
[ ! -s "$work/again.err" ] || fail "the unfinished recording was named twice: $(cat "$work/again.err")"
# The box changed nothing the game read or traced.
timeout 120 "$sim" --replay "$after_recording" --trace "$work/after.replay.jsonl" 2>"$work/replay.err" ||
  fail "the replay of the session with the box ended with status $?"
python3 - "$work/after.jsonl" "$work/after.replay.jsonl" <<'PY' || fail "the replay's trace differs"
import json, sys

def events(path):
    with open(path) as f:
        return [e for e in map(json.loads, f) if e["ev"] not in ("music", "music-stop")]

game, replay = events(sys.argv[1]), events(sys.argv[2])
assert game == replay, f"game {game}\nreplay {replay}"
assert any(e.get("name") == "menu" for e in game), game
print(f"ok: the replay traced the same {len(game)} events as the game with the box")
PY
echo "ok: a session killed in play is named once at the next start"
