# The running dog of the bar pictures, the title and the icon, as a stack of
# simple shapes in an 80 by 55 unit box (facing right); any picture samples the
# shapes at its own scale, so all three show the same dog.
import math

import numpy as np

WIDTH, HEIGHT = 80, 55


def ellipse(cx, cy, rx, ry, fluff=0.0, lobes=0, phase=0.0, rot=0.0):
    """A (possibly rotated) ellipse whose rim carries outward scallops when
    fluff > 0: lobes bumps of relative height fluff."""
    c, s = math.cos(rot), math.sin(rot)

    def inside(u, v):
        du, dv = u - cx, v - cy
        a, b = (du * c + dv * s) / rx, (-du * s + dv * c) / ry
        d = np.hypot(a, b)
        if fluff <= 0:
            return d <= 1.0
        theta = np.arctan2(b, a)
        return d <= 1.0 + fluff * np.abs(np.sin(lobes * theta / 2 + phase))

    return inside


def capsule(x0, y0, r0, x1, y1, r1, fluff=0.0, lobes=0):
    """A limb: points within a radius growing from r0 to r1 along a segment; with
    fluff > 0 the radius swells lobes times along the way by up to fluff units."""
    ex, ey = x1 - x0, y1 - y0
    ll = ex * ex + ey * ey

    def inside(u, v):
        t = np.clip(((u - x0) * ex + (v - y0) * ey) / ll, 0.0, 1.0)
        px, py = x0 + t * ex, y0 + t * ey
        r = r0 + (r1 - r0) * t
        if fluff > 0:
            r = r + fluff * np.abs(np.sin(lobes * math.pi * t))
        return np.hypot(u - px, v - py) <= r

    return inside


def triangle(a, b, c):
    """A filled triangle with corners a, b and c."""

    def side(p, q, u, v):
        return (q[0] - p[0]) * (v - p[1]) - (q[1] - p[1]) * (u - p[0])

    def inside(u, v):
        s1, s2, s3 = side(a, b, u, v), side(b, c, u, v), side(c, a, u, v)
        return ((s1 >= 0) & (s2 >= 0) & (s3 >= 0)) | ((s1 <= 0) & (s2 <= 0) & (s3 <= 0))

    return inside


def union(*shapes):
    def inside(u, v):
        m = shapes[0](u, v)
        for s in shapes[1:]:
            m = m | s(u, v)
        return m

    return inside


def _leg(hip, foot, r_hip, r_foot, toe):
    """A fluffy leg from hip to foot with a paw pointing toe units ahead."""
    (hx, hy), (fx, fy) = hip, foot
    return union(capsule(hx, hy, r_hip, fx, fy, r_foot, fluff=0.9, lobes=3),
                 ellipse(fx + toe * 0.6, fy + 0.3, r_foot + 1.6, 3.0, fluff=0.15, lobes=7))


# Parts, back to front. Each entry: (name, kind, shape). Kinds choose the paint:
# "far" limbs are shaded darker, "fur" is white fluff, "bow", "eye", "nose",
# "mouth", "tongue" are details.
def parts(step, bow):
    """step 0: legs stretched out; step 1: legs gathered, head one unit lower
    and the body one unit higher (the bounce of the run)."""
    hd = 1.0 if step == 1 else 0.0  # head drop
    bu = -1.0 if step == 1 else 0.0  # body rise
    out = []
    if step == 0:
        far_front = _leg((55, 37 + bu), (66.0, 50.5), 4.4, 3.0, 1)
        far_hind = _leg((25, 36 + bu), (14.5, 50.0), 4.8, 3.0, -1)
        near_front = _leg((60, 37 + bu), (72.0, 51.4), 5.0, 3.2, 1)
        near_hind = _leg((19, 36 + bu), (5.8, 51.4), 5.6, 3.2, -1)
    else:
        far_front = _leg((54, 37 + bu), (47.0, 50.5), 4.4, 3.0, 1)
        far_hind = _leg((26, 36 + bu), (36.0, 50.0), 4.8, 3.0, 1)
        near_front = _leg((59, 37 + bu), (55.0, 51.4), 5.0, 3.2, 1)
        near_hind = _leg((20, 36 + bu), (28.0, 51.4), 5.6, 3.2, 1)
    out.append(("far_hind", "far", far_hind))
    out.append(("far_front", "far", far_front))
    out.append(("tail", "fur", union(
        ellipse(10.2, 25.8 + bu, 9.0, 9.2, fluff=0.13, lobes=10, phase=0.5),
        ellipse(8.0, 26.0 + bu, 8.2, 6.4))))
    out.append(("body", "fur", union(
        ellipse(36.0, 29.8 + bu, 24.0, 10.8, fluff=0.09, lobes=16, phase=0.3),
        ellipse(57.0, 32.0 + bu, 10.5, 10.5, fluff=0.10, lobes=9),
        ellipse(20.0, 33.5 + bu, 9.5, 7.5, fluff=0.10, lobes=7))))
    out.append(("hind", "fur", near_hind))
    out.append(("front", "fur", near_front))
    out.append(("head", "fur", union(
        ellipse(63.0, 20.8 + hd, 12.0, 10.0, fluff=0.07, lobes=12, phase=0.2),
        ellipse(74.0, 25.5 + hd, 7.6, 5.6))))
    out.append(("ear", "fur", ellipse(55.6, 26.0 + hd, 4.4, 8.6, fluff=0.16, lobes=9,
                                      phase=0.4, rot=0.3)))
    out.append(("topknot", "fur", ellipse(62.0, 9.3 + hd, 8.6, 8.6, fluff=0.10, lobes=13,
                                          phase=0.9)))
    if bow:
        out.append(("bow", "bow", union(
            triangle((56.0, 4.6 + hd), (50.2, 1.0 + hd), (50.6, 8.8 + hd)),
            triangle((56.0, 4.6 + hd), (61.6, 0.4 + hd), (62.0, 7.8 + hd)),
            ellipse(56.0, 4.6 + hd, 2.0, 2.2))))
    out.append(("eye", "eye", ellipse(67.4, 19.4 + hd, 1.6, 2.0)))
    out.append(("nose", "nose", ellipse(78.4, 23.0 + hd, 2.0, 1.6)))
    out.append(("mouth", "mouth", capsule(77.6, 27.6 + hd, 0.5, 72.6, 28.4 + hd, 0.5)))
    out.append(("tongue", "tongue", ellipse(74.6, 29.6 + hd, 1.7, 1.5)))
    return out


def sample(shapes, width, height, scale_x, scale_y, ss=1, mirror=False):
    """Masks of each part on a width by height grid, one unit = scale pixels,
    ss by ss samples per pixel (returned at ss times the resolution)."""
    xs = (np.arange(width * ss) + 0.5) / (ss * scale_x)
    ys = (np.arange(height * ss) + 0.5) / (ss * scale_y)
    if mirror:
        xs = WIDTH - xs
    u, v = np.meshgrid(xs, ys)
    return [(name, kind, shape(u, v)) for name, kind, shape in shapes]
