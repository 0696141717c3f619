"""Grabs what an X window shows the moment it first has a given size, for the X tests
that check what a switch of window mode shows first (`import` starts too slowly).

Usage: first_frame.py WINDOW WIDTH HEIGHT SECONDS OUT.ppm
Polls the window's size through libX11 and grabs its content at once when it is
WIDTH x HEIGHT; status 1 when that does not happen within SECONDS."""
import ctypes
import ctypes.util
import sys
import time

ZPIXMAP = 2
ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, up to the ones read here.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


def open_xlib():
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    u = ctypes.c_uint
    x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                               ctypes.POINTER(u), ctypes.POINTER(u), ctypes.POINTER(u),
                               ctypes.POINTER(u)]
    x.XGetImage.restype = ctypes.POINTER(XImage)
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, u, u,
                            ctypes.c_ulong, ctypes.c_int]
    # A window that changes size between the two requests makes GetImage fail: ignore it.
    handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
    x.XSetErrorHandler(handler)
    return x, handler


def size_of(x, display, window):
    root, px, py = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
    w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
    if not x.XGetGeometry(display, window, root, px, py, w, h, border, depth):
        return None
    return w.value, h.value


def main():
    window, width, height = int(sys.argv[1], 0), int(sys.argv[2]), int(sys.argv[3])
    deadline = time.monotonic() + float(sys.argv[4])
    x, _handler = open_xlib()
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    while time.monotonic() < deadline:
        if size_of(x, display, window) != (width, height):
            continue
        image = x.XGetImage(display, window, 0, 0, width, height, ALL_PLANES, ZPIXMAP)
        if not image or image.contents.bits_per_pixel != 32:
            continue
        stride = image.contents.bytes_per_line
        raw = ctypes.string_at(image.contents.data, stride * height)
        rgb = bytearray(width * height * 3)
        for y in range(height):
            row = raw[y * stride:y * stride + 4 * width]
            out = rgb[y * width * 3:(y + 1) * width * 3]
            out[0::3], out[1::3], out[2::3] = row[2::4], row[1::4], row[0::4]
            rgb[y * width * 3:(y + 1) * width * 3] = out
        with open(sys.argv[5], "wb") as f:
            f.write(b"P6 %d %d 255\n" % (width, height) + bytes(rgb))
        return
    sys.exit(1)


main()
