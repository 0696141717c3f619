#!/usr/bin/env python3
"""How many passes a screen loop of the real game made between two moments: the surface
checks (`display` reads, one at the start of every pass of the menu, play and pause
loops) in the game's session recording, runs (`again`, `more`) unrolled.

Usage: count_passes.py RECORDING FROM_MS TO_MS
FROM_MS and TO_MS are milliseconds since the program started, the recording's own times.
The reads of a run line are spread evenly since the line before it.
"""
import sys

# Lines that hold no read.
NOT_READS = {"zensora-recording", "setting", "font", "sound-levels", "quit-check", "end"}


def display_read_times(lines):
    kinds = []
    period = 0
    last_time = 0.0
    for line in lines:
        fields = line.split()
        if len(fields) < 2:
            continue
        time, word = float(fields[0]), fields[1]
        if word in NOT_READS:
            last_time = time
            continue
        if word in ("again", "more"):
            if word == "again":
                period = int(fields[2])
                count = int(fields[3].lstrip("x"))
            else:
                count = int(fields[2])
            for i in range(count):
                kinds.append(kinds[-period])
                if kinds[-1] == "display":
                    yield last_time + (time - last_time) * (i + 1) / count
        else:
            kinds.append(word)
            if word == "display":
                yield time
        last_time = time


def main():
    path, start, end = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    with open(path, encoding="utf-8", errors="replace") as recording:
        print(sum(1 for t in display_read_times(recording) if start <= t < end))


if __name__ == "__main__":
    main()
