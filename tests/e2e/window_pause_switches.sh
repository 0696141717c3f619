#!/usr/bin/env bash
# Alt+Enter pressed back to back while play is paused: every press switches, so an even
# number of presses leaves the mode as it was and an odd number flips it, round after
# round, and the mode of the last press is stored at the end.
# Usage: window_pause_switches.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build="$(cd "$1" && pwd)"
game="$build/zensora"
source "$2/tests/support/x_session.bash"

[ -x "$game" ] || fail "$game was not built"
need_tools Xvfb openbox xdotool xwininfo

start_x_session 1920x1080
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"
settings="$XDG_CONFIG_HOME/VOK2003/settings.ini"

# is_size W H: the game's window has that size now.
is_size() {
  local info
  info="$(xwininfo -id "$game_window")" || return 1
  grep -q "Width: $1\$" <<<"$info" && grep -q "Height: $2\$" <<<"$info"
}
size_now() { xwininfo -id "$game_window" | awk '/Width:/{w=$NF} /Height:/{h=$NF} END{print w "x" h}'; }

"$game" --window >"$work/game.log" 2>&1 &
game_pid=$!
pids+=("$game_pid")
x_wait 10 find_window '^Zensora$' || fail "no game window"
game_window="$win"
x_wait 5 is_size 1280 960 || fail "--window did not open 1280x960: $(size_now)"
sleep $((2 * slow))
xdotool windowactivate --sync "$game_window" 2>/dev/null
# Play, then the pupil at the picture's right edge, out of the way of everything that
# falls, then P.
start_play_in_window
sleep 1
xdotool mousemove $((X + WIDTH - 1)) $((Y + HEIGHT - 1))
press p
sleep 1

# Rounds of presses sent in one go; the window must settle in the mode their count asks.
full=false
round=0
for presses in 10 11 10 12 9 10 14 11 10 10; do
  round=$((round + 1))
  keys=()
  for ((i = 0; i < presses; i++)); do keys+=(alt+Return); done
  xdotool key "${keys[@]}"
  ((presses % 2 == 1)) && { [ "$full" = true ] && full=false || full=true; }
  if [ "$full" = true ]; then
    x_wait 5 is_size 1920 1080 || fail "round $round ($presses presses): not full screen but $(size_now)"
  else
    x_wait 5 is_size 1280 960 || fail "round $round ($presses presses): not the window but $(size_now)"
  fi
  sleep 0.5
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended during round $round"
done
echo "ok: $round rounds of back-to-back Alt+Enter while paused, every press counted"

# Escape ends the paused game, Escape again leaves the menu.
xdotool windowactivate --sync "$game_window" 2>/dev/null
press Escape
sleep 1
press Escape
sleep 1
press Escape
x_wait 10 bash -c "! kill -0 $game_pid" || fail "the game did not end"
wait "$game_pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "^Fullscreen=$full\$" "$settings" || fail "stored $(grep Fullscreen "$settings"), expected Fullscreen=$full"
echo "ok: the mode of the last press is stored (Fullscreen=$full)"
