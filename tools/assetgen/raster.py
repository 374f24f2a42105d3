# Raster helpers shared by the pictures: value noise from a fixed seed, mask
# edges and shifts, text masks from the Debian fonts, and fitting a mask into an
# exact box.
import numpy as np
from PIL import Image, ImageDraw, ImageFont

IPA_GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
DEJAVU_SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def _hash01(ix, iy, seed):
    """Deterministic pseudo-random value in [0, 1) for each integer lattice point."""
    h = (ix.astype(np.uint64) * np.uint64(0x9E3779B1)
         + iy.astype(np.uint64) * np.uint64(0x85EBCA77)
         + np.uint64(seed) * np.uint64(0xC2B2AE3D)) & np.uint64(0xFFFFFFFF)
    h ^= h >> np.uint64(15)
    h = (h * np.uint64(0x2C1B3C6D)) & np.uint64(0xFFFFFFFF)
    h ^= h >> np.uint64(12)
    h = (h * np.uint64(0x297A2D39)) & np.uint64(0xFFFFFFFF)
    h ^= h >> np.uint64(15)
    return h.astype(np.float64) / 4294967296.0


def value_noise(width, height, cell, seed, octaves=4):
    """Smooth noise in about [-1, 1]: smoothly interpolated lattice values,
    summed over octaves of halving cell size and amplitude."""
    y, x = np.mgrid[0:height, 0:width].astype(np.float64)
    total = np.zeros((height, width))
    amp, norm = 1.0, 0.0
    for o in range(octaves):
        fx, fy = x / cell + 0.5, y / cell + 0.5
        ix, iy = np.floor(fx), np.floor(fy)
        tx, ty = fx - ix, fy - iy
        sx, sy = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        ix, iy = ix.astype(np.int64) + 1000, iy.astype(np.int64) + 1000
        s = seed * 31 + o
        a = _hash01(ix, iy, s)
        b = _hash01(ix + 1, iy, s)
        c = _hash01(ix, iy + 1, s)
        d = _hash01(ix + 1, iy + 1, s)
        v = (a * (1 - sx) + b * sx) * (1 - sy) + (c * (1 - sx) + d * sx) * sy
        total += amp * (v * 2 - 1)
        norm += amp
        amp *= 0.5
        cell /= 2.0
    return total / norm


def shift(mask, dx, dy):
    """mask moved by (dx, dy); pixels moved in from outside are False."""
    h, w = mask.shape
    out = np.zeros_like(mask)
    xs, xd = (slice(0, w - dx), slice(dx, w)) if dx >= 0 else (slice(-dx, w), slice(0, w + dx))
    ys, yd = (slice(0, h - dy), slice(dy, h)) if dy >= 0 else (slice(-dy, h), slice(0, h + dy))
    out[yd, xd] = mask[ys, xs]
    return out


def erode(mask, steps=1):
    """Erosion by a 4-neighbour cross, `steps` times; outside counts as empty."""
    m = mask.copy()
    for _ in range(steps):
        m = m & shift(m, 1, 0) & shift(m, -1, 0) & shift(m, 0, 1) & shift(m, 0, -1)
    return m


def dilate(mask, steps=1):
    m = mask.copy()
    for _ in range(steps):
        m = m | shift(m, 1, 0) | shift(m, -1, 0) | shift(m, 0, 1) | shift(m, 0, -1)
    return m


def edge(mask):
    """Pixels of the mask that touch a pixel outside it (or the picture's border)."""
    return mask & ~erode(mask)


def bbox(mask):
    """(top, bottom, left, right), inclusive, of the True pixels."""
    rows = np.nonzero(mask.any(axis=1))[0]
    cols = np.nonzero(mask.any(axis=0))[0]
    return int(rows[0]), int(rows[-1]), int(cols[0]), int(cols[-1])


def resample(mask_hi, width, height):
    """The covered fraction of each pixel when a fine mask is shrunk to width by height."""
    img = Image.fromarray(np.where(mask_hi, 255, 0).astype(np.uint8), "L")
    return np.asarray(img.resize((width, height), Image.BOX)).astype(np.float64) / 255.0


def coverage_to_box(mask_hi, width, height):
    """Crops a fine mask to its ink and resamples it to exactly width by height;
    returns the covered fraction of each output pixel."""
    t, b, l, r = bbox(mask_hi)
    return resample(mask_hi[t:b + 1, l:r + 1], width, height)


def fit_mask(mask_hi, width, height, threshold=0.5):
    """Like coverage_to_box, thresholded; the ink touches all four sides of the box
    (an empty outer row or column takes its best-covered pixel)."""
    cov = coverage_to_box(mask_hi, width, height)
    out = cov >= threshold
    for line in (np.s_[0, :], np.s_[-1, :], np.s_[:, 0], np.s_[:, -1]):
        if not out[line].any():
            idx = int(np.argmax(cov[line]))
            view = out[line]
            view[idx] = True
            out[line] = view
    return out


def text_mask(text, font_path, size, stroke=0):
    """Anti-aliased coverage (0..1) of a line of text, cropped to its ink."""
    font = ImageFont.truetype(font_path, size, layout_engine=ImageFont.Layout.BASIC)
    l, t, r, b = font.getbbox(text, stroke_width=stroke)
    img = Image.new("L", (r - l + 8, b - t + 8), 0)
    ImageDraw.Draw(img).text((4 - l, 4 - t), text, fill=255, font=font,
                             stroke_width=stroke, stroke_fill=255)
    a = np.asarray(img).astype(np.float64) / 255.0
    tt, bb, ll, rr = bbox(a > 0)
    return a[tt:bb + 1, ll:rr + 1]
