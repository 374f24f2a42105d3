# The small playfield pictures: the nine block tiles, the ball, the score digits
# and the 16-colour window icon.
import numpy as np

import dog
from raster import (DEJAVU_SANS_BOLD, bbox, coverage_to_box, edge, erode, fit_mask, resample,
                    shift, text_mask, value_noise)

BLOCK_W, BLOCK_H = 64, 30

# Average colour of each block kind, 0 to 8.
BLOCK_AVERAGES = [
    (222, 222, 222),  # white to light grey
    (211, 239, 241),  # pale cyan
    (195, 218, 241),  # pale sky blue
    (229, 203, 241),  # pale lavender
    (241, 193, 238),  # pale pink
    (241, 208, 208),  # pale rose
    (240, 234, 198),  # pale cream yellow
    (231, 241, 215),  # pale yellow-green
    (203, 241, 214),  # pale mint green
]

GREEN = (121, 196, 113)


def _tile_tone():
    """Relief and marbling of a tile as a tone per pixel: above 0 mixes the tile
    colour toward white, below 0 darkens it."""
    h, w = BLOCK_H, BLOCK_W
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    cloud = value_noise(w, h, 14.0, seed=11, octaves=4)
    swirl = value_noise(w, h, 20.0, seed=12, octaves=3)
    veins = np.sin(x * 0.17 + y * 0.32 + swirl * 8.0)
    tone = 0.20 * cloud + 0.12 * veins ** 5
    tone = np.where(tone < 0, tone * 0.5, tone)  # shadows of the marbling stay soft
    # Shaded band inside the bottom edge, darkest on the last row.
    for i, t in enumerate([-0.04, -0.08, -0.12, -0.17, -0.23]):
        tone[h - 5 + i, :] = np.minimum(tone[h - 5 + i, :] * 0.4 + t, t)
    # Shaded band inside the left edge.
    for i, t in enumerate([-0.15, -0.10, -0.05]):
        tone[:, 2 + i] = np.minimum(tone[:, 2 + i] * 0.5 + t, t)
    # Bright top edge, then the dark stripe down the left edge over everything.
    tone[0, 2:] = 0.62
    tone[1, 3:] = 0.36
    tone[2, 4:] = np.maximum(tone[2, 4:], 0.14)
    tone[:, 0] = -0.42
    tone[:, 1] = -0.34
    return tone


def _shade(base, tone):
    c = np.where(tone >= 0, base + (255.0 - base) * tone, base * (1.0 + tone))
    return np.clip(np.rint(c), 0, 255)


def block_pictures():
    """Nine 64 by 30 tiles whose average colours match BLOCK_AVERAGES."""
    tone = _tile_tone()
    tiles = []
    for avg in BLOCK_AVERAGES:
        rgb = np.zeros((BLOCK_H, BLOCK_W, 3), np.uint8)
        for ch in range(3):
            lo, hi = 0.0, 255.0  # the mean grows with the base colour: bisect
            for _ in range(60):
                mid = (lo + hi) / 2
                if _shade(mid, tone).mean() < avg[ch]:
                    lo = mid
                else:
                    hi = mid
            best = min((lo, hi), key=lambda b: abs(_shade(b, tone).mean() - avg[ch]))
            rgb[:, :, ch] = _shade(best, tone)
        tiles.append(rgb)
    return tiles


BALL_ROWS = [6, 10, 12, 14, 14, 16, 16, 16, 16, 16, 16, 14, 14, 12, 10, 6]

# The monogram: a capital Z, 7 wide and 12 tall.
_MONOGRAM = [
    "#######",
    "#######",
    ".....##",
    "....##.",
    "...##..",
    "..##...",
    "..##...",
    ".##....",
    "##.....",
    "##.....",
    "#######",
    "#######",
]


def ball_picture():
    rgb = np.zeros((16, 16, 3), np.uint8)
    opaque = np.zeros((16, 16), bool)
    for y, width in enumerate(BALL_ROWS):
        left = (16 - width) // 2
        opaque[y, left:left + width] = True
    rgb[opaque] = (255, 255, 255)
    # A faint shade along the lower right of the rim gives the ball its roundness.
    yy, xx = np.mgrid[0:16, 0:16]
    rim = edge(opaque) & ((xx - 7.5) * 0.6 + (yy - 7.5) * 0.8 > 3.0)
    rgb[rim] = (222, 230, 222)
    for r, line in enumerate(_MONOGRAM):
        for c, ch in enumerate(line):
            if ch == "#":
                rgb[2 + r, 4 + c] = GREEN
    return rgb, opaque


DIGIT_W, DIGIT_H = 12, 20


def digit_pictures():
    """Digits 0 to 9 in white with two greys of smoothing, then the blank (10)."""
    # Every glyph gets the same vertical scale: the font's digits share a height.
    pictures = []
    for d in range(10):
        cov_hi = text_mask(str(d), DEJAVU_SANS_BOLD, 240) >= 0.5
        h_hi, w_hi = cov_hi.shape
        width = max(5, min(10, int(round(w_hi * 18 / h_hi * 0.78))))
        cov = coverage_to_box(cov_hi, width, 18)
        level = np.select([cov >= 0.72, cov >= 0.45, cov >= 0.2], [255, 192, 128], 0)
        cell = np.zeros((DIGIT_H, DIGIT_W), np.uint8)
        left = (11 - width + 1) // 2
        cell[1:19, left:left + width] = level
        pictures.append(np.repeat(cell[:, :, None], 3, axis=2))
    pictures.append(np.zeros((DIGIT_H, DIGIT_W, 3), np.uint8))
    return pictures


# The standard 16-colour palette, by index.
PALETTE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
_TEAL, _LIME, _WHITE = 6, 10, 15


def icon_picture():
    """32 by 32 palette indexes: the dog facing left with its bow in the lower half,
    the green ball with its monogram upper right, on dark teal."""
    idx = np.full((32, 32), _TEAL, np.uint8)
    # The ball: a lime disc with a white Z.
    yy, xx = np.mgrid[0:32, 0:32]
    disc = (xx - 24.5) ** 2 + (yy - 7.0) ** 2 <= 6.6 ** 2
    idx[disc] = _LIME
    z = fit_mask(text_mask("Z", DEJAVU_SANS_BOLD, 200) >= 0.5, 6, 8, threshold=0.45)
    idx[3:11, 22:28][z] = _WHITE
    # The dog: its shapes sampled finely and reduced to a 28 by 19 box, then drawn
    # with the bar pictures' outline, shading, eye, nose and bow in palette colours.
    w, h, left, top = 30, 21, 1, 11
    ss = 8
    scale = w / dog.WIDTH
    layers = dog.sample(dog.parts(0, bow=True), w + 2, h + 2, scale, scale, ss=ss,
                        mirror=True)
    union = np.zeros_like(layers[0][2])
    for _, kind, m in layers:
        union |= m
    t, b, l, r = bbox(union)
    cov = {}
    for name, kind, m in layers:
        cov[name] = resample(m[t:b + 1, l:r + 1], w, h)
    body = fit_mask(union, w, h, threshold=0.34)
    sil = body.copy()
    out = np.full((h, w), -1, np.int16)
    out[sil] = _WHITE
    far = np.zeros((h, w), bool)
    for name in ("far_hind", "far_front"):
        far |= cov[name] >= 0.5
    near = np.zeros((h, w), bool)
    for name in ("tail", "body", "hind", "front", "head", "ear", "topknot"):
        near |= cov[name] >= 0.5
    out[sil & far & ~near] = 7
    out[sil & ~shift(sil, 0, -1)] = 7  # shade along the underside
    # Inner lines that make the topknot and the tail read as balls of fluff.
    masks = {name: m for name, _, m in layers}
    band = ss // 2 + 1
    lines = ((masks["topknot"] & ~erode(masks["topknot"], band))
             | (masks["body"] & ~erode(masks["body"], band) & masks["tail"]))
    inner = resample(lines[t:b + 1, l:r + 1], w, h) >= 0.3
    out[inner & erode(sil)] = 8
    out[edge(sil)] = 1
    out[cov["bow"] >= 0.4] = 14
    for name in ("eye", "nose"):
        c = cov[name]
        out[np.unravel_index(int(np.argmax(c)), c.shape)] = 0
    region = idx[top:top + h, left:left + w]
    region[out >= 0] = out[out >= 0]
    return idx
