#!/usr/bin/env bash
# Music folders a hostile user might choose, through zensora-sim: a WAV whose header
# declares 0 channels, one whose data comes before its format, 200 KB of bare MP3 frame
# headers alone (decoded once, the folder then listed only every few seconds), ten
# thousand text files and one song (reached within seconds), an MP3 and an Ogg file with
# zeros appended (the game moves on when the sound ends, and nothing blocks).
source "$2/tools/sim/e2e_lib.sh" "$1" "$2"
command -v sox >/dev/null || { echo "FAILED: sox is needed to make the Ogg fixture" >&2; exit 1; }

for folder in zero-channels data-first bare many half-mp3 half-ogg; do
  mkdir -p "$WORK/$folder"
done
sox -q -n -r 44100 -c 2 -t ogg "$WORK/half-ogg/a.ogg" synth 1 sine 440
truncate -s +64M "$WORK/half-ogg/a.ogg"
python3 - "$WORK" <<'PYEOF'
import os, struct, sys

work = sys.argv[1]

def wav(path, fmt, data_first=False):
    fmt_chunk = b"fmt " + struct.pack("<IHHIIHH", 16, *fmt)
    data_chunk = b"data" + struct.pack("<I", 1000) + bytes(1000)
    body = data_chunk + fmt_chunk if data_first else fmt_chunk + data_chunk
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + len(body)) + b"WAVE" + body)

from simcheck import tone

# format, channels, rate, byte rate, block size, bits
wav(f"{work}/zero-channels/a.wav", (1, 0, 44100, 0, 0, 16))
wav(f"{work}/data-first/a.wav", (1, 1, 8000, 8000, 1, 8), data_first=True)
with open(f"{work}/bare/a.mp3", "wb") as f:
    f.write(bytes([0xFF, 0xFB, 0x90, 0x64]) * (200 * 1024 // 4))
for i in range(10000):
    with open(f"{work}/many/notiz{i:05}.txt", "w") as f:
        f.write(f"Notiz {i}\n")
tone(f"{work}/many/lied.wav", 20000)
# One second of silent MPEG-1 layer III frames, then 64 MB of zeros.
frame = bytes([0xFF, 0xFB, 0x90, 0x64]) + bytes(413)
with open(f"{work}/half-mp3/a.mp3", "wb") as f:
    f.write(frame * 39)
    f.truncate(39 * len(frame) + (64 << 20))
tone(f"{work}/half-mp3/b.wav", 500)
tone(f"{work}/half-ogg/b.wav", 500)
PYEOF

config() {
  local dir="$WORK/config-$1"
  mkdir -p "$dir/VOK2003"
  printf '[Settings]\nMusicPath=%s\n' "$WORK/$1" >"$dir/VOK2003/settings.ini"
  echo "$dir"
}

for folder in zero-channels data-first bare many half-mp3 half-ogg; do
  start=$(date +%s.%N)
  XDG_CONFIG_HOME="$(config "$folder")" run_sim "$folder" --seed 1 <<<'10000 tap esc'
  end=$(date +%s.%N)
  echo "$folder: $(python3 -c "print(f'{$end - $start:.2f}')") s of wall time"
done

WORK="$WORK" python3 - <<'PYEOF'
import os
from simcheck import *

WORK = os.environ["WORK"]


def played(name):
    trace = trace_of(name)
    check(status(name) == 0 and trace and trace[-1]["ev"] == "exit",
          f"{name}: status {status(name)}, last event {trace[-1] if trace else None}")
    return [(e["t"], os.path.basename(e["path"])) for e in trace if e["ev"] == "music"]


def main():
    for name in ["zero-channels", "data-first", "bare"]:
        tracks = played(name)
        times = [t for t, _ in tracks]
        # Tried at the start and at the first check, then once per listing every 3 s.
        check(2 <= len(tracks) <= 2 + 10000 // 3000 + 1,
              f"{name}: tried {len(tracks)} times at {times[:10]}")
        gaps = [b - a for a, b in zip(times[1:], times[2:])]
        check(all(g >= 3000 for g in gaps), f"{name}: tried again after {gaps} ms")

    tracks = played("many")
    song = [t for t, track in tracks if track == "lied.wav"]
    check(song and song[0] <= 5000, f"many: the song came at {song[:1]} ms")

    for name in ["half-mp3", "half-ogg"]:
        tracks = played(name)
        check([track for _, track in tracks][:3] in (["a.mp3", "b.wav", "a.mp3"],
                                                     ["b.wav", "a.mp3", "b.wav"],
                                                     ["a.ogg", "b.wav", "a.ogg"],
                                                     ["b.wav", "a.ogg", "b.wav"]),
              f"{name}: tracks {tracks[:5]}")
        followed = [(a, b) for (a, track), (b, _) in zip(tracks, tracks[1:]) if track == "a.mp3"]
        check(name != "half-mp3" or (followed and all(b - a <= 1200 for a, b in followed)),
              f"{name}: the MP3 was followed at {followed[:5]}")

run(main)
PYEOF
echo "sim music files: all checks passed"
