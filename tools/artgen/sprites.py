"""Keyed sprites: R06 pencil, R05 book, R07 pupil, R03 crosshair.

Each is drawn supersampled with its own coverage; the colour of an edge pixel is taken
from the sprite alone (never blended with the key), and a pixel belongs to the sprite
when it is at least half covered. So the key stays exact and no halo appears."""
import numpy as np

import canvas


class Sprite:
    """Supersampled layers: colour (h, w, 3) and coverage (h, w), composited in order."""

    def __init__(self, width, height, ss):
        self.width, self.height, self.ss = width, height, ss
        self.rgb = np.zeros((height * ss, width * ss, 3))
        self.alpha = np.zeros((height * ss, width * ss))
        yy, xx = np.mgrid[0:height * ss, 0:width * ss]
        # Pixel centres in picture units.
        self.x = (xx + 0.5) / ss
        self.y = (yy + 0.5) / ss

    def paint(self, coverage, colour):
        canvas.fill(self.rgb, coverage, colour)
        self.alpha = np.maximum(self.alpha, coverage)

    def shape(self, draw):
        """Coverage of a PIL drawing given in picture units (scaled here)."""
        s = self.ss
        return canvas.shape_mask(self.width * s, self.height * s, lambda d: draw(d, s))

    def result(self, threshold=0.5):
        """(rgb, inside mask) at picture size."""
        alpha = canvas.downsample(self.alpha, self.ss)
        premultiplied = canvas.downsample(self.rgb * self.alpha[..., None], self.ss)
        rgb = premultiplied / np.maximum(alpha, 1e-9)[..., None]
        return rgb, alpha >= threshold


def with_key(rgb, inside, key):
    """The picture with the key colour outside the sprite."""
    out = rgb.copy()
    out[~inside] = key
    return out


def pencil():
    """R06: 20 x 100, a blue pencil, point up. The body fills the whole width and runs
    to the bottom, and the blunt point reaches row 0 over column 8, so that the pencil
    shrunk to 5 x 25 (columns 0, 4, .., 16 and rows 0, 4, .., 96) is opaque from its
    left edge and its top row."""
    sp = Sprite(20, 100, 4)
    x, y = sp.x, sp.y
    width, top_of_body, lead_end = 20.0, 27.0, 9.0
    tip_x, tip_half = 9.0, 1.7
    # Body: three lacquered facets, with a soft highlight along the middle one.
    body = (y >= top_of_body).astype(float)
    u = x / width * 2 - 1  # -1 .. 1 across the body
    facet = np.where(u < -0.33, 0.62, np.where(u < 0.33, 0.92, 0.74))
    glow = np.exp(-((u + 0.05) / 0.12) ** 2) * 0.35
    blue = np.array([28.0, 70.0, 200.0])
    body_colour = blue[None, None, :] * facet[..., None] + glow[..., None] * np.array([120.0, 140.0, 90.0])
    sp.paint(body, np.clip(body_colour, 0, 245))
    # The cut end: a darker rim; a gold ring above it.
    sp.paint(body * (y >= 97.0), (18.0, 40.0, 120.0))
    sp.paint(body * (y >= 88) * (y < 90), (205.0, 170.0, 70.0))
    # Sharpened wood: from the body's edges in to the point, with a scalloped lacquer edge.
    t = np.clip(y / top_of_body, 0, 1)
    cone_left = (tip_x - tip_half) * (1 - t)
    cone_right = (tip_x + tip_half) + (width - tip_x - tip_half) * t
    cone = ((x >= cone_left) & (x <= cone_right) & (y < top_of_body + 0.01)).astype(float)
    wood_shade = 0.85 + 0.2 * (1 - np.abs(u))
    wood = np.array([226.0, 184.0, 132.0])[None, None, :] * wood_shade[..., None]
    sp.paint(cone, np.clip(wood, 0, 245))
    scallop = top_of_body - 2.2 * np.abs(np.sin(np.pi * x / (width / 3)))
    sp.paint(cone * (y >= scallop), blue * 0.8)
    # Blue lead at the point.
    lead = cone * (y < lead_end)
    sp.paint(lead, (20.0, 45.0, 165.0))
    shine = lead * np.exp(-((x - tip_x + 0.6) / 0.8) ** 2)
    sp.paint(shine * 0.6, (110.0, 140.0, 235.0))
    return sp.result()


def book():
    """R05: 64 x 77, a red book from above, pages showing right and below; the two
    corners it leaves free (top right, bottom left) are left to the key."""
    sp = Sprite(64, 77, 4)
    x, y = sp.x, sp.y
    cover_w, cover_h, depth = 58.0, 71.0, 6.0
    # Page block: the cover outline moved down and right, pages in fine grey lines.
    right_edge = (x >= cover_w) & (x < cover_w + depth) & (y >= x - cover_w) & (y < cover_h + (x - cover_w))
    bottom_edge = (y >= cover_h) & (y < cover_h + depth) & (x >= y - cover_h) & (x < cover_w + (y - cover_h))
    lines_r = 0.78 + 0.12 * np.sin(x * 2 * np.pi / 1.1)
    lines_b = 0.78 + 0.12 * np.sin(y * 2 * np.pi / 1.1)
    page = np.array([215.0, 212.0, 205.0])
    sp.paint(right_edge.astype(float), page[None, None, :] * lines_r[..., None])
    sp.paint(bottom_edge.astype(float), page[None, None, :] * lines_b[..., None] * 0.9)
    # Back cover peeking out along the outer edges of the pages.
    back = ((x >= cover_w + depth - 1.2) & right_edge) | ((y >= cover_h + depth - 1.2) & bottom_edge)
    sp.paint(back.astype(float), (110.0, 20.0, 22.0))
    # Cover: red cloth with a darker spine and a little texture.
    rng = np.random.default_rng(5)
    cloth = canvas.fractal_noise(77 * 4, 64 * 4, ((1.0, 1.0), (8.0, 0.7)), rng)
    cover = ((x < cover_w) & (y < cover_h)).astype(float)
    red = np.array([190.0, 30.0, 34.0])
    shade = 1 + 0.05 * cloth - 0.25 * np.clip((x - 40) / 40, 0, 1) * np.clip((y - 30) / 60, 0, 1)
    sp.paint(cover, red[None, None, :] * shade[..., None])
    spine = cover * (x < 7.0)
    sp.paint(spine, red * 0.68)
    sp.paint(cover * (np.abs(x - 7.0) < 0.6), red * 0.45)
    # Raised band rims at the cover's edges.
    rim = cover * ((x > cover_w - 1.2) | (y > cover_h - 1.2) | (y < 1.0))
    sp.paint(rim, red * 0.55)
    gold = (232.0, 196.0, 92.0)

    def title(d, s):
        f = canvas.font("LiberationSerif-Bold.ttf", 13 * s)
        d.text((32.5 * s, 14 * s), "Mathe", font=f, fill=255, anchor="mm")
        f2 = canvas.font("LiberationSans-Bold.ttf", 7 * s)
        d.text((32.5 * s, 25 * s), "Klasse 7", font=f2, fill=255, anchor="mm")
        # An emblem: compass circle and triangle.
        d.ellipse([23 * s, 35 * s, 42 * s, 54 * s], outline=255, width=int(1.6 * s))
        d.polygon([(32.5 * s, 37 * s), (41 * s, 52 * s), (24 * s, 52 * s)], outline=255, width=int(1.4 * s))
        d.line([(12 * s, 62 * s), (53 * s, 62 * s)], fill=255, width=int(1.2 * s))

    sp.paint(sp.shape(title) * cover, gold)
    return sp.result()


def pupil():
    """R07: 32 x 32, a pupil cheering with raised arms, seen from the front."""
    sp = Sprite(32, 32, 8)
    skin, hair = (236.0, 188.0, 150.0), (96.0, 58.0, 30.0)
    shirt, jeans, shoes = (220.0, 60.0, 40.0), (52.0, 82.0, 150.0), (40.0, 36.0, 34.0)

    def arms(d, s):
        w = int(3.0 * s)
        d.line([(11.5 * s, 14.5 * s), (8 * s, 9 * s), (6.5 * s, 3.5 * s)], fill=255, width=w, joint="curve")
        d.line([(20.5 * s, 14.5 * s), (24 * s, 9 * s), (25.5 * s, 3.5 * s)], fill=255, width=w, joint="curve")

    def sleeves(d, s):
        w = int(3.4 * s)
        d.line([(11.5 * s, 15 * s), (9.5 * s, 11 * s)], fill=255, width=w)
        d.line([(20.5 * s, 15 * s), (22.5 * s, 11 * s)], fill=255, width=w)

    def hands(d, s):
        d.ellipse([5 * s, 1 * s, 8.8 * s, 4.8 * s], fill=255)
        d.ellipse([23.2 * s, 1 * s, 27 * s, 4.8 * s], fill=255)

    def legs(d, s):
        d.rectangle([11 * s, 21 * s, 15 * s, 29 * s], fill=255)
        d.rectangle([17 * s, 21 * s, 21 * s, 29 * s], fill=255)
        d.rectangle([11 * s, 21 * s, 21 * s, 24 * s], fill=255)

    def feet(d, s):
        d.rounded_rectangle([9 * s, 28 * s, 15 * s, 31 * s], radius=1 * s, fill=255)
        d.rounded_rectangle([17 * s, 28 * s, 23 * s, 31 * s], radius=1 * s, fill=255)

    def torso(d, s):
        d.rounded_rectangle([10.5 * s, 12.5 * s, 21.5 * s, 22.5 * s], radius=2 * s, fill=255)

    def head(d, s):
        d.ellipse([10.5 * s, 2 * s, 21.5 * s, 13.5 * s], fill=255)

    def hair_shape(d, s):
        d.chord([10.2 * s, 1.4 * s, 21.8 * s, 10.4 * s], 180, 360, fill=255)
        d.pieslice([10.2 * s, 1.4 * s, 21.8 * s, 14 * s], 165, 200, fill=255)
        d.pieslice([10.2 * s, 1.4 * s, 21.8 * s, 14 * s], 340, 15, fill=255)
        d.polygon([(14 * s, 5 * s), (17.5 * s, 5 * s), (15 * s, 7 * s)], fill=255)

    def face(d, s):
        d.rectangle([13 * s, 7 * s, 14 * s, 9 * s], fill=255)
        d.rectangle([18 * s, 7 * s, 19 * s, 9 * s], fill=255)
        d.chord([13.5 * s, 9 * s, 18.5 * s, 12.6 * s], 0, 180, fill=255)

    sp.paint(sp.shape(arms), skin)
    sp.paint(sp.shape(hands), skin)
    sp.paint(sp.shape(legs), jeans)
    sp.paint(sp.shape(feet), shoes)
    sp.paint(sp.shape(torso), shirt)
    sp.paint(sp.shape(sleeves), shirt)
    sp.paint(sp.shape(head), skin)
    sp.paint(sp.shape(hair_shape), hair)
    sp.paint(sp.shape(face), (50.0, 30.0, 24.0))
    # The shirt's lighter front and the shading on its right side.
    light = sp.shape(torso) * (sp.x < 14.5)
    sp.paint(light * 0.35, (250.0, 120.0, 90.0))
    rgb, inside = sp.result()
    return _outlined(rgb, inside, (46.0, 30.0, 28.0))


def _outlined(rgb, inside, colour):
    """Adds a one-pixel dark outline around the sprite, so it reads on any floor."""
    grown = inside.copy()
    grown[1:, :] |= inside[:-1, :]
    grown[:-1, :] |= inside[1:, :]
    grown[:, 1:] |= inside[:, :-1]
    grown[:, :-1] |= inside[:, 1:]
    outline = grown & ~inside
    rgb = rgb.copy()
    rgb[outline] = colour
    return rgb, grown


def crosshair():
    """R03: 32 x 32, a white ring and cross centred on pixel (16, 16), on black."""
    yy, xx = np.mgrid[0:32, 0:32]
    dx, dy = xx - 16, yy - 16
    r = np.hypot(dx, dy)
    ring = (r >= 9.6) & (r < 11.6)
    cross = ((dx == 0) & (np.abs(dy) >= 4) & (np.abs(dy) <= 15)) | \
            ((dy == 0) & (np.abs(dx) >= 4) & (np.abs(dx) <= 15))
    dot = (dx == 0) & (dy == 0)
    inside = ring | cross | dot
    rgb = np.zeros((32, 32, 3))
    rgb[inside] = 255.0
    return rgb, inside
