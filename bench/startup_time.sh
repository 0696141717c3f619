#!/usr/bin/env bash
# From exec to the first main-menu picture on the screen, under Xvfb with openbox: the root
# window is cleared to black, the game started, and a few pixels of the screen read with
# Xlib every millisecond until they show the title picture. The pixels are chosen from the
# simulator's picture of the menu, where the loading screen is black.
# Next to it, in the same run: exec to the game's window existing at all.
# Usage: bench/startup_time.sh BUILD_DIR [RUNS [WIDTHxHEIGHT]]
# A measuring tool, not a test: it prints figures and judges nothing.
set -uo pipefail

build="$(cd "$1" && pwd)"
runs="${2:-5}"
size="${3:-1920x1080}"
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(dirname "$here")"
source "$source_dir/tests/support/x_session.bash"

game="$build/zensora"
[ -x "$game" ] && [ -x "$build/zensora-sim" ] || fail "build zensora and zensora-sim first"

# The menu as the simulator draws it (its first pass presents at 40 ms).
printf '45 shot menu\n50 quit\n' >"$work/menu.txt"
"$build/zensora-sim" --script "$work/menu.txt" --screenshots "$work" --trace "$work/menu.jsonl" ||
    fail "the simulator did not draw the menu"

echo "# load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores, $size"
start_x_session "$size"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export XDG_RUNTIME_DIR="$work"

PYTHONPATH="$source_dir/tools/sim" python3 - "$game" "$work/menu.png" "$runs" "$size" <<'PY'
import ctypes
import statistics
import subprocess
import sys
import time

import simcheck

game, menu_png, runs, size = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
width, height = map(int, size.split("x"))
PLAY_W, PLAY_H = 640, 480
# The picture is shown in whole-pixel blocks at sizes like 1920x1080 and 1280x1024.
scale = min(width // PLAY_W, height // PLAY_H)
if scale < 1 or 100 * scale * PLAY_W < 85 * min(width, height * PLAY_W // PLAY_H):
    sys.exit("startup_time: pick a size at which the picture is shown at a whole scale")
left, top = (width - scale * PLAY_W) // 2, (height - scale * PLAY_H) // 2

menu = simcheck.read_png(menu_png)


# Rows above the loading screen's text (y 200) and away from the pointer's corner: at a
# whole scale every pixel shows exactly.
samples = [(x, y) for y in range(60, 190, 23) for x in range(100, 600, 71)
           if menu.rgb(x, y) != (0, 0, 0)][:8]
if len(samples) < 3:
    sys.exit("startup_time: the title picture has too few non-black pixels to watch")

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
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


def menu_shown():
    return all(pixel(left + scale * x, top + scale * y) == menu.rgb(x, y) for x, y in samples)


def top_windows():
    root_out, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    x11.XQueryTree(display, root, ctypes.byref(root_out), ctypes.byref(parent),
                   ctypes.byref(children), ctypes.byref(count))
    n = count.value
    if n:
        x11.XFree(children)
    return n


window_times, picture_times = [], []
for run in range(runs):
    x11.XSetWindowBackground(display, root, 0)
    x11.XClearWindow(display, root)
    x11.XSync(display, 0)
    if menu_shown():
        sys.exit("startup_time: the screen shows the menu before the game started")
    windows_before = top_windows()
    start = time.monotonic()
    process = subprocess.Popen([game], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window_at = None
    while time.monotonic() - start < 10:
        if window_at is None and top_windows() != windows_before:
            window_at = time.monotonic()
        if menu_shown():
            break
        time.sleep(0.001)
    else:
        process.kill()
        sys.exit("startup_time: the menu did not show within 10 s")
    shown_at = time.monotonic()
    window_times.append(1000 * ((window_at or shown_at) - start))
    picture_times.append(1000 * (shown_at - start))
    process.terminate()
    process.wait(timeout=10)
    time.sleep(0.3)

print("run  window_ms  menu_picture_ms")
for n, (w, p) in enumerate(zip(window_times, picture_times), 1):
    print(f"{n:3d} {w:10.1f} {p:16.1f}")
print(f"median {statistics.median(window_times):7.1f} {statistics.median(picture_times):16.1f}")
PY
status=$?
echo "# load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
