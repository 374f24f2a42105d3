# The contact sheet: every picture as decoded from its file, enlarged with
# nearest-neighbour so pixels stay crisp, masked pictures shown as the game draws
# them over the playfield, and the three sounds as waveforms, each labelled.
import io
import struct

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from raster import DEJAVU_SANS, DEJAVU_SANS_BOLD
from rules import wav_chunks

GROUND = (88, 88, 92)
PLAYFIELD = (0, 128, 0)
LABEL = (236, 236, 236)
WIDTH = 1300


def _decode(data):
    return np.asarray(Image.open(io.BytesIO(data)).convert("RGB"))


def _mask(data):
    return (_decode(data) == 0).all(axis=2)


def _big(px, k):
    return np.repeat(np.repeat(px, k, axis=0), k, axis=1)


def _over_playfield(px, opaque):
    out = np.empty_like(px)
    out[:] = PLAYFIELD
    out[opaque] = px[opaque]
    return out


def _wave(data, width, height):
    chunks = dict(wav_chunks(data, "wave"))
    channels = struct.unpack_from("<H", chunks["fmt "], 2)[0]
    pcm = np.frombuffer(chunks["data"], "<i2").reshape(-1, channels) / 32768.0
    img = np.empty((height, width, 3), np.uint8)
    img[:] = (24, 24, 28)
    img[height // 2, :] = (70, 70, 76)
    colours = [(120, 230, 140), (240, 170, 90)]
    frames = pcm.shape[0]
    for c in range(channels):
        for x in range(width):
            a = x * frames // width
            seg = pcm[a:max(a + 1, (x + 1) * frames // width), c]
            lo = int(round((1 - seg.max()) * (height - 1) / 2))
            hi = int(round((1 - seg.min()) * (height - 1) / 2))
            img[lo:hi + 1, x] = colours[c] if c == 0 else (
                (np.array(colours[1]) + img[lo:hi + 1, x]) // 2)
    return img


class _Sheet:
    def __init__(self):
        self.items = []  # (x, y, array, label)
        self.y = 16
        self.font = ImageFont.truetype(DEJAVU_SANS, 15, layout_engine=ImageFont.Layout.BASIC)
        self.head = ImageFont.truetype(DEJAVU_SANS_BOLD, 20, layout_engine=ImageFont.Layout.BASIC)
        self.texts = []

    def heading(self, text):
        self.texts.append((16, self.y, text, self.head))
        self.y += 30

    def row(self, entries, gap=24):
        """entries: (array, label); placed left to right, labels underneath."""
        x, tallest = 16, 0
        for px, label in entries:
            self.items.append((x, self.y, px))
            self.texts.append((x, self.y + px.shape[0] + 4, label, self.font))
            x += px.shape[1] + gap
            tallest = max(tallest, px.shape[0])
        self.y += tallest + 34

    def save(self, path):
        img = np.empty((self.y, WIDTH, 3), np.uint8)
        img[:] = GROUND
        for x, y, px in self.items:
            img[y:y + px.shape[0], x:x + px.shape[1]] = px
        pil = Image.fromarray(img)
        draw = ImageDraw.Draw(pil)
        for x, y, text, font in self.texts:
            draw.text((x, y), text, fill=LABEL, font=font)
        pil.save(path, "PNG", optimize=False, compress_level=9)


def render(files, path):
    s = _Sheet()
    s.heading("Block tiles 0-8 (blocks.bmp, x2, as drawn on the playfield)")
    blocks = _decode(files["blocks.bmp"])
    s.row([(_big(blocks[:, 64 * i:64 * (i + 1)], 2), f"{i}") for i in range(5)], gap=16)
    s.row([(_big(blocks[:, 64 * i:64 * (i + 1)], 2), f"{i}") for i in range(5, 9)], gap=16)

    s.heading("Ball, digits 0-9 and blank, icon")
    ball = _over_playfield(_decode(files["ball.bmp"]), _mask(files["ball-mask.bmp"]))
    digits = _decode(files["digits.bmp"])
    icon = _decode(files["icon.ico"])
    s.row([(_big(ball, 8), "ball.bmp x8"), (_big(digits, 4), "digits.bmp x4"),
           (_big(icon, 6), "icon.ico x6")])

    s.heading("Bar pictures 0-3 (bar.bmp x3 over the playfield; mask below)")
    strip = _decode(files["bar.bmp"])
    mask = _mask(files["bar-mask.bmp"])
    s.row([(_big(_over_playfield(strip[:, 80 * i:80 * (i + 1)], mask[:, 80 * i:80 * (i + 1)]), 3),
            f"{i}") for i in range(4)], gap=12)
    s.row([(_big(np.where(mask[:, :, None], 0, 255).astype(np.uint8), 2), "bar-mask.bmp x2")])

    s.heading("Buttons (x2): normal and highlighted")
    s.row([(_big(_decode(files[n]), 2), n) for n in ("button-start.jpg", "button-start-hover.jpg")])
    s.row([(_big(_decode(files[n]), 2), n)
           for n in ("button-continue.jpg", "button-continue-hover.jpg")])

    s.heading("Title (x1) and the game-over overlay: mask ANDed, then picture ORed")
    over = _decode(files["gameover.bmp"])
    omask = _decode(files["gameover-mask.bmp"])
    scene = np.empty((140, 500, 3), np.uint8)
    scene[:] = PLAYFIELD
    for r in range(3):  # block rows 1 to 3 reach under the lettering
        y = 64 + 31 * r
        h = min(30, 140 - y)
        for i in range(7):
            k = (i + r) % 9
            scene[y:y + h, 7 + 70 * i:71 + 70 * i] = blocks[:h, 64 * k:64 * (k + 1)]
    combined = (scene & omask) | over
    right = np.concatenate([over, np.full((12, 500, 3), GROUND, np.uint8), omask,
                            np.full((12, 500, 3), GROUND, np.uint8), combined], axis=0)
    s.row([(_decode(files["title.bmp"]), "title.bmp"),
           (right, "gameover.bmp, gameover-mask.bmp, both over blocks")])

    s.heading("Sounds (left channel green, right orange)")
    s.row([(_wave(files[n], 400, 90), n) for n in ("block.wav", "bar.wav", "stage-clear.wav")])
    s.save(path)
