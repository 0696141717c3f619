#!/usr/bin/python3
"""Makes every picture and sound of Zensora and writes them to resources/.

Deterministic: fixed seeds, so running it again gives the same bytes."""
import argparse
import pathlib

import numpy as np
from PIL import Image

import bmpfile
import floor
import icon
import palette
import school
import sheets
import sounds
import sprites

ROOT = pathlib.Path(__file__).resolve().parents[2]
UNCOMPRESSED = {"R03", "R07"}


BLUE = (0, 0, 255)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def make_floor():
    tile, rows = floor.floor_picture(np.random.default_rng(4))
    indices, colours = palette.quantise(tile)
    return indices[rows], colours


def make_school(sign_text):
    def make():
        return palette.quantise(school.school_picture(np.random.default_rng(1), sign_text))
    return make


def make_sheet(mark, dark):
    def make():
        rgb = sheets.test_sheet(mark, dark, np.random.default_rng(100 + mark + 10 * dark))
        return palette.quantise(rgb, dither=False)
    return make


def make_reprimand():
    rgb, letters = sheets.reprimand(np.random.default_rng(8))
    return palette.quantise(rgb, [(letters, BLUE)], dither=False)


def make_sprite(draw, key):
    def make():
        rgb, inside = draw()
        return palette.quantise(sprites.with_key(rgb, inside, key), [(~inside, key)], dither=False)
    return make


PICTURES = {
    "R01": make_school("Zensora"),
    "R02": make_school("Einstellungen"),
    "R03": make_sprite(sprites.crosshair, BLACK),
    "R04": make_floor,
    "R05": make_sprite(sprites.book, BLUE),
    "R06": make_sprite(sprites.pencil, WHITE),
    "R07": make_sprite(sprites.pupil, WHITE),
    "R08": make_reprimand,
    **{f"R1{mark}": make_sheet(mark, False) for mark in range(1, 7)},
    **{f"R2{mark}": make_sheet(mark, True) for mark in range(1, 7)},
}


def preview(indices, colours, path, zoom=1):
    rgb = np.array(colours, np.uint8)[indices]
    image = Image.fromarray(rgb, "RGB")
    if zoom > 1:
        image = image.resize((image.width * zoom, image.height * zoom), Image.Resampling.NEAREST)
    image.save(path)


def write_icons(icon_dir, resource_dir):
    """The hicolor icons (SIZExSIZE/zensora.png) and the window icon as raw RGBA."""
    pictures = icon.icon_sizes()
    for side, picture in pictures.items():
        folder = icon_dir / f"{side}x{side}"
        folder.mkdir(parents=True, exist_ok=True)
        picture.save(folder / "zensora.png", optimize=True)
    window = pictures[icon.WINDOW_SIZE]
    (resource_dir / f"icon{icon.WINDOW_SIZE}.rgba").write_bytes(window.tobytes())


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "resources")
    parser.add_argument("--preview", type=pathlib.Path, help="also write PNG previews here")
    parser.add_argument("--only", nargs="*", help="make only these resources")
    parser.add_argument("--icons", type=pathlib.Path, default=ROOT / "dist" / "icons",
                        help="where the hicolor icons go")
    args = parser.parse_args()
    for name, make in PICTURES.items():
        if args.only and name not in args.only:
            continue
        indices, colours = make()
        data = bmpfile.bmp_bytes(indices, colours, compress=name not in UNCOMPRESSED)
        (args.out / f"{name}.bmp").write_bytes(data)
        if args.preview:
            args.preview.mkdir(parents=True, exist_ok=True)
            preview(indices, colours, args.preview / f"{name}.png")
    if not args.only or "icon" in args.only:
        write_icons(args.icons, args.out)
    for seed, name in enumerate(sorted(sounds.LENGTHS)):
        if args.only and name not in args.only:
            continue
        (args.out / f"{name}.wav").write_bytes(bmpfile.wav_bytes(sounds.make_sound(name, seed)))


if __name__ == "__main__":
    main()
