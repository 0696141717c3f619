#!/usr/bin/env bash
# The peak memory (maximum resident set, /usr/bin/time -v) of zensora-sim --replay of a
# 64 MiB recording and of zensora-sim --script of a 60 MiB script, for each build given.
# The recording is the build's own: the real game under Xvfb (1280x1024, full screen)
# starts a year, leaves its message open for 2 s, plays 2 s firing and quits; then the
# message's loop (its four keys read again and again) is made longer in the recording's
# own form until the file is 64 MiB: in version 1 the loop's four lines repeated, in
# version 2 its run continued by `more 4` lines. Each figure has the run's exit status
# next to it: only 0 is a replay played to its end. The script moves the pointer in the
# menu five times a millisecond and quits at its end.
# Usage: bench/replay_memory.sh BUILD_DIR [BASE_BUILD_DIR]
# A measuring tool, not a test: it prints figures and judges nothing.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/game_builds.bash" "$@"
need_tools Xvfb openbox xdotool xprop python3 /usr/bin/time

recording_bytes=$((64 * 1024 * 1024))
script_bytes=$((60 * 1024 * 1024))
# The replay's clock moves a millisecond at each of the loop's idle waits: far beyond the
# default hour here.
max_ms=1000000000000

echo "# load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
start_x_session 1280x1024
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"

# The script: the same for every build.
python3 - "$work/big-script.txt" "$script_bytes" <<'PY'
import sys
path, limit = sys.argv[1], int(sys.argv[2])
MOVES_PER_MS = 5
with open(path, "w") as f:
    written, n = 0, 0
    while True:
        line = f"{n // MOVES_PER_MS} mouse {320 + n % 300} {100 + n % 280}\n"
        if written + len(line) + 32 > limit:
            break
        f.write(line)
        written += len(line)
        n += 1
    f.write(f"{n // MOVES_PER_MS + 100} quit\n")
PY

# peak NAME COMMAND...: runs the command under /usr/bin/time -v; prints its maximum
# resident set in MB and its exit status.
peak() {
  local name="$1"
  shift
  /usr/bin/time -v -o "$work/$name.time" "$@" >/dev/null 2>"$work/$name.err"
  local status=$?
  local kb
  kb=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/$name.time")
  awk -v kb="$kb" -v s="$status" 'BEGIN { printf "%10.1f %7d", kb / 1024, s }'
}

printf '%-20s %-10s %10s %10s %7s\n' build input file_MiB peak_MB status
status=0
for build in "${builds[@]}"; do
  name="$(basename "$build")"
  PYTHONPATH="$here${PYTHONPATH:+:$PYTHONPATH}" python3 - "$build/zensora" "$work/$name" \
      "$recording_bytes" <<'PY' || { status=1; continue; }
import sys
import time

import game_driver as g

game_path, stem, limit = sys.argv[1], sys.argv[2], int(sys.argv[3])
game = g.Game(game_path, stem)
game.start_year()
time.sleep(2)
game.close_message()
g.sweep(2, [(320 + i, 4) for i in range(300)], fire=True)
game.quit()
if game.process.returncode != 0:
    sys.exit(f"{stem}: the game ended with status {game.process.returncode}")

with open(game.rec, "rb") as f:
    lines = f.read().split(b"\n")[:-1]
version = int(lines[0].split()[2])
words = [line.split(b" ") for line in lines]
after_year = next(i for i, w in enumerate(words) if w[1] == b"time-of-day")


def is_key(i):
    return words[i][1] == b"key"


if version == 1:
    # The first place where four key reads repeat twice: the message's loop.
    at = next(i for i in range(after_year, len(lines) - 12)
              if all(is_key(j) for j in range(i, i + 4))
              and lines[i:i + 4] == lines[i + 4:i + 8] == lines[i + 8:i + 12])
    block = b"".join(line + b"\n" for line in lines[at:at + 4])
    at += 4
else:
    # The message's run of its four keys, continued.
    at = next(i for i in range(after_year, len(lines))
              if words[i][1:3] == [b"again", b"4"] and len(words[i]) == 4)
    block = words[at][0] + b" more 4\n"
    at += 1
head = b"".join(line + b"\n" for line in lines[:at])
tail = b"".join(line + b"\n" for line in lines[at:])
copies = (limit - len(head) - len(tail)) // len(block)
with open(stem + "-64m.rec", "wb") as f:
    f.write(head)
    f.write(block * copies)
    f.write(tail)
PY
  big="$work/$name-64m.rec"
  printf '%-20s %-10s %10.1f %s\n' "$name" replay "$(awk -v s="$(stat -c %s "$big")" 'BEGIN { print s / 1048576 }')" \
      "$(peak "$name-replay" "$build/zensora-sim" --replay "$big" --max-ms "$max_ms" --trace "$work/$name-replay.jsonl")"
  printf '%-20s %-10s %10.1f %s\n' "$name" script "$(awk -v s="$(stat -c %s "$work/big-script.txt")" 'BEGIN { print s / 1048576 }')" \
      "$(peak "$name-script" "$build/zensora-sim" --script "$work/big-script.txt" --max-ms "$max_ms" --trace "$work/$name-script.jsonl")"
  for run in replay script; do
    [ -s "$work/$name-$run.err" ] && echo "note: $name $run said: $(head -c 300 "$work/$name-$run.err")"
  done
done
echo "# load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
