"""Reading what zensora-sim leaves behind: the JSON-lines trace and the PNG screenshots.

Used by the end-to-end scripts (tests/e2e/sim_*.sh); standard library only.
"""
import json
import struct
import sys
import wave
import zlib


class CheckFailed(Exception):
    pass


def tone(path, ms):
    """Writes a square-wave WAV of `ms` milliseconds (8 kHz, 8-bit mono): music that plays."""
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(8000)
        w.writeframes(bytes(128 + (20 if (i // 10) % 2 else -20) for i in range(8 * ms)))


def check(condition, message):
    if not condition:
        raise CheckFailed(message)


def read_trace(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def screens(trace):
    """The trace as short words: screen names, 'restored' and 'exit', with their times."""
    out = []
    for e in trace:
        if e["ev"] == "screen":
            out.append((e["t"], e["name"]))
        elif e["ev"] in ("restored", "exit"):
            out.append((e["t"], e["ev"]))
    return out


def first(trace, ev, name=None, after=-1):
    """The first event `ev` (screen `name`) later than time `after`, or None."""
    for e in trace:
        if e["ev"] == ev and e["t"] > after and (name is None or e.get("name") == name):
            return e
    return None


class Picture:
    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self._rows = rows  # bytes per row, RGB

    def rgb(self, x, y):
        row = self._rows[y]
        return (row[3 * x], row[3 * x + 1], row[3 * x + 2])

    def count(self, rect, predicate):
        """Pixels in rect = (left, top, right, bottom), right and bottom outside, that match."""
        left, top, right, bottom = rect
        n = 0
        for y in range(top, bottom):
            row = self._rows[y]
            for x in range(left, right):
                if predicate((row[3 * x], row[3 * x + 1], row[3 * x + 2])):
                    n += 1
        return n

    def region(self, rect):
        left, top, right, bottom = rect
        return [bytes(self._rows[y][3 * left:3 * right]) for y in range(top, bottom)]


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """Decodes an 8-bit RGB or RGBA PNG (alpha dropped)."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG")
    pos = 8
    idat = b""
    width = height = 0
    channels = 3
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            check(depth == 8 and colour in (2, 6) and interlace == 0,
                  f"{path}: unsupported PNG (depth {depth}, colour type {colour})")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    prev = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        cur = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                cur[i] = (cur[i] + cur[i - channels]) & 0xFF
        elif kind == 2:
            cur = bytearray((c + p) & 0xFF for c, p in zip(cur, prev))
        elif kind == 3:
            for i in range(stride):
                left = cur[i - channels] if i >= channels else 0
                cur[i] = (cur[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = cur[i - channels] if i >= channels else 0
                upleft = prev[i - channels] if i >= channels else 0
                cur[i] = (cur[i] + _paeth(left, prev[i], upleft)) & 0xFF
        rows.append(cur)
        prev = cur
    if channels == 4:
        rows = [bytearray(b for i, b in enumerate(r) if i % 4 != 3) for r in rows]
    return Picture(width, height, rows)


def run(main):
    """Runs a check function; a failed check prints its message and exits 1."""
    try:
        main()
    except CheckFailed as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)


# Runs made by run_sim in tools/sim/e2e_lib.sh, found by name in $WORK.

def work(*parts):
    import os
    return os.path.join(os.environ["WORK"], *parts)


def status(name):
    with open(work(name + ".rc")) as f:
        return int(f.read())


def trace_of(name):
    return read_trace(work(name + ".jsonl"))


def shot(name, picture):
    return read_png(work(name, picture + ".png"))


def expect_run(name, rc, steps):
    """The run ended with status rc and traced exactly `steps`: (time, word) pairs as
    screens() gives them, time None where it does not matter."""
    got_rc = status(name)
    with open(work(name + ".err")) as f:
        err = f.read()
    check(got_rc == rc, f"{name}: exit status {got_rc}, expected {rc}; stderr: {err}")
    got = screens(trace_of(name))
    check(len(got) == len(steps) and all(
        word == want_word and (want_t is None or t == want_t)
        for (t, word), (want_t, want_word) in zip(got, steps)),
        f"{name}: trace {got}, expected {steps}")


def highlight_red_after(passes):
    """Red component of the highlight colour after that many passes from the start."""
    red, step = 0, -5
    for _ in range(passes):
        if red in (0, 255):
            step = -step
        red += step
    return red


# Screen rows of the menu's and the settings screen's text lines (x from 30 to 450).
def line_band(screen_y):
    return (30, screen_y - 4, 450, screen_y + 34)


FIRST_LINE = line_band(234)
SECOND_LINE = line_band(284)
THIRD_LINE = line_band(334)
FOURTH_LINE = line_band(384)

# Script lines that shoot the main menu with the first and then the second entry
# highlighted, in virtual time 0 to 130; text_drawn() compares the two.
GATE_SCRIPT = """0 mouse 600 250
105 shot gate1
110 mouse 600 300
125 shot gate2
"""


def text_drawn(name):
    """Whether text shows at all: the first entry differs when the highlight leaves it."""
    return shot(name, "gate1").region(FIRST_LINE) != shot(name, "gate2").region(FIRST_LINE)


def is_highlight(p):
    return p[1] == 254 and p[2] == 0
