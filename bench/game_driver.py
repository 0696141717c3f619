# Drives the real game in an X session for the measuring scripts: starts it recording and
# tracing, waits for its trace, moves the pointer and the left button through XTest (cheap
# enough to move the pointer once per 60 Hz frame), and reads recordings line by line.
# The game is full screen at 1280x1024: the picture at 2x below 32 rows of bars.
import ctypes
import os
import subprocess
import time

SCREEN_W, SCREEN_H = 1280, 1024
FRAME_S = 1 / 60

_x11 = ctypes.CDLL("libX11.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_xtst = ctypes.CDLL("libXtst.so.6")
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                       ctypes.c_ulong]
_display = None


def _dpy():
    global _display
    if _display is None:
        _display = _x11.XOpenDisplay(None)
        if not _display:
            raise SystemExit("game_driver: no X display")
    return _display


def screen_point(x, y):
    """The screen pixel where the picture's point X, Y is shown."""
    return 2 * x, 32 + 2 * y


def move(x, y):
    """The pointer to the picture's point X, Y."""
    sx, sy = screen_point(x, y)
    _xtst.XTestFakeMotionEvent(_dpy(), -1, sx, sy, 0)
    _x11.XFlush(_dpy())


def button(down):
    _xtst.XTestFakeButtonEvent(_dpy(), 1, 1 if down else 0, 0)
    _x11.XFlush(_dpy())


def click(hold_s=0.15):
    button(True)
    time.sleep(hold_s)
    button(False)


def key(name):
    subprocess.run(["xdotool", "keydown", name], check=False)
    time.sleep(0.15)
    subprocess.run(["xdotool", "keyup", name], check=False)


class Game:
    """The real game recording into STEM.rec and tracing into STEM.jsonl."""

    def __init__(self, game, stem, frames=False):
        self.rec, self.trace = stem + ".rec", stem + ".jsonl"
        args = [game, "--fullscreen", "--record", self.rec, "--trace", self.trace]
        if frames:
            args.append("--trace-frames")
        self.log = open(stem + ".log", "w")
        # The clock the game's line times count from is taken just after this.
        self.launched = time.monotonic()
        self.process = subprocess.Popen(args, stdout=self.log, stderr=self.log)

    def since_launch_ms(self, moment=None):
        return 1000 * ((time.monotonic() if moment is None else moment) - self.launched)

    def wait_trace(self, text, timeout_s=20):
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise SystemExit(f"game_driver: the game ended waiting for {text}")
            if os.path.exists(self.trace) and text in open(self.trace).read():
                return
            time.sleep(0.05)
        raise SystemExit(f"game_driver: no {text} in the trace within {timeout_s} s")

    def start_year(self):
        """"Spiel starten" by the pointer and a click: the year's message is open."""
        self.wait_trace('"name":"menu"')
        move(600, 250)
        time.sleep(0.5)
        click()
        self.wait_trace('"ev":"message"')

    def close_message(self):
        """The message waits to see the button down; play starts."""
        time.sleep(0.3)
        click(0.2)
        self.wait_trace('"name":"play"')

    def quit(self):
        """Escape ends the game, Escape in the menu the program."""
        key("Escape")
        try:
            self.wait_trace('"ev":"game-end"', 10)
            time.sleep(0.5)
            key("Escape")
            self.process.wait(timeout=20)
        except (SystemExit, subprocess.TimeoutExpired):
            self.process.terminate()
            self.process.wait(timeout=20)


def sweep(seconds, points, fire=False):
    """Moves the pointer once per frame along POINTS (a list of (x, y)), round and round,
    for SECONDS; with FIRE the left button is held meanwhile."""
    if fire:
        button(True)
    start = time.monotonic()
    frame = 0
    while time.monotonic() - start < seconds:
        move(*points[frame % len(points)])
        frame += 1
        time.sleep(max(0.0, start + frame * FRAME_S - time.monotonic()))
    if fire:
        button(False)


def recording_lines(path):
    """(time, bytes) of each complete line, and the format's version."""
    with open(path, "rb") as f:
        data = f.read()
    lines = data.split(b"\n")[:-1]
    version = int(lines[0].split()[2]) if lines else 0
    return [(int(line.split(b" ", 1)[0]), len(line) + 1) for line in lines], version
