#!/usr/bin/env bash
# From exec to the first main-menu picture on the screen, under Xvfb with openbox, against a
# yardstick measured the same way in the same run: zensora-startup-yardstick
# (bench/startup_yardstick.cpp), a minimal SDL program that opens a window as the game does
# by default and presents one picture (the simulator's menu) once.
# How: the root window is cleared to black, the program started, and a few pixels of the
# screen read with Xlib every millisecond until they show that program's finished picture.
# The pixels lie in the picture's upper part, which is black on the loading screen; what
# each program shows there once it is up is read first, in one calibrating start of each.
# Next to it, in the same run: exec to the program's window existing at all.
# The programs take turns run by run (game, the base's game when given, yardstick), so that
# they share the machine's load; the ratio is of the medians.
# Usage: bench/startup_time.sh BUILD_DIR [RUNS [WIDTHxHEIGHT [BASE_BUILD_DIR]]]
# BUILD_DIR needs zensora, zensora-sim and, built with the benchmarks, the yardstick.
# A measuring tool, not a test: it prints figures and judges nothing.
set -uo pipefail

build="$(cd "$1" && pwd)"
runs="${2:-11}"
size="${3:-1920x1080}"
base="${4:+$(cd "$4" && pwd)}"
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(dirname "$here")"
source "$source_dir/tests/support/x_session.bash"

yardstick="$build/zensora-startup-yardstick"
[ -x "$build/zensora" ] && [ -x "$build/zensora-sim" ] || fail "build zensora and zensora-sim first"
[ -x "$yardstick" ] || fail "build the benchmarks first (zensora-startup-yardstick)"
[ -z "$base" ] || [ -x "$base/zensora" ] || fail "$base has no zensora"

# The menu as the simulator draws it (its first pass presents at 40 ms): the yardstick's
# picture.
printf '45 shot menu\n50 quit\n' >"$work/menu.txt"
"$build/zensora-sim" --script "$work/menu.txt" --screenshots "$work" --trace "$work/menu.jsonl" ||
    fail "the simulator did not draw the menu"

echo "# load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores, $size"
start_x_session "$size"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export XDG_RUNTIME_DIR="$work"

PYTHONPATH="$source_dir/tools/sim" python3 - "$build/zensora" "$yardstick" "$work" "$runs" \
    "$size" ${base:+"$base/zensora"} <<'PY'
import array
import ctypes
import statistics
import subprocess
import sys
import time

import simcheck

game, yardstick, work, runs, size = sys.argv[1:6]
base_game = sys.argv[6] if len(sys.argv) > 6 else None
runs = int(runs)
width, height = map(int, size.split("x"))
PLAY_W, PLAY_H = 640, 480
LIMIT_S = 10          # a program that shows nothing for this long has failed
SETTLE_S = 1.0        # after its first picture, a program shows its finished one by then
WATCHED = 8           # pixels compared at each look

menu = simcheck.read_png(f"{work}/menu.png")
picture_file = f"{work}/menu.rgb"
array.array("I", [r << 16 | g << 8 | b for y in range(PLAY_H) for x in range(PLAY_W)
                  for r, g, b in [menu.rgb(x, y)]]).tofile(open(picture_file, "wb"))

# A grid over the middle of the screen's upper part: inside the picture at every placement
# (whole scale or filled, bars or none), above the loading screen's text and away from
# the pointer, which starts in the middle of the screen.
grid = [(width * i // 20, height * j // 40) for j in range(4, 15) for i in range(6, 15)]

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.c_void_p]
x11.XSetWindowBackground.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
x11.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XFree.argtypes = [ctypes.c_void_p]
ALL_PLANES, Z_PIXMAP = 0xFFFFFFFF, 2

display = x11.XOpenDisplay(None)
root = x11.XDefaultRootWindow(display)


def pixel(x, y):
    image = x11.XGetImage(display, root, x, y, 1, 1, ALL_PLANES, Z_PIXMAP)
    value = x11.XGetPixel(image, 0, 0)
    x11.XDestroyImage(image)
    return value & 0xFFFFFF


def top_windows():
    root_out, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    x11.XQueryTree(display, root, ctypes.byref(root_out), ctypes.byref(parent),
                   ctypes.byref(children), ctypes.byref(count))
    n = count.value
    if n:
        x11.XFree(children)
    return n


def clear_screen():
    x11.XSetWindowBackground(display, root, 0)
    x11.XClearWindow(display, root)
    x11.XSync(display, 0)


def start(command):
    return subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(process):
    process.terminate()
    process.wait(timeout=LIMIT_S)
    time.sleep(0.3)


def calibrate(command):
    """The watched pixels and their values once the program is up."""
    clear_screen()
    process = start(command)
    started = time.monotonic()
    while all(pixel(x, y) == 0 for x, y in grid):
        if time.monotonic() - started > LIMIT_S:
            process.kill()
            sys.exit(f"startup_time: {command[0]} showed nothing within {LIMIT_S} s")
        time.sleep(0.005)
    time.sleep(SETTLE_S)
    shown = [(x, y, pixel(x, y)) for x, y in grid]
    time.sleep(0.2)
    if any(pixel(x, y) != value for x, y, value in shown):
        sys.exit(f"startup_time: what {command[0]} shows keeps changing where it is watched")
    stop(process)
    lit = [p for p in shown if p[2] != 0]
    if len(lit) < 3:
        sys.exit(f"startup_time: {command[0]} shows too few non-black pixels to watch")
    return lit[::max(1, len(lit) // WATCHED)][:WATCHED]


def measure(command, watched):
    """Milliseconds from exec to the window existing and to the picture shown."""
    clear_screen()
    if all(pixel(x, y) == value for x, y, value in watched):
        sys.exit("startup_time: the screen shows the picture before the program started")
    windows_before = top_windows()
    started = time.monotonic()
    process = start(command)
    window_at = None
    while time.monotonic() - started < LIMIT_S:
        if window_at is None and top_windows() != windows_before:
            window_at = time.monotonic()
        if all(pixel(x, y) == value for x, y, value in watched):
            break
        time.sleep(0.001)
    else:
        process.kill()
        sys.exit(f"startup_time: {command[0]} did not show its picture within {LIMIT_S} s")
    shown_at = time.monotonic()
    stop(process)
    return 1000 * ((window_at or shown_at) - started), 1000 * (shown_at - started)


programs = [("game", [game])]
if base_game:
    programs.append(("base", [base_game]))
programs.append(("yardstick", [yardstick, picture_file]))
watched = {name: calibrate(command) for name, command in programs}
times = {name: [] for name, _ in programs}
for run in range(runs):
    for name, command in programs:
        times[name].append(measure(command, watched[name]))

print(f"{'run':<7}" + "".join(f"{name + ' window':>18} {name + ' picture':>18}" for name, _ in programs))
for n in range(runs):
    print(f"{n + 1:<7d}" + "".join(f"{times[name][n][0]:18.1f} {times[name][n][1]:18.1f}"
                                   for name, _ in programs))
medians = {name: (statistics.median(w for w, _ in times[name]),
                  statistics.median(p for _, p in times[name])) for name, _ in programs}
print(f"{'median':<7}" + "".join(f"{medians[name][0]:18.1f} {medians[name][1]:18.1f}"
                          for name, _ in programs))
for name, _ in programs[:-1]:
    print(f"{name} / yardstick, first picture: {medians[name][1] / medians['yardstick'][1]:.2f}x")
PY
status=$?
echo "# load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
