# What the end-to-end scripts that run real programs share (sourced at their start): a
# scratch folder $work, the `pids` that cleanup kills, `fail`, the `slow` factor for the
# sanitizers, a settings folder of the test's own, a private X server on demand, and the
# shared Python helpers (ppm.py, the screenshot reader) on PYTHONPATH.

export PYTHONPATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Says what failed, shows the tail of every log and error file, and ends the test.
fail() {
  echo "FAIL: $*"
  for log in "$work"/*.log "$work"/*.err; do
    [ -s "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }
  done
  exit 1
}

# Start-up and exit take longer under the sanitizers.
slow=1
[ "${ZENSORA_SANITIZE:-OFF}" = ON ] && slow=4
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
# The player's real music folder is never read, and the session recordings of the games a
# test starts stay in its scratch folder.
export XDG_CONFIG_HOME="$work/config"
export XDG_STATE_HOME="$work/state"

# need_tools TOOL...: every tool must be there (tools/deps.sh test installs them all); a
# missing one fails the test rather than letting its checks pass unseen.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/deps.sh test installs it)"
  done
}

# x_wait SECONDS COMMAND...: polls the command every 100 ms until it succeeds or the
# seconds (times the sanitizer factor) have passed on the wall clock.
x_wait() {
  local deadline=$((SECONDS + $1 * ${slow:-1}))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# find_window NAME_REGEX [XDOTOOL_OPTION...]: sets win to the first window of that name.
# A search fails now and then when a window vanishes while it runs (BadWindow); call it
# through x_wait so that it is tried again.
find_window() {
  local name="$1"
  shift
  win="$(xdotool search "$@" --name "$name" 2>/dev/null | head -n1)"
  [ -n "$win" ]
}

# start_x_session WIDTHxHEIGHT: Xvfb on a free display with openbox; exports DISPLAY and
# sets x_server_pid to the server that came up.
# Servers started at the same moment can trip over each other's display numbers, so a
# session that does not come up is thrown away and started afresh.
start_x_session() {
  local attempt xvfb wm
  unset WAYLAND_DISPLAY
  for attempt in 1 2 3; do
    rm -f "$work/display" "$work/openbox.log"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    pids+=("$xvfb")
    if x_wait 10 test -s "$work/display"; then
      export DISPLAY=":$(head -n1 "$work/display")"
      if x_wait 10 xprop -root; then
        openbox --sm-disable >"$work/openbox.log" 2>&1 &
        wm=$!
        pids+=("$wm")
        if x_wait 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"; then
          x_server_pid="$xvfb"
          return 0
        fi
        kill "$wm" 2>/dev/null || true
      fi
    fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    echo "note: X session attempt $attempt did not come up: $(cat "$work/openbox.log" 2>/dev/null | tr '\n' ' ')"
  done
  fail "no X server with a window manager came up"
}

# press KEY: a key held as long as a person holds it, so that a game that polls the
# keyboard sees it down.
press() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
}

# The real game in the session, for scripts that set $game (a script may define its own
# versions after sourcing this):
# start_game ARG...: starts it with its output in $work/game.log; sets game_pid, and
# game_window once its window is there.
start_game() {
  "$game" "$@" >"$work/game.log" 2>&1 &
  game_pid=$!
  pids+=("$game_pid")
  x_wait 10 bash -c "xdotool search --name '^Zensora\$'" || fail "no game window ($*)"
  game_window="$(xdotool search --name '^Zensora$' | head -n1)"
}
# wait_exit: the game ends by itself, with status 0.
wait_exit() {
  x_wait 10 bash -c "! kill -0 $game_pid" || fail "the game did not end"
  wait "$game_pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "exit status $status"
}
# geometry: the game's window as "X Y WIDTH HEIGHT".
geometry() {
  xwininfo -id "$game_window" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}
# wait_geometry W H: the game's window becomes that size.
wait_geometry() {
  x_wait 5 bash -c "xwininfo -id $game_window | grep -q 'Width: $1\$' && xwininfo -id $game_window | grep -q 'Height: $2\$'"
}

# replay_stops RECORDING NAME [HOW]: zensora-sim ($sim) --replay of the unfinished
# RECORDING, traced into $work/NAME.replay.jsonl, ends with status 4 and says at which line
# the session stopped (with " (HOW)" after it, an extended regex, when HOW is given).
replay_stops() {
  local recording="$1" name="$2" how="${3:-}" status=0
  timeout 120 "$sim" --replay "$recording" --trace "$work/$name.replay.jsonl" --trace-frames \
    2>"$work/$name.replay.err" || status=$?
  [ "$status" -eq 4 ] || fail "$name: the replay ended with status $status, not 4: $(cat "$work/$name.replay.err")"
  grep -qE "^zensora-sim: $recording:[0-9]+: the session stopped here without finishing${how:+ \($how\)}\$" \
    "$work/$name.replay.err" || fail "$name: the replay said: $(cat "$work/$name.replay.err")"
}

# start_play_in_window: from the menu in $game_window, "Spiel starten" under the pointer
# (at the window's right edge) and the year's message taken with Space; sets X, Y, WIDTH
# and HEIGHT to the window's place and size.
start_play_in_window() {
  eval "$(xdotool getwindowgeometry --shell "$game_window")"
  xdotool mousemove $((X + WIDTH - 1)) $((Y + 2 * 250))
  sleep 0.3
  press Return
  sleep $((2 * slow))
  press space
}

# start_play NAME XDOTOOL_MOVE...: "Spiel starten" by the pointer (moved by the given
# xdotool arguments) and a click; the year's message goes with the button, which a message
# waits to see down. Waits for both in the game's trace $work/NAME.jsonl.
start_play() {
  local name="$1"
  shift
  xdotool "$@"
  sleep 0.5
  xdotool click 1
  x_wait 20 grep -q '"ev":"message"' "$work/$name.jsonl" || fail "$name: no year's message"
  sleep 0.3
  hold_button 0.2
  x_wait 10 grep -q '"name":"play"' "$work/$name.jsonl" || fail "$name: play did not start"
}

# hold_button SECONDS: the left button held down that long.
hold_button() {
  xdotool mousedown 1
  sleep "$1"
  xdotool mouseup 1
}
