#!/usr/bin/env bash
# Background music and sound effects through zensora-sim with a prepared settings file:
# the random first track and the listing order after it, track changes after each track's
# length on the virtual clock, files that are not music passed over, the stop at the end,
# the entries that mean no music, upkeep in the help and settings screens and while the
# display is lost but not while a message is shown, and the shot effect.
source "$2/tools/sim/e2e_lib.sh" "$1" "$2"

# WAV files of exact lengths (8 kHz, so every length in ms is a whole number of frames),
# a text file, a hidden file and a subfolder, in a folder whose name has a blank.
music="$WORK/Meine Musik"
single="$WORK/Ein Lied"
mkdir -p "$music/Unterordner" "$single"
python3 - "$music" "$single" <<'EOF'
import os, sys

from simcheck import tone

music, single = sys.argv[1:]
tone(os.path.join(music, "Erstes Lied.wav"), 505)
tone(os.path.join(music, "zweites.wav"), 800)
tone(os.path.join(music, "Über & drüben.wav"), 1234)
tone(os.path.join(music, ".versteckt.wav"), 300)
tone(os.path.join(music, "Unterordner", "tief.wav"), 300)
with open(os.path.join(music, "liesmich.txt"), "w") as f:
    f.write("kein Lied\n")
tone(os.path.join(single, "einzig.wav"), 1000)
EOF

# config NAME [LINE...]: a settings folder for XDG_CONFIG_HOME whose settings.ini holds the
# lines (no lines: no settings file at all); prints its path.
config() {
  local dir="$WORK/config-$1"
  shift
  mkdir -p "$dir"
  if [ $# -gt 0 ]; then
    mkdir -p "$dir/VOK2003"
    printf '%s\n' "$@" >"$dir/VOK2003/settings.ini"
  fi
  echo "$dir"
}

music_config="$(config music '[Settings]' "MusicPath=$music")"

# Menu only: the order for several seeds, and the timing at another frame length.
seeds="0 1 2 3 4 5 6 7"
for seed in $seeds; do
  XDG_CONFIG_HOME="$music_config" run_sim "seed$seed" --seed "$seed" <<<'6000 tap esc'
done
XDG_CONFIG_HOME="$music_config" run_sim frame25 --seed 3 --frame-ms 25 <<<'6000 tap esc'

# Without XDG_CONFIG_HOME the entry is read from ~/.config.
mkdir -p "$WORK/home/.config"
cp -r "$music_config/VOK2003" "$WORK/home/.config/"
(unset XDG_CONFIG_HOME && HOME="$WORK/home" run_sim home --seed 1 <<<'3000 tap esc')

# Entries that mean no music, and folders that cannot be found. A relative folder is
# never looked up in the working folder, even where one of that name exists there.
cp -r "$music" "$WORK/Musik"
XDG_CONFIG_HOME="$(config nofile)" run_sim nofile <<<'3000 tap esc'
XDG_CONFIG_HOME="$(config nokey '[Settings]' 'Other=1')" run_sim nokey <<<'3000 tap esc'
XDG_CONFIG_HOME="$(config empty '[Settings]' 'MusicPath=')" run_sim empty <<<'3000 tap esc'
XDG_CONFIG_HOME="$(config none '[Settings]' 'MusicPath=none')" run_sim none <<<'3000 tap esc'
XDG_CONFIG_HOME="$(config None '[Settings]' 'MusicPath=None')" run_sim None <<<'3000 tap esc'
XDG_CONFIG_HOME="$(config windows '[Settings]' 'MusicPath=C:\\Musik')" run_sim windows <<<'3000 tap esc'
XDG_CONFIG_HOME="$(config gone '[Settings]' "MusicPath=$WORK/weg")" run_sim gone <<<'3000 tap esc'
(cd "$WORK" && XDG_CONFIG_HOME="$(config relative '[Settings]' 'MusicPath=Musik')" \
  run_sim relative <<<'3000 tap esc')

# A game: the one 1 s track ends while the first year's message is shown (from 360 ms);
# the next check runs only once Return has acknowledged it, in the first frame of play.
XDG_CONFIG_HOME="$(config single '[Settings]' "MusicPath=$single")" run_sim message <<'EOF'
0 mouse 600 250
100 tap return
3000 down return
3100 up return
3500 down esc
3600 up esc
4000 tap esc
EOF

# The help and settings screens keep the music going (not while a key release is awaited).
XDG_CONFIG_HOME="$(config single '[Settings]' "MusicPath=$single")" run_sim screens <<'EOF'
0 mouse 600 350
100 tap return
3000 down esc
3100 up esc
3300 mouse 600 300
3400 tap return
6000 down esc
6100 up esc
6500 tap esc
EOF

# While the display is lost the waiting loop keeps the music going.
XDG_CONFIG_HOME="$(config single '[Settings]' "MusicPath=$single")" run_sim lost <<'EOF'
500 lose-display
3000 restore-display
3500 tap esc
EOF

# A game with the fire button held for a second, music going on through it.
XDG_CONFIG_HOME="$music_config" run_sim fire --seed 2 --trace-frames <<'EOF'
0 mouse 600 250
100 tap return
1000 down return
1100 up return
1200 mouse 320 300
1500 down lbutton
2500 up lbutton
4000 down esc
4100 up esc
4500 tap esc
EOF

MUSIC="$music" SINGLE="$single" SEEDS="$seeds" python3 - <<'EOF'
import os
from simcheck import *

MUSIC = os.environ["MUSIC"]
SINGLE = os.environ["SINGLE"]
LENGTH_MS = {"Erstes Lied.wav": 505, "zweites.wav": 800, "Über & drüben.wav": 1234,
             "einzig.wav": 1000}


def listing(folder):
    """The folder's files as the game lists them: the directory's own order, unsorted."""
    return [e.name for e in os.scandir(folder) if not e.name.startswith(".") and e.is_file()]


def first_draw(seed):
    """The first number the game's generator (SplitMix64) gives after seeding."""
    mask = (1 << 64) - 1
    z = (seed + 0x9E3779B97F4A7C15) & mask
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & mask
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & mask
    z ^= z >> 31
    return (z >> 11) * 2.0 ** -53


def ended_normally(name):
    trace = trace_of(name)
    with open(work(name + ".err")) as f:
        err = f.read()
    check(status(name) == 0 and trace and trace[-1]["ev"] == "exit",
          f"{name}: status {status(name)}, last event {trace[-1] if trace else None}, "
          f"stderr: {err}")
    return trace


def tracks(trace, folder):
    """(time, file name) of every music event; each must lie in `folder`."""
    out = []
    for e in trace:
        if e["ev"] == "music":
            head, _, tail = e["path"].rpartition("/")
            check(head == folder, f"music from outside {folder}: {e['path']}")
            out.append((e["t"], tail))
    return out


def ends_with_stop(name, trace):
    stops = [e for e in trace if e["ev"] == "music-stop"]
    check(len(stops) == 1 and trace[-2]["ev"] == "music-stop"
          and trace[-2]["t"] == trace[-1]["t"],
          f"{name}: expected one music-stop right before exit, got {trace[-3:]}")


def check_timing(name, played, frame_ms, unchecked=()):
    """A track is followed once its length has passed, at the first check from then on
    (one per picture); a file that is not music at the very next check. Upkeep does not
    run in the `unchecked` stretches, so there only "not early" holds."""
    for (t0, track), (t1, _) in zip(played, played[1:]):
        length = LENGTH_MS.get(track, 0)
        latest = t0 + length + frame_ms - 1 if length else t0 + frame_ms
        paused = any(a <= t0 + length + frame_ms and t1 >= b for a, b in unchecked)
        check(t1 >= t0 + length and (t1 <= latest or paused),
              f"{name}: {track} from {t0} ms (length {length} ms) followed at {t1} ms")


def check_order(name, played, names, seed):
    first = int(len(names) * first_draw(seed))
    expected = [names[(first + i) % len(names)] for i in range(len(played))]
    check([track for _, track in played] == expected,
          f"{name}: tracks {[track for _, track in played]}, expected {expected} "
          f"(listing {names}, first draw {first})")
    return names[first]


def main():
    names = listing(MUSIC)
    check(sorted(names) == sorted(["Erstes Lied.wav", "zweites.wav", "Über & drüben.wav",
                                   "liesmich.txt"]), f"fixture listing {names}")
    firsts = set()
    for seed in map(int, os.environ["SEEDS"].split()):
        name = f"seed{seed}"
        trace = ended_normally(name)
        played = tracks(trace, MUSIC)
        menu = first(trace, "screen", "menu")["t"]
        check(played and played[0][0] == menu, f"{name}: first track at {played[:1]}, "
              f"expected when the menu starts ({menu} ms)")
        check(len(played) > 2 * len(names), f"{name}: the listing did not start again twice")
        firsts.add(check_order(name, played, names, seed))
        check_timing(name, played, 10)
        ends_with_stop(name, trace)
    check(len(firsts) >= 3, f"the seeds tried drew only {firsts} as first tracks")

    trace = ended_normally("frame25")
    played = tracks(trace, MUSIC)
    check_order("frame25", played, names, 3)
    check_timing("frame25", played, 25)

    trace = ended_normally("home")
    check_order("home", tracks(trace, MUSIC), names, 1)
    ends_with_stop("home", trace)

    # "none", empty and absent: silent and nothing to stop; folder paths that cannot be
    # listed: music is on, nothing plays, and the end stops it.
    for name, music_on in [("nofile", False), ("nokey", False), ("empty", False),
                           ("none", False), ("None", True), ("windows", True),
                           ("gone", True), ("relative", True)]:
        trace = ended_normally(name)
        played = [e for e in trace if e["ev"] == "music"]
        stops = [e for e in trace if e["ev"] == "music-stop"]
        check(not played, f"{name}: music played: {played[:3]}")
        check(len(stops) == (1 if music_on else 0), f"{name}: {len(stops)} music-stop events")

    trace = ended_normally("message")
    played = tracks(trace, SINGLE)
    message = first(trace, "message")["t"]
    play = first(trace, "screen", "play", after=message)["t"]
    check(message < played[0][0] + 1000 < 3000 <= play,
          f"message: the fixture misses its aim (track from {played[0][0]}, message at "
          f"{message}, play at {play})")
    check(len(played) >= 2 and played[1][0] == play,
          f"message: after the message left at {play} ms the next track came at "
          f"{played[1:2]}")
    check_timing("message", played, 10, unchecked=[(message, play)])
    ends_with_stop("message", trace)

    trace = ended_normally("screens")
    played = tracks(trace, SINGLE)
    check_timing("screens", played, 10, unchecked=[(3000, 3100), (6000, 6100)])
    for screen, start, end in [("help", 100, 3000), ("settings", 3400, 6000)]:
        check(first(trace, "screen", screen, after=start - 1)["t"] == start,
              f"screens: {screen} did not open at {start} ms")
        check(len([t for t, _ in played if start < t < end]) >= 2,
              f"screens: tracks at {[t for t, _ in played]}, expected two in {screen}")

    trace = ended_normally("lost")
    played = tracks(trace, SINGLE)
    check_timing("lost", played, 10)
    check(len([t for t, _ in played if 500 < t < 3000]) == 2,
          f"lost: tracks at {[t for t, _ in played]}, expected two while the display was lost")

    trace = ended_normally("fire")
    played = tracks(trace, MUSIC)
    check_order("fire", played, names, 2)
    loading = first(trace, "screen", "loading", after=0)["t"]
    play = first(trace, "screen", "play")["t"]
    check_timing("fire", played, 10, unchecked=[(loading, play)])
    check(any(play < t < 4000 for t, _ in played), "fire: no track change during play")
    interval = first(trace, "game-start")["shotInterval"]
    shots = [e["t"] for e in trace if e["ev"] == "effect" and e["n"] == 3]
    check(shots and all(1500 <= t <= 2500 for t in shots),
          f"fire: shot effects outside the second the button was held: {shots}")
    gaps = [b - a for a, b in zip(shots, shots[1:])]
    check(len(shots) >= 1000 // (interval + 10) and all(interval < g <= interval + 10 for g in gaps),
          f"fire: {len(shots)} shots with gaps {gaps} (interval {interval} ms)")
    others = {e["n"] for e in trace if e["ev"] == "effect"} - {3}
    check(others <= {1, 2, 4, 5}, f"fire: effect numbers {others}")
    # Each shot took one pencil.
    frames = [e for e in trace if e["ev"] == "frame"]
    before = [f["pencilsLeft"] for f in frames if f["t"] <= shots[0]][-1]
    after = [f["pencilsLeft"] for f in frames if f["t"] > shots[-1]][0]
    check(before - after == len(shots),
          f"fire: {len(shots)} shots took {before - after} pencils")
    ends_with_stop("fire", trace)


run(main)
EOF
echo "sim music: all checks passed"
