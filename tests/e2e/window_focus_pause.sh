#!/usr/bin/env bash
# A window that loses the focus during play pauses it, as P does, and stays paused when
# the focus comes back, until P: once for another window taking the focus, once for the
# window minimised and brought back. Full screen left for another window keeps the rule of
# a lost display: play stands still, then goes on by itself. Seen through the game's own
# trace.
# Usage: window_focus_pause.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build="$(cd "$1" && pwd)"
game="$build/zensora"
source "$2/tests/support/x_session.bash"

[ -x "$game" ] || fail "$game was not built"
need_tools Xvfb openbox xdotool xmessage

start_x_session 1920x1080
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"
trace="$work/trace.jsonl"

# pauses: the states of the pause events so far, one line.
pauses() { grep -o '"ev":"pause","state":"[a-z]*"' "$trace" | sed 's/.*"state":"//; s/"//' | tr '\n' ' '; }
paused_as() { [ "$(pauses)" = "$1" ]; }
frames() { grep -c '"ev":"frame"' "$trace"; }
more_frames_than() { [ "$(frames)" -gt "$1" ]; }
restores() { grep -c '"ev":"restored"' "$trace"; }
more_restores_than() { [ "$(restores)" -gt "$1" ]; }
focus_game() { xdotool windowactivate --sync "$game_window" 2>/dev/null; }

"$game" --window --trace "$trace" --trace-frames >"$work/game.log" 2>&1 &
game_pid=$!
pids+=("$game_pid")
x_wait 10 find_window '^Zensora$' || fail "no game window"
game_window="$win"
sleep $((2 * slow))
focus_game
# Play, then the pupil at the picture's right edge, out of the way of everything that falls.
start_play_in_window
x_wait 10 grep -q '"name":"play"' "$trace" || fail "play did not start"
xdotool mousemove $((X + WIDTH - 1)) $((Y + HEIGHT - 1))
sleep 1
[ -z "$(pauses)" ] || fail "paused before the focus went: $(pauses)"

# stays_paused WHAT EXPECTED: with the focus back, no frame is played for two seconds.
stays_paused() {
  local before
  before="$(frames)"
  sleep 2
  paused_as "$2" || fail "$1: pause events '$(pauses)' with the focus back, expected '$2'"
  [ "$(frames)" = "$before" ] || fail "$1: play went on with the focus back ($before frames, then $(frames))"
  press p
  x_wait 5 paused_as "${2}off " || fail "$1: P did not go on: '$(pauses)'"
  before="$(frames)"
  x_wait 5 more_frames_than "$before" || fail "$1: no frame after P"
  echo "ok: $1 paused play until P"
}

# Another window takes the focus.
xmessage -name zensora-focus-test -geometry 300x100+10+10 "Fokus woanders" &
other=$!
pids+=("$other")
x_wait 10 find_window 'zensora-focus-test|xmessage' --class || fail "no other window"
xdotool windowactivate --sync "$win" 2>/dev/null
x_wait 5 paused_as "on " || fail "another window took the focus: pause events '$(pauses)'"
kill "$other" 2>/dev/null
focus_game
stays_paused "another window's focus" "on "

# The window minimised, then brought back.
xdotool windowminimize --sync "$game_window" 2>/dev/null
x_wait 5 paused_as "on off on " || fail "minimised: pause events '$(pauses)'"
sleep 1
focus_game
stays_paused "a minimise" "on off on "

# Full screen (Alt+Enter), then another window takes the focus: no pause, the display is
# waited for and restored when the game has the focus again, and play goes on.
xdotool key alt+Return
x_wait 5 bash -c "xwininfo -id $game_window | grep -q 'Width: 1920'" || fail "Alt+Enter did not go full screen"
sleep 1
restored_before="$(restores)"
xmessage -name zensora-focus-test -geometry 300x100+10+10 "Fokus woanders" &
other=$!
pids+=("$other")
x_wait 10 find_window 'zensora-focus-test|xmessage' --class || fail "no other window"
xdotool windowactivate --sync "$win" 2>/dev/null
sleep 1
kill "$other" 2>/dev/null
focus_game
x_wait 5 more_restores_than "$restored_before" || fail "full screen: the lost display was not restored"
before="$(frames)"
x_wait 5 more_frames_than "$before" || fail "full screen: play did not go on by itself"
paused_as "on off on off " || fail "full screen: pause events '$(pauses)'"
echo "ok: full screen left for another window goes on by itself"

# Escape ends the game, Escape again leaves the menu.
press Escape
sleep 1
press Escape
x_wait 10 bash -c "! kill -0 $game_pid" || fail "the game did not end"
wait "$game_pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
