"""R11-R16, R21-R26 and R08: test sheets with handwriting and a red mark, and the reprimand."""
import numpy as np
from PIL import Image, ImageDraw

import canvas

SS = 4  # supersampling factor
WIDTH, HEIGHT = 50, 70


def _scribble_line(draw, rng, x0, x1, baseline, height, width, colour):
    """One line of cursive-looking handwriting between x0 and x1 (supersampled units)."""
    x = x0 + rng.uniform(0, 2) * SS
    while x < x1 - 4 * SS:
        word = min(rng.uniform(5, 14) * SS, x1 - x)
        steps = int(word / (0.25 * SS)) + 2
        t = np.linspace(0, 1, steps)
        loops = word / (2.6 * SS)
        phase = rng.uniform(0, 2 * np.pi)
        amp = height * (0.55 + 0.45 * np.abs(np.sin(2 * np.pi * t * rng.uniform(0.3, 0.9) + phase)))
        xs = x + t * word - 0.8 * SS * np.cos(2 * np.pi * loops * t)
        ys = baseline - amp * (0.5 + 0.5 * np.sin(2 * np.pi * loops * t + phase))
        # A tall stroke (an l, d, or capital) now and then.
        tall = rng.random(steps) < 0.04
        ys = np.where(tall, ys - height * 0.8, ys)
        draw.line(list(zip(xs, ys)), fill=colour, width=width, joint="curve")
        x += word + rng.uniform(2.5, 4) * SS


def _paper(dark, rng):
    h, w = HEIGHT * SS, WIDTH * SS
    grain = canvas.fractal_noise(h, w, ((1.0, 1.0), (6.0, 0.6)), rng)
    if dark:
        base = np.array([34.0, 34.0, 38.0])
        rgb = base + 4 * grain[..., None]
    else:
        base = np.array([247.0, 245.0, 236.0])
        rgb = base + 3 * grain[..., None]
        # Faint ruling, as on school writing paper.
        for y in range(17 * SS, h - 3 * SS, 6 * SS):
            rgb[y:y + 1] -= np.array([22.0, 14.0, 2.0])
    # A slightly darker edge so the sheet stands out from the floor.
    edge = np.zeros((h, w))
    edge[:SS, :] = edge[-SS:, :] = 1
    edge[:, :SS] = edge[:, -SS:] = 1
    shade = (np.array([90.0, 90.0, 96.0]) if dark else np.array([150.0, 150.0, 145.0]))
    canvas.fill(rgb, edge * 0.8, shade)
    return rgb


def _writing(rgb, dark, rng, lines, right_limit_top):
    h, w = HEIGHT * SS, WIDTH * SS

    def draw(d):
        for baseline in lines:
            right = right_limit_top if baseline <= 34 * SS else w - 4 * SS
            _scribble_line(d, rng, 4 * SS, right, baseline, 2.6 * SS, int(1.1 * SS), 255)

    coverage = canvas.shape_mask(w, h, draw)
    colour = np.array([225.0, 225.0, 232.0]) if dark else np.array([25.0, 40.0, 125.0])
    canvas.fill(rgb, coverage * 0.92, colour)


def _mark(rgb, mark, dark):
    h, w = HEIGHT * SS, WIDTH * SS
    digit_font = canvas.font("LiberationSans-Bold.ttf", 30 * SS)
    text = str(mark)

    def draw_digit(d):
        left, top, right, bottom = d.textbbox((0, 0), text, font=digit_font)
        cx, cy = 38 * SS, 15 * SS
        d.text((cx - (left + right) / 2, cy - (top + bottom) / 2), text, font=digit_font, fill=255)
        # The teacher's double underline.
        d.line([(27 * SS, 30 * SS), (48 * SS, 29 * SS)], fill=255, width=int(1.6 * SS))
        d.line([(29 * SS, 33 * SS), (47 * SS, 32.5 * SS)], fill=255, width=int(1.2 * SS))

    coverage = canvas.shape_mask(w, h, draw_digit)
    red = np.array([236.0, 28.0, 24.0]) if dark else np.array([214.0, 18.0, 22.0])
    canvas.fill(rgb, coverage, red)


def test_sheet(mark, dark, rng):
    """A short test (white) or class test (black) with its mark, as float RGB 50 x 70."""
    rgb = _paper(dark, rng)
    lines = [y * SS for y in (9, 16, 23, 30, 37, 44, 51, 58)]
    _writing(rgb, dark, rng, lines, 25 * SS)
    _mark(rgb, mark, dark)
    return canvas.downsample(rgb, SS)


REPRIMAND_LINES = (("VERWEIS", 13), ("wegen", 9), ("Lehrer-", 9), ("beleidigung", 9))


def _turned(draw):
    """Draws on the page held landscape (70 x 50) and turns it to read bottom to top."""
    page = Image.new("L", (HEIGHT * SS, WIDTH * SS), 0)
    draw(ImageDraw.Draw(page))
    turned = np.asarray(page.transpose(Image.Transpose.ROTATE_90), np.float64) / 255
    return canvas.downsample(turned, SS)


def reprimand(rng):
    """R08: white sheet, the lettering sideways in the key blue, a black signature.
    Returns (rgb, lettering mask)."""
    rgb = canvas.downsample(_paper(False, rng), SS)

    def lettering(d):
        y = 3 * SS
        for text, size in REPRIMAND_LINES:
            f = canvas.font("LiberationSans-Bold.ttf", size * SS)
            left, top, right, bottom = d.textbbox((0, 0), text, font=f)
            d.text(((HEIGHT * SS - (right - left)) / 2 - left, y - top), text, font=f, fill=255)
            y += (bottom - top) + 2 * SS

    def signature(d):
        _scribble_line(d, rng, 6 * SS, 32 * SS, 46 * SS, 3.2 * SS, int(0.9 * SS), 255)
        d.line([(8 * SS, 47.5 * SS), (31 * SS, 46.5 * SS)], fill=255, width=int(0.7 * SS))

    coverage = _turned(lettering)
    letters = coverage >= 0.45
    # A thin ink edge around the see-through letters.
    fringe = (coverage > 0.12) & ~letters
    canvas.fill(rgb, fringe * 0.8, (30.0, 40.0, 200.0))
    canvas.fill(rgb, np.clip(_turned(signature) * 1.2, 0, 1), (14.0, 14.0, 18.0))
    rgb[letters] = (0.0, 0.0, 255.0)
    return rgb, letters
