"""Reduces a true-colour picture to 256 palette entries, keeping key colours exact."""
import numpy as np
from PIL import Image


def _nudge(colour, keys):
    """A colour that is none of the keys, as close to the original as possible."""
    colour = tuple(int(c) for c in colour)
    while colour in keys:
        colour = tuple(c - 3 if c > 128 else c + 3 for c in colour)
    return colour


def quantise(rgb, key_masks=(), dither=True):
    """rgb: float array (h, w, 3) in 0..255. key_masks: (mask, colour) pairs; masked
    pixels get exactly that colour, and no other pixel gets any key colour.
    Returns (indices (h, w) uint8, palette of 256 (r, g, b))."""
    height, width, _ = rgb.shape
    if not key_masks and dither:
        # No key: let libimagequant choose the palette and dither in one go.
        pixels = np.clip(np.rint(rgb), 0, 255).astype(np.uint8)
        image = Image.fromarray(pixels, "RGB").quantize(256, method=Image.Quantize.LIBIMAGEQUANT)
        colours = np.array(image.getpalette()[:768], np.int32).reshape(-1, 3)
        colours = [tuple(int(c) for c in colour) for colour in colours]
        colours += [(0, 0, 0)] * (256 - len(colours))
        return np.asarray(image, np.uint8), colours
    keys = []
    keyed = np.zeros((height, width), bool)
    for mask, colour in key_masks:
        if tuple(colour) not in keys:
            keys.append(tuple(colour))
        keyed |= mask
    free = 256 - len(keys)
    pixels = np.clip(np.rint(rgb), 0, 255).astype(np.uint8)
    visible = pixels[~keyed].reshape(1, -1, 3)
    sample = Image.fromarray(visible, "RGB")
    reduced = sample.quantize(colors=free, method=Image.Quantize.LIBIMAGEQUANT)
    used = len(reduced.getcolors(256))
    colours = np.array(reduced.getpalette()[:3 * used], np.int32).reshape(-1, 3)
    colours = [_nudge(c, keys) for c in colours]
    # The reduction palette, padded by repeating its first colour (never chosen over it).
    padded = colours + [colours[0]] * (256 - len(colours))
    palette_image = Image.new("P", (1, 1))
    palette_image.putpalette([c for colour in padded for c in colour])
    mapped = Image.fromarray(pixels, "RGB").quantize(
        palette=palette_image, dither=Image.Dither.FLOYDSTEINBERG if dither else Image.Dither.NONE)
    indices = np.asarray(mapped, np.int32)
    indices = np.where(indices >= len(colours), 0, indices) + len(keys)
    for mask, colour in key_masks:
        indices[mask] = keys.index(tuple(colour))
    palette = keys + colours
    palette += [(0, 0, 0) if (0, 0, 0) not in keys else (1, 1, 1)] * (256 - len(palette))
    palette = [_nudge(c, keys) if i >= len(keys) else c for i, c in enumerate(palette)]
    return indices.astype(np.uint8), palette
