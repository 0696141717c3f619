"""Writers for 8-bit palettised BMP files (RLE8 or uncompressed) and PCM WAV files."""
import struct

import numpy as np

BI_RGB = 0
BI_RLE8 = 1


def _encode_row(row):
    """RLE8 codes for one row: encoded runs and absolute runs, no delta escapes."""
    out = bytearray()
    n = len(row)
    i = 0
    literal_start = None

    def flush_literal(end):
        start = literal_start
        while start < end:
            count = min(255, end - start)
            if count < 3:
                # Absolute mode needs at least 3 pixels; write short pieces as runs of one.
                for value in row[start:start + count]:
                    out.extend((1, value))
            else:
                out.extend((0, count))
                out.extend(row[start:start + count])
                if count % 2:
                    out.append(0)  # absolute runs end on a 16-bit boundary
            start += count

    while i < n:
        run = 1
        while i + run < n and run < 255 and row[i + run] == row[i]:
            run += 1
        if run >= 3:
            if literal_start is not None:
                flush_literal(i)
                literal_start = None
            out.extend((run, row[i]))
            i += run
        else:
            if literal_start is None:
                literal_start = i
            i += run
    if literal_start is not None:
        flush_literal(n)
    return out


def encode_rle8(indices):
    """The RLE8 stream of a top-down index array: rows bottom-up, one end-of-line
    after each row but the last, then end-of-bitmap."""
    height = indices.shape[0]
    out = bytearray()
    for y in range(height - 1, -1, -1):
        out += _encode_row(bytes(indices[y]))
        out += b"\x00\x00" if y > 0 else b"\x00\x01"
    return bytes(out)


def decode_rle8(data, width, height):
    """Reference decoder, used to check the encoder on every picture it writes."""
    pixels = np.zeros((height, width), np.uint8)
    x, y, i = 0, height - 1, 0
    while i < len(data):
        count, value = data[i], data[i + 1]
        i += 2
        if count:
            pixels[y, x:x + count] = value
            x += count
        elif value == 0:
            x, y = 0, y - 1
        elif value == 1:
            break
        elif value == 2:
            raise ValueError("delta escape")
        else:
            pixels[y, x:x + value] = np.frombuffer(data[i:i + value], np.uint8)
            x += value
            i += value + (value % 2)
    return pixels


def bmp_bytes(indices, palette, compress):
    """A BMP file with a 256-entry palette ((r, g, b) tuples) and top-down indices."""
    height, width = indices.shape
    if compress:
        pixel_data = encode_rle8(indices)
        assert np.array_equal(decode_rle8(pixel_data, width, height), indices)
    else:
        stride = (width + 3) & ~3
        rows = np.zeros((height, stride), np.uint8)
        rows[:, :width] = indices[::-1]
        pixel_data = rows.tobytes()
    colour_table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    assert len(palette) == 256
    offset = 14 + 40 + len(colour_table)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8,
                       BI_RLE8 if compress else BI_RGB, len(pixel_data), 2835, 2835, 256, 0)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixel_data), 0, 0, offset)
    return header + info + colour_table + pixel_data


def wav_bytes(samples):
    """A WAV file: PCM, mono, 8-bit unsigned, 22050 samples per second."""
    data = bytes(samples)
    pad = b"\x00" if len(data) % 2 else b""
    fmt = struct.pack("<4sIHHIIHH", b"fmt ", 16, 1, 1, 22050, 22050, 1, 8)
    body = b"WAVE" + fmt + struct.pack("<4sI", b"data", len(data)) + data + pad
    return struct.pack("<4sI", b"RIFF", len(body)) + body
