"""R01 and R02: the school entrance at dusk, seen from the front, like a photograph.

The menu and help texts are written over the left and upper part, so that part is the
calm, dimly lit facade; the lit entrance with its green sign stands to the right."""
import numpy as np

import canvas

S = 2  # drawn at twice the size, then reduced
W, H = 640, 480

WINDOW_COLUMNS = [22 + 86 * i for i in range(7)]
WINDOW_WIDTH = 62
FLOORS = [(88, 150), (180, 242)]  # upper floors: window top and bottom
GROUND_WINDOWS = (300, 382)
PORTAL = (436, 628)  # left and right of the entrance portal
# Canopy top and bottom: low enough that the longest menu, settings and help lines
# (which end above y 268) pass above the portal, the sign and the doors.
CANOPY = (270, 320)
SIGN = (452, 280, 612, 312)
DOORS = (466, 328, 598, 432)
LIT_WINDOWS = {(6, 0), (6, 1)}


class Scene:
    def __init__(self, rng):
        self.rng = rng
        self.h, self.w = H * S, W * S
        yy, xx = np.mgrid[0:self.h, 0:self.w]
        self.x = (xx + 0.5) / S
        self.y = (yy + 0.5) / S
        self.albedo = np.zeros((self.h, self.w, 3))
        self.glow = np.zeros((self.h, self.w, 3))  # light sources, not lit by the scene
        self.lit = np.ones((self.h, self.w))  # 0 where a surface gives its own light

    def rect(self, x0, y0, x1, y1):
        """Coverage of a rectangle in picture units, with soft (anti-aliased) edges."""
        cx = np.clip(np.minimum(self.x - x0, x1 - self.x) * S + 0.5, 0, 1)
        cy = np.clip(np.minimum(self.y - y0, y1 - self.y) * S + 0.5, 0, 1)
        return cx * cy

    def paint(self, coverage, colour):
        """An opaque, lit surface in front of whatever was there."""
        canvas.fill(self.albedo, coverage, colour)
        self.glow *= (1 - coverage)[..., None]
        self.lit = self.lit * (1 - coverage) + coverage

    def emit(self, coverage, colour):
        canvas.fill(self.glow, coverage, colour)
        canvas.fill(self.albedo, coverage, (0.0, 0.0, 0.0))
        self.lit = self.lit * (1 - coverage)

    def noise(self, sigma, octaves=((1.0, 1.0),)):
        return canvas.fractal_noise(self.h, self.w, tuple((s * S * sigma, w) for s, w in octaves), self.rng)


def _facade(sc):
    n = sc.noise(1.0, ((0.6, 0.6), (3.0, 0.6), (14.0, 1.0)))
    plaster = np.array([196.0, 184.0, 160.0])
    sc.paint(sc.rect(0, 60, W, 450), plaster[None, None, :] * (1 + 0.035 * n[..., None]))
    # Concrete floor bands and the roof edge.
    concrete = np.array([168.0, 166.0, 160.0])
    for y0, y1 in ((160, 170), (252, 262)):
        sc.paint(sc.rect(0, y0, W, y1), concrete * (1 + 0.03 * n[..., None]))
        sc.paint(sc.rect(0, y1, W, y1 + 2), (120.0, 112.0, 100.0))  # shadow under the band
    sc.paint(sc.rect(0, 52, W, 66), concrete * 0.8)
    sc.paint(sc.rect(0, 66, W, 69), (90.0, 86.0, 80.0))
    # Weather streaks below the sills, and a downpipe.
    streaks = np.clip(sc.noise(1.0, ((0.8, 1.0),)) * 0.5 + 0.5, 0, 1)
    for y_sill in (FLOORS[0][1], FLOORS[1][1], GROUND_WINDOWS[1]):
        for x0 in WINDOW_COLUMNS:
            fade = np.clip(1 - (sc.y - y_sill - 7) / 30.0, 0, 1) * sc.rect(x0 - 4, y_sill + 7, x0 + WINDOW_WIDTH + 4, y_sill + 40)
            canvas.fill(sc.albedo, fade * streaks * 0.25, (120.0, 112.0, 98.0))
    sc.paint(sc.rect(414, 66, 420, 440), (128.0, 130.0, 132.0))
    sc.paint(sc.rect(418, 66, 420, 440), (96.0, 98.0, 100.0))
    for y in range(100, 440, 70):
        sc.paint(sc.rect(412, y, 422, y + 3), (110.0, 112.0, 114.0))
    # Plinth of darker stone at the foot of the wall.
    sc.paint(sc.rect(0, 405, W, 450), (112.0, 108.0, 102.0))


def _window(sc, x0, y0, x1, y1, lit, blinds, seed):
    rng = np.random.default_rng(seed)
    frame = (172.0, 174.0, 176.0)
    sc.paint(sc.rect(x0 - 3, y0 - 3, x1 + 3, y1 + 3), (95.0, 92.0, 88.0))  # reveal in shadow
    sc.paint(sc.rect(x0 - 1, y0 - 1, x1 + 1, y1 + 1), frame)
    sc.paint(sc.rect(x0 - 5, y1 + 1, x1 + 5, y1 + 5), (205.0, 204.0, 198.0))  # sill
    sc.paint(sc.rect(x0 - 5, y1 + 5, x1 + 5, y1 + 7), (110.0, 104.0, 96.0))
    mid = (x0 + x1) / 2
    transom = y0 + (y1 - y0) * 0.3
    panes = [(x0 + 2, y0 + 2, x1 - 2, transom - 1),
             (x0 + 2, transom + 1, mid - 1, y1 - 2), (mid + 1, transom + 1, x1 - 2, y1 - 2)]
    for px0, py0, px1, py1 in panes:
        cov = sc.rect(px0, py0, px1, py1)
        t = np.clip((sc.y - y0) / (y1 - y0), 0, 1)
        if lit:
            room = np.array([255.0, 206.0, 140.0]) * (0.55 + 0.15 * t)[..., None]
            sc.emit(cov, room * rng.uniform(0.75, 1.0))
            continue
        # Dark glass reflecting the dusk sky, a soft diagonal sheen across it.
        sky = np.stack([34 + 10 * (1 - t), 44 + 14 * (1 - t), 72 + 22 * (1 - t)], -1)
        sheen = np.exp(-(((sc.x - x0) - (sc.y - y0) * 0.5 - rng.uniform(-10, 50)) / 22.0) ** 2) * 10
        sc.emit(cov, sky + sheen[..., None])
        if blinds:
            drop = py0 + (py1 - py0) * blinds
            cover = sc.rect(px0, py0, px1, drop)
            slats = 0.8 + 0.2 * (np.floor(sc.y / 2) % 2)
            canvas.fill(sc.glow, cover, np.array([74.0, 70.0, 62.0]) * slats[..., None])


def _windows(sc):
    rng = sc.rng
    for row, (y0, y1) in enumerate(FLOORS):
        for col, x0 in enumerate(WINDOW_COLUMNS):
            blinds = rng.choice([0, 0, 0.35, 0.6, 0.25])
            _window(sc, x0, y0, x0 + WINDOW_WIDTH, y1, (col, row) in LIT_WINDOWS, blinds, 10 * row + col)
    for col, x0 in enumerate(WINDOW_COLUMNS[:4]):
        _window(sc, x0, GROUND_WINDOWS[0], x0 + WINDOW_WIDTH, GROUND_WINDOWS[1], False,
                rng.choice([0, 0.3]), 100 + col)


def _entrance(sc, sign_text):
    left, right = PORTAL
    concrete = np.array([176.0, 174.0, 168.0])
    n = sc.noise(1.0, ((0.8, 0.5), (6.0, 1.0)))
    # Portal: two pillars and a deep canopy; the recess behind is in shadow.
    top, bottom = CANOPY
    sc.paint(sc.rect(left, top, right, 440), (70.0, 68.0, 66.0))
    sc.paint(sc.rect(left, top, right, bottom), concrete * (1 + 0.03 * n[..., None]))
    sc.paint(sc.rect(left, top, right, top + 3), (210.0, 208.0, 202.0))
    sc.paint(sc.rect(left, bottom - 2, right, bottom + 2), (80.0, 78.0, 76.0))
    for x0 in (left, right - 24):
        sc.paint(sc.rect(x0, bottom, x0 + 24, 440), concrete * 0.92 * (1 + 0.03 * n[..., None]))
    sc.paint(sc.rect(left + 24, bottom, left + 27, 440), (60.0, 58.0, 56.0))
    sc.paint(sc.rect(right - 27, bottom, right - 24, 440), (95.0, 93.0, 90.0))
    # The green name sign, lit from within, with white lettering.
    x0, y0, x1, y1 = SIGN
    sc.paint(sc.rect(x0 - 2, y0 - 2, x1 + 2, y1 + 2), (40.0, 44.0, 42.0))
    t = np.clip((sc.y - y0) / (y1 - y0), 0, 1)
    green = np.stack([14 + 10 * (1 - t), 118 + 30 * (1 - t), 62 + 14 * (1 - t)], -1)
    sc.emit(sc.rect(x0, y0, x1, y1), green)
    size = 28 if len(sign_text) <= 8 else 22
    f = canvas.font("LiberationSans-Bold.ttf", size * S)
    letters = canvas.shape_mask(sc.w, sc.h, lambda d: d.text(
        ((x0 + x1) / 2 * S, (y0 + y1) / 2 * S + 1 * S), sign_text, font=f, fill=255, anchor="mm"))
    canvas.fill(sc.glow, letters, (246.0, 252.0, 244.0))
    # Glass doors: a warm, lit hall behind them, a corridor leading away.
    dx0, dy0, dx1, dy1 = DOORS
    sc.emit(sc.rect(dx0, dy0, dx1, dy1), _hall(sc, DOORS))
    frame = (58.0, 60.0, 64.0)
    mid = (dx0 + dx1) / 2
    for fx0, fy0, fx1, fy1 in ((dx0, dy0, dx1, dy0 + 5), (dx0, dy1 - 8, dx1, dy1),
                               (dx0, dy0, dx0 + 5, dy1), (dx1 - 5, dy0, dx1, dy1),
                               (mid - 3, dy0, mid + 3, dy1)):
        sc.emit(sc.rect(fx0, fy0, fx1, fy1), frame)
    for hx in (mid - 14, mid + 10):
        sc.emit(sc.rect(hx, dy0 + 56, hx + 4, dy0 + 90), (150.0, 152.0, 156.0))
    # A lamp under the canopy.
    sc.emit(sc.rect(520, CANOPY[1], 544, CANOPY[1] + 4), (255.0, 244.0, 220.0))


def _hall(sc, doors):
    """What the glass doors show: the lit entrance hall with a corridor at its back."""
    dx0, dy0, dx1, dy1 = doors
    x, y = sc.x, sc.y
    horizon = dy0 + (dy1 - dy0) * 0.55
    wall = np.stack([222.0 + 0 * x, 190.0 + 0 * x, 146.0 + 0 * x], -1)
    t_wall = np.clip((y - dy0) / (horizon - dy0), 0, 1)
    hall = wall * (0.8 + 0.2 * t_wall)[..., None]
    # Ceiling: darker, with two bright light panels.
    ceiling = y < dy0 + 18
    hall = np.where(ceiling[..., None], hall * 0.72, hall)
    for lx in (dx0 + 28, dx1 - 52):
        panel = sc.rect(lx, dy0 + 9, lx + 24, dy0 + 13)
        hall = hall * (1 - panel[..., None]) + panel[..., None] * np.array([255.0, 250.0, 235.0])
    # Floor: polished, reflecting the light.
    floor_t = np.clip((y - horizon) / (dy1 - horizon), 0, 1)
    floor = np.stack([176 - 50 * floor_t, 150 - 46 * floor_t, 118 - 40 * floor_t], -1)
    hall = np.where((y >= horizon)[..., None], floor, hall)
    # The corridor at the back: an opening with a far, dimmer end.
    cx = (dx0 + dx1) / 2 + 10
    corridor = sc.rect(cx - 16, dy0 + 26, cx + 16, horizon)
    far = sc.rect(cx - 7, dy0 + 40, cx + 7, horizon - 4)
    hall = hall * (1 - 0.28 * corridor[..., None]) * (1 - 0.2 * far[..., None])
    # A notice board with papers pinned to it.
    bx0, by0 = dx0 + 10, dy0 + 30
    board = sc.rect(bx0, by0, bx0 + 34, by0 + 24)
    hall = hall * (1 - board[..., None]) + board[..., None] * np.array([150.0, 112.0, 72.0])
    rng = np.random.default_rng(3)
    for i in range(7):
        px, py = bx0 + 2 + rng.uniform(0, 26), by0 + 2 + rng.uniform(0, 15)
        note = sc.rect(px, py, px + rng.uniform(5, 8), py + rng.uniform(5, 8))
        colour = np.array([(250, 248, 236), (250, 236, 120), (170, 220, 250), (250, 190, 200)][i % 4], float)
        hall = hall * (1 - note[..., None]) + note[..., None] * colour
    # Reflections on the glass: a faint diagonal sheen.
    sheen = np.exp(-(((x - dx0) + (y - dy0) * 0.6 - 60) / 18.0) ** 2) * 16
    return hall + sheen[..., None]


def _ground(sc):
    n = sc.noise(1.0, ((0.7, 1.0), (5.0, 0.6)))
    sc.paint(sc.rect(0, 440, W, H), np.array([96.0, 94.0, 92.0]) * (1 + 0.06 * n[..., None]))
    # Paving slabs, their joints converging toward the middle of the picture.
    depth = (sc.y - 440) / 40.0
    rows = np.floor(np.sqrt(np.clip(depth, 0, None)) * 4)
    row_edge = np.abs(np.sqrt(np.clip(depth, 0, None)) * 4 - np.round(np.sqrt(np.clip(depth, 0, None)) * 4))
    spread = (sc.x - 320) / np.maximum(sc.y - 250, 1) * 190
    column_edge = np.abs(spread / 36 + 0.5 * rows - np.round(spread / 36 + 0.5 * rows))
    joints = ((row_edge < 0.06) | (column_edge < 0.035 * (1 + depth))) & (sc.y > 441)
    canvas.fill(sc.albedo, joints * sc.rect(0, 440, W, H) * 0.55, (52.0, 50.0, 48.0))
    # Three steps up to the doors: light treads, darker risers.
    left, right = PORTAL
    for i, (y0, grow) in enumerate(((432, 0), (446, 10), (460, 20))):
        sc.paint(sc.rect(left - grow, y0, right + grow, y0 + 4), (196.0, 194.0, 188.0))
        sc.paint(sc.rect(left - grow, y0 + 4, right + grow, y0 + 14), (132.0, 130.0, 126.0))
    # A clipped hedge along the facade, left of the entrance.
    leaves = sc.noise(1.0, ((0.7, 1.0), (2.0, 0.8), (6.0, 0.5)))
    top = 394 + 5 * np.sin(sc.x / 23.0) + 3 * leaves
    hedge = np.clip((sc.y - top) * S, 0, 1) * sc.rect(-10, 380, PORTAL[0] - 14, 446)
    green = np.stack([38 + 10 * leaves, 62 + 16 * leaves, 36 + 8 * leaves], -1)
    shade = 0.7 + 0.3 * np.clip((leaves + 1) / 2, 0, 1)
    sc.paint(hedge, np.clip(green * shade[..., None], 0, 255))


def _sky(sc):
    t = np.clip(sc.y / 60.0, 0, 1)
    clouds = np.clip(sc.noise(1.0, ((6.0, 0.5), (20.0, 1.0))) * 0.8, -1, 1)
    sky = np.stack([16 + 44 * t, 22 + 38 * t, 50 + 46 * t], -1) + (6 * clouds)[..., None]
    sc.emit(sc.rect(-5, -5, W + 5, 53), sky)
    # Trees behind the building and a stairwell block on the roof, dark against the sky.
    leaves = sc.noise(1.0, ((1.5, 0.6), (5.0, 1.0)))
    crown = np.zeros_like(sc.x)
    for cx, cy, r in ((30, 34, 30), (78, 40, 24), (596, 30, 34), (640, 36, 30), (548, 44, 18)):
        crown = np.maximum(crown, 1 - np.hypot(sc.x - cx, (sc.y - cy) * 1.2) / r + 0.18 * leaves)
    trees = np.clip(crown * 6, 0, 1) * sc.rect(-5, -5, W + 5, 53)
    sc.emit(trees, np.stack([14 + 3 * leaves, 19 + 4 * leaves, 24 + 3 * leaves], -1))
    moon = np.hypot(sc.x - 482, sc.y - 19)
    canvas.fill(sc.glow, np.clip(7.0 - moon, 0, 1), (226.0, 226.0, 214.0))
    canvas.fill(sc.glow, np.exp(-(moon / 16.0) ** 2) * 0.25 * (moon >= 7), (120.0, 130.0, 170.0))
    sc.paint(sc.rect(300, 30, 400, 53), (150.0, 148.0, 142.0))
    sc.paint(sc.rect(296, 26, 404, 31), (120.0, 118.0, 114.0))


def _lighting(sc):
    """Dusk: a cool, dim ambient light, the warm pool of the entrance lamp, and a
    window-lit glow; the far left darkest."""
    ambient = np.array([0.42, 0.44, 0.56]) * (0.78 + 0.22 * np.clip(sc.x / W, 0, 1))[..., None]
    ambient = ambient * (0.9 + 0.1 * np.clip((sc.y - 60) / 300, 0, 1))[..., None]
    dist = np.hypot((sc.x - 532) / 1.0, (sc.y - 320) / 0.9)
    pool = np.exp(-(dist / 95.0) ** 2)[..., None] * np.array([0.95, 0.75, 0.48])
    under_canopy = sc.rect(PORTAL[0], CANOPY[1], PORTAL[1], 440)[..., None]
    light = ambient + pool * (0.55 + 0.45 * under_canopy)
    return light


def school_picture(rng, sign_text):
    sc = Scene(rng)
    _facade(sc)
    _windows(sc)
    _entrance(sc, sign_text)
    _ground(sc)
    _sky(sc)
    rgb = sc.albedo * _lighting(sc) * sc.lit[..., None] + sc.glow
    # Light spill around the sign and the doors.
    halo = canvas.blur(sc.glow * (sc.x > 430)[..., None], 14 * S)
    rgb += 0.35 * halo
    # Lens and film: a touch of softness, vignetting and grain.
    rgb = canvas.blur(rgb, 0.45 * S)
    r2 = ((sc.x - W / 2) / (W / 2)) ** 2 + ((sc.y - H / 2) / (H / 2)) ** 2
    rgb *= (1 - 0.22 * r2)[..., None]
    rgb = canvas.downsample(rgb, S)
    grain = np.random.default_rng(77).standard_normal(rgb.shape[:2])
    rgb += 2.2 * grain[..., None]
    return np.clip(rgb, 0, 255)
