"""Small drawing helpers over float RGB arrays (h, w, 3) in 0..255."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/liberation2/"


def font(name, size):
    return ImageFont.truetype(FONT_DIR + name, size)


def shape_mask(width, height, draw):
    """Coverage (0..1) of whatever `draw(ImageDraw)` paints in white."""
    image = Image.new("L", (width, height), 0)
    draw(ImageDraw.Draw(image))
    return np.asarray(image, np.float64) / 255.0


def fill(rgb, mask, colour):
    """Paints `colour` (a triple or an (h, w, 3) array) over rgb with coverage `mask`."""
    m = mask[..., None]
    rgb *= 1 - m
    rgb += m * np.asarray(colour, np.float64)


def gaussian_kernel(sigma):
    radius = max(1, int(3 * sigma))
    x = np.arange(-radius, radius + 1)
    k = np.exp(-0.5 * (x / sigma) ** 2)
    return k / k.sum()


def blur(array, sigma, wrap=False):
    """Separable Gaussian blur over the first two axes (edges mirrored, or wrapped)."""
    if sigma <= 0:
        return array.copy()
    kernel = gaussian_kernel(sigma)
    radius = len(kernel) // 2
    out = array
    for axis in (0, 1):
        pad = [(0, 0)] * array.ndim
        pad[axis] = (radius, radius)
        padded = np.pad(out, pad, mode="wrap" if wrap else "reflect")
        acc = np.zeros_like(out, dtype=np.float64)
        n = out.shape[axis]
        for i, weight in enumerate(kernel):
            acc += weight * np.take(padded, range(i, i + n), axis=axis)
        out = acc
    return out


def periodic_noise(height, width, sigma, rng):
    """Smooth noise, mean 0 and deviation 1, periodic in both directions."""
    white = rng.standard_normal((height, width))
    fy = np.fft.fftfreq(height)[:, None]
    fx = np.fft.fftfreq(width)[None, :]
    gain = np.exp(-2 * (np.pi * sigma) ** 2 * (fx ** 2 + fy ** 2))
    smooth = np.real(np.fft.ifft2(np.fft.fft2(white) * gain))
    return (smooth - smooth.mean()) / (smooth.std() + 1e-12)


def fractal_noise(height, width, sigmas, rng, periodic=True):
    """Sum of noise octaves (sigma, weight), normalised to deviation 1."""
    total = np.zeros((height, width))
    for sigma, weight in sigmas:
        total += weight * periodic_noise(height, width, sigma, rng)
    return total / (total.std() + 1e-12)


def downsample(array, factor):
    """Box filter by an integer factor (for supersampled drawing)."""
    h, w = array.shape[0] // factor, array.shape[1] // factor
    shape = (h, factor, w, factor) + array.shape[2:]
    return array[:h * factor, :w * factor].reshape(shape).mean(axis=(1, 3))


def vertical_gradient(height, width, top, bottom):
    t = np.linspace(0, 1, height)[:, None, None]
    top = np.asarray(top, np.float64)
    bottom = np.asarray(bottom, np.float64)
    return np.broadcast_to(top + (bottom - top) * t, (height, width, 3)).copy()
