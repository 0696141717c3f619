"""The programs' icon: a white test sheet with a red 1, and the game's blue pencil
across it, on a dusk-blue tile. Drawn large and scaled down for every size."""
import numpy as np
from PIL import Image, ImageDraw

import canvas

BIG = 1024  # drawing size; every icon is scaled down from it
SIZES = (16, 32, 48, 64, 128, 256)
WINDOW_SIZE = 64
PENCIL_BLUE = (28, 70, 200)


def _tile(draw):
    top, bottom = np.array([34.0, 44.0, 96.0]), np.array([14.0, 18.0, 46.0])
    margin, radius = 40, 180
    mask = Image.new("L", (BIG, BIG), 0)
    ImageDraw.Draw(mask).rounded_rectangle((margin, margin, BIG - margin, BIG - margin), radius, fill=255)
    t = np.linspace(0, 1, BIG)[:, None, None]
    rgb = (top * (1 - t) + bottom * t) * np.ones((1, BIG, 1))
    tile = Image.fromarray(np.uint8(rgb), "RGB").convert("RGBA")
    tile.putalpha(mask)
    return tile


def _sheet():
    w, h = 520, 700
    sheet = Image.new("RGBA", (w, h), (247, 245, 236, 255))
    d = ImageDraw.Draw(sheet)
    d.rectangle((0, 0, w - 1, h - 1), outline=(150, 150, 145, 255), width=10)
    rng = np.random.default_rng(13)
    # Handwriting: wavy blue lines.
    for row, baseline in enumerate(range(300, 640, 70)):
        x, right = 50, w - 50 - (120 if row == 0 else 0)
        while x < right - 40:
            word = min(rng.uniform(70, 150), right - x)
            xs = np.linspace(x, x + word, 40)
            ys = baseline - 16 - 14 * np.sin((xs - x) / 11 + rng.uniform(0, 6))
            d.line(list(zip(xs, ys)), fill=(25, 40, 125, 255), width=9, joint="curve")
            x += word + 30
    # The mark: a red 1 in a red circle, top right.
    red = (205, 25, 30, 255)
    d.ellipse((250, 40, 480, 270), outline=red, width=18)
    d.text((365, 160), "1", font=canvas.font("LiberationSans-Bold.ttf", 200), fill=red, anchor="mm")
    return sheet.rotate(8, resample=Image.Resampling.BICUBIC, expand=True)


def _pencil():
    length, width = 820, 110
    pencil = Image.new("RGBA", (length, width), (0, 0, 0, 0))
    d = ImageDraw.Draw(pencil)
    point = 210
    d.rectangle((point, 0, length - 30, width), fill=PENCIL_BLUE + (255,))
    d.rectangle((point, width // 3, length - 30, 2 * width // 3), fill=(70, 120, 235, 255))
    d.rectangle((length - 70, 0, length - 50, width), fill=(205, 170, 70, 255))
    d.rectangle((length - 30, 0, length, width), fill=(18, 40, 120, 255))
    d.polygon([(point, 0), (point, width), (0, width / 2)], fill=(226, 184, 132, 255))
    d.polygon([(70, width * 0.5 - 19), (70, width * 0.5 + 19), (0, width / 2)], fill=(20, 45, 165, 255))
    return pencil.rotate(38, resample=Image.Resampling.BICUBIC, expand=True)


def icon_picture():
    """The icon at its drawing size, RGBA."""
    icon = _tile(None)
    sheet = _sheet()
    icon.alpha_composite(sheet, ((BIG - sheet.width) // 2 - 40, (BIG - sheet.height) // 2))
    pencil = _pencil()
    icon.alpha_composite(pencil, (BIG - pencil.width - 60, BIG - pencil.height - 70))
    return icon


def icon_sizes():
    """{side: RGBA image} for every installed size."""
    big = icon_picture()
    return {side: big.resize((side, side), Image.Resampling.LANCZOS) for side in SIZES}
