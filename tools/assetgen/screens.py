# The full-size pictures: the title screen with its four dogs and caption, the
# GAME OVER lettering with its mask, and the four button faces.
import numpy as np

import dog
from raster import (DEJAVU_SANS_BOLD, IPA_GOTHIC, bbox, erode, fit_mask, resample,
                    text_mask)

CAPTION = "ゾルミちゃんブロック"
TITLE_GROUND = (121, 196, 113)
TITLE_INK = (199, 226, 159)
GAMEOVER_INK = (201, 227, 162)
BUTTON_GREEN = (0, 160, 97)
FACE_NORMAL = (199, 226, 159)
FACE_HIGHLIGHT = (254, 249, 157)

# Where the title's parts stand: (top, left, width, height) of each dog with its
# picture (step, facing left), and the caption's box.
TITLE_DOGS = [
    ((28, 26, 207, 140), (0, True)),
    ((28, 267, 207, 140), (1, True)),
    ((332, 26, 207, 140), (0, False)),
    ((332, 267, 207, 140), (1, False)),
]
CAPTION_BOX = (226, 41, 417, 47)


def dog_silhouette(step, left, width, height, ss=4):
    """The dog filling exactly width by height pixels, with its inner lines (legs,
    ear, topknot, tail, bow, eye, nose, mouth) cut out of the silhouette."""
    sx, sy = width / dog.WIDTH, height / dog.HEIGHT
    layers = dog.sample(dog.parts(step, bow=left), width + 4, height + 4, sx, sy, ss=ss,
                        mirror=left)
    union = np.zeros_like(layers[0][2])
    for _, _, m in layers:
        union |= m
    band = max(1, int(round(ss * 1.1)))
    lines = np.zeros_like(union)
    covered = np.zeros_like(union)
    for _, kind, m in reversed(layers):  # front to back: what is visible of each
        seen = m & ~covered
        if kind in ("eye", "nose", "mouth"):
            lines |= seen
        elif kind != "tongue":
            lines |= seen & ~erode(m, band)
        covered |= m
    lines &= erode(union, band + 1)
    t, b, l, r = bbox(union)
    ink = fit_mask(union, width, height)
    cut = resample(lines[t:b + 1, l:r + 1], width, height) >= 0.5
    return ink & ~(cut & erode(ink))


def title_picture():
    """500 by 500 palette indexes: 0 the green ground, 1 the pale green drawing."""
    idx = np.zeros((500, 500), np.uint8)
    for (top, left, w, h), (step, facing_left) in TITLE_DOGS:
        idx[top:top + h, left:left + w][dog_silhouette(step, facing_left, w, h)] = 1
    top, left, w, h = CAPTION_BOX
    text = text_mask(CAPTION, IPA_GOTHIC, 240, stroke=11) >= 0.5
    idx[top:top + h, left:left + w][fit_mask(text, w, h)] = 1
    return idx


GAMEOVER_BOX = (4, 6, 488, 133)


def gameover_letters():
    """500 by 140 mask of the GAME OVER lettering: tall, plain capitals."""
    out = np.zeros((140, 500), bool)
    top, left, w, h = GAMEOVER_BOX
    text = text_mask("GAME OVER", DEJAVU_SANS_BOLD, 300) >= 0.5
    out[top:top + h, left:left + w] = fit_mask(text, w, h)
    return out


def _label(text, width):
    """Coverage of a button label exactly `width` pixels wide, height to scale."""
    ink = text_mask(text, IPA_GOTHIC, 320, stroke=9) >= 0.5
    hh, ww = ink.shape
    height = int(round(width * hh / ww))
    t, b, l, r = bbox(ink)
    return resample(ink[t:b + 1, l:r + 1], width, height)


BUTTON_LABELS = [("スタート", 43, 113), ("つづき", 58, 84)]


def button_picture(label, highlighted):
    """200 by 40 RGB: green border of 5 pixels, flat face, centred green label."""
    text, left, width = label
    face = np.array(FACE_HIGHLIGHT if highlighted else FACE_NORMAL, np.float64)
    green = np.array(BUTTON_GREEN, np.float64)
    rgb = np.empty((40, 200, 3), np.float64)
    rgb[:, :] = green
    rgb[5:35, 5:195] = face
    cov = _label(text, width)
    h = cov.shape[0]
    top = (40 - h) // 2
    region = rgb[top:top + h, left:left + width]
    region[:] = region * (1 - cov[:, :, None]) + green * cov[:, :, None]
    return np.rint(rgb).astype(np.uint8)
