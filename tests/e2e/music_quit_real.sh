#!/usr/bin/env bash
# The real game under Xvfb quits promptly whatever music file loads or plays: an Ogg and
# a FLAC file with 2 GB of zeros appended (as half-downloaded files look; the Ogg opener
# reads the square of its size, the FLAC decoder scans the zeros on the audio thread),
# and a WAV whose header declares 0 channels (which crashed SDL_mixer). Each folder: the
# menu shows, the file is loading or playing, then Escape (and once SIGTERM) ends the
# game with status 0 within a generous bound (3 s; it takes well under one). Prints the measured times.
# Usage: music_quit_real.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build="$(cd "$1" && pwd)"
game="$build/zensora"
source "$2/tests/support/x_session.bash"

[ -x "$game" ] || fail "$game was not built"
for tool in Xvfb openbox xdotool sox python3; do
  command -v "$tool" >/dev/null || fail "needs $tool (tools/deps.sh test)"
done
start_x_session 640x480
unset SDL_VIDEODRIVER
# Music plays, into nothing.
export SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR="$work"

for kind in ogg flac; do
  mkdir -p "$work/$kind"
  sox -q -n -r 44100 -c 2 -t "$kind" "$work/$kind/half.$kind" synth 1 sine 440
  truncate -s +2G "$work/$kind/half.$kind"
done
mkdir -p "$work/wav"
python3 - "$work/wav/zero-channels.wav" <<'PYEOF'
import struct, sys
fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 0, 44100, 0, 0, 16)
data = b"data" + struct.pack("<I", 1000) + bytes(1000)
with open(sys.argv[1], "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 4 + len(fmt) + len(data)) + b"WAVE" + fmt + data)
PYEOF

# quits FOLDER HOW WAIT: runs the game on FOLDER, waits WAIT seconds after its window
# shows, ends it by HOW (escape or term) and checks that it is gone within the bound.
quits() {
  local folder=$1 how=$2 wait=$3
  mkdir -p "$work/config-$folder-$how/VOK2003"
  printf '[Settings]\nMusicPath=%s\n' "$work/$folder" >"$work/config-$folder-$how/VOK2003/settings.ini"
  XDG_CONFIG_HOME="$work/config-$folder-$how" "$game" >"$work/game.log" 2>"$work/game.err" &
  local pid=$!
  pids+=("$pid")
  x_wait 20 bash -c "xdotool search --name '^Zensora$'" || fail "$folder: no game window"
  sleep "$wait"
  kill -0 "$pid" 2>/dev/null || fail "$folder: the game died while the music file was in use"
  local start end
  start=$(date +%s.%N)
  if [ "$how" = escape ]; then
    xdotool mousemove 600 250
    press Escape
  else
    kill -TERM "$pid"
  fi
  x_wait $((5 * slow)) bash -c "! kill -0 $pid" || fail "$folder: the game did not end after $how"
  end=$(date +%s.%N)
  wait "$pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "$folder: the game ended with status $status after $how"
  local took
  took=$(python3 -c "print(f'{$end - $start:.2f}')")
  python3 -c "import sys; sys.exit(0 if $took <= 3 * $slow else 1)" ||
    fail "$folder: the game took $took s to end after $how"
  echo "ok: $folder, $how after ${wait} s: gone $took s later"
}

quits ogg escape 0.2
quits flac escape 3
quits flac term 3
quits wav escape 2
