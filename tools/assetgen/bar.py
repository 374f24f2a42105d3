# The four bar pictures: the white running dog, painted shape by shape with a
# wine-red outline and grey shading, facing right (0, 1) and left with a bow (2, 3).
import numpy as np

import dog
from raster import bbox, edge, erode, shift, value_noise

OUTLINE = (104, 22, 46)
WHITE = (255, 255, 255)
LIGHT = (226, 226, 228)
CURL = (236, 236, 238)
GREY = (188, 186, 190)
FAR_FILL = (214, 212, 216)
FAR_SHADE = (172, 170, 176)
BOW = (40, 222, 242)
BOW_SHADE = (0, 152, 196)
BOW_LINE = (0, 88, 120)
EYE = (46, 14, 30)
NOSE = (40, 14, 24)
TONGUE = (238, 110, 136)


def _below_right(mask, dx, dy):
    """Pixels of the mask whose neighbour (dx, dy) further down-right is outside it."""
    return mask & ~shift(mask, -dx, -dy)


def paint_dog(layers, shape):
    h, w = shape
    rgb = np.zeros((h, w, 3), np.uint8)
    opaque = np.zeros((h, w), bool)

    def put(mask, colour):
        rgb[mask] = colour
        opaque[mask] = True

    # Contour lines of a fine noise field, drawn faintly inside the fur: curls.
    curls = np.abs(value_noise(w, h, 4.0, seed=7, octaves=2)) < 0.07

    for name, kind, m in layers:
        if not m.any():
            continue
        if kind in ("fur", "far"):
            fill, shade = (WHITE, GREY) if kind == "fur" else (FAR_FILL, FAR_SHADE)
            put(m, fill)
            if kind == "fur":
                put(erode(m, 2) & curls, CURL)
                put(_below_right(m, 1, 3), LIGHT)
            put(_below_right(m, 1, 2), shade)
            put(edge(m), OUTLINE)
        elif kind == "bow":
            put(m, BOW)
            put(edge(m) & ~shift(m, 1, 1), BOW_SHADE)
            put(edge(m) & ~shift(m, -1, -1), BOW_LINE)
        elif kind == "eye":
            put(m, EYE)
            t, _, l, _ = bbox(m)
            put(np.s_[t, l], WHITE)
        elif kind == "nose":
            put(m, NOSE)
        elif kind == "mouth":
            put(m, OUTLINE)
        elif kind == "tongue":
            put(m, TONGUE)
    return rgb, opaque


def bar_pictures():
    """Returns a list of four (rgb, opaque) pictures of 80 by 55."""
    out = []
    for index in range(4):
        step, left = index % 2, index >= 2
        layers = dog.sample(dog.parts(step, bow=left), dog.WIDTH, dog.HEIGHT, 1.0, 1.0,
                            mirror=left)
        out.append(paint_dog(layers, (dog.HEIGHT, dog.WIDTH)))
    return out
