"""R04: grey granite setts seen from above, a tile of 50 rows that repeats seamlessly."""
import numpy as np

import canvas

TILE_ROWS = 50
SCALE = 2  # drawn at twice the size, then reduced


def _stone_layout(rng, width):
    """The x positions of the joints of the two courses: irregular widths, and the
    second course's joints near the middles of the first one's stones (running bond)."""
    x = -rng.uniform(6, 30) * SCALE - 40 * SCALE
    first = []
    while x < width + 40 * SCALE:
        first.append(x)
        x += rng.uniform(24, 38) * SCALE
    first = np.array(first)
    middles = (first[:-1] + first[1:]) / 2
    second = middles + rng.uniform(-4, 4, len(middles)) * SCALE
    second = np.concatenate([[second[0] - 32 * SCALE], second])
    return [first, second]


def floor_tile(width, rng):
    """The 50-row tile as float RGB, periodic in its height."""
    h, w = TILE_ROWS * SCALE, width * SCALE
    rows = 2
    row_height = h / rows
    courses = _stone_layout(rng, w)
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float64)
    # Wobble the joints a little so the setts look hewn, not machined.
    wx = xx + 0.9 * SCALE * canvas.periodic_noise(h, w, 5 * SCALE, rng)
    wy = yy + 0.7 * SCALE * canvas.periodic_noise(h, w, 5 * SCALE, rng)
    course = np.floor(wy / row_height).astype(int) % rows
    y_in = np.mod(wy, row_height)
    edge_y = np.minimum(y_in, row_height - y_in)
    stone_id = np.zeros((h, w), int)
    edge_x = np.zeros((h, w))
    for r in range(rows):
        joints = courses[r]
        sel = course == r
        k = np.searchsorted(joints, wx[sel], side="right") - 1
        left = joints[k]
        right = joints[k + 1]
        edge_x[sel] = np.minimum(wx[sel] - left, right - wx[sel])
        stone_id[sel] = k + 1000 * r
    # Rounded sett: distance from the stone's outline, with rounded corners.
    radius = 3.0 * SCALE
    cx = np.clip(radius - edge_x, 0, None)
    cy = np.clip(radius - edge_y, 0, None)
    inside = radius - np.hypot(cx, cy)  # 0 at the outline, grows inward up to `radius`
    joint_half = 0.7 * SCALE
    depth = np.clip((inside - joint_half) / (1.8 * SCALE), 0, 1)  # 0 in the joint, 1 on the face

    # Each stone its own shade and slight tint.
    ids = np.unique(stone_id)
    shade = {i: rng.uniform(0.82, 1.1) for i in ids}
    tint = {i: rng.uniform(-6, 6) for i in ids}
    lut_shade = np.vectorize(shade.get)(stone_id)
    lut_tint = np.vectorize(tint.get)(stone_id)

    grain = canvas.periodic_noise(h, w, 0.6, rng)
    mottle = canvas.fractal_noise(h, w, ((3 * SCALE, 1.0), (10 * SCALE, 0.8)), rng)
    base = 124 * lut_shade + 8 * mottle + 12 * grain
    rgb = np.stack([base + lut_tint * 0.6, base + lut_tint * 0.2, base - lut_tint * 0.5 + 4], -1)

    # Light from the top left: the worn faces bulge slightly.
    gy, gx = np.gradient(depth)
    relief = (-gx - gy) * 30 * SCALE
    rgb += relief[..., None]
    rgb *= (0.55 + 0.45 * depth)[..., None]
    sand = np.stack([58 + 8 * mottle, 55 + 8 * mottle, 50 + 7 * mottle], -1)
    joint = (1 - depth)[..., None]
    rgb = rgb * (1 - joint) + sand * joint
    # Tone it down slightly so the sheets stand out.
    rgb = 0.92 * rgb
    return canvas.downsample(np.clip(rgb, 0, 255), SCALE)


def floor_picture(rng, width=640, height=530):
    """The tile and the full picture's row order: row y is tile row y mod 50."""
    tile = floor_tile(width, rng)
    return tile, np.arange(height) % TILE_ROWS
