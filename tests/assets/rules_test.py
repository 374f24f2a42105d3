# The generator's rule checks pass on the generated set and stop each kind of
# broken picture or sound the game's drawing and playing would suffer from.
import io
import os
import struct
import sys
import unittest

import numpy as np
from PIL import Image

REPO = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
sys.path.insert(0, os.path.join(REPO, "tools", "assetgen"))

import generate  # noqa: E402
import rules  # noqa: E402
import writers  # noqa: E402


def rgb(data):
    return np.array(Image.open(io.BytesIO(data)).convert("RGB"))


def opaque(data):
    return (rgb(data) == 0).all(axis=2)


def indexes(data, palette):
    px = rgb(data)
    out = np.zeros(px.shape[:2], np.uint8)
    for i, c in enumerate(palette):
        out[(px == c).all(axis=2)] = i
    return out


def edit24(name, change):
    def apply(files):
        px = rgb(files[name])
        change(px)
        files[name] = writers.bmp24(px)
    return apply


def edit_mask(name, change):
    def apply(files):
        op = opaque(files[name])
        change(op)
        files[name] = writers.bmp_mask(op)
    return apply


def edit4(name, palette, change):
    def apply(files):
        idx = indexes(files[name], palette)
        change(idx)
        files[name] = writers.bmp_indexed(idx, 4, palette + [(0, 0, 0)] * (16 - len(palette)))
    return apply


def set_px(y, x, value):
    def change(a):
        a[y, x] = value
    return change


def wav_frames(data):
    chunks = dict(rules.wav_chunks(data, "wave"))
    ch = struct.unpack_from("<H", chunks["fmt "], 2)[0]
    return np.frombuffer(chunks["data"], "<i2").reshape(-1, ch).squeeze()


def edit_wav(name, change, fact=None):
    def apply(files):
        pcm = change(wav_frames(files[name]).astype(np.int64))
        with_fact = (b"fact" in files[name]) if fact is None else fact
        files[name] = writers.wav16(pcm.astype(np.int16), 22050, with_fact=with_fact)
    return apply


def rejpeg(name, **settings):
    def apply(files):
        out = io.BytesIO()
        Image.open(io.BytesIO(files[name])).convert("RGB").save(out, "JPEG", quality=92,
                                                                **settings)
        files[name] = out.getvalue()
    return apply


def both(*edits):
    def apply(files):
        for e in edits:
            e(files)
    return apply


def see_through_icon(files):
    files["icon.ico"] = files["icon.ico"][:-1] + b"\x01"


def shift_red(px):
    px[:, 3 * 64:4 * 64, 0] -= 3


def blank_column(a):
    a[:, 11, :] = 0


TITLE = [(121, 196, 113), (199, 226, 159)]
GAMEOVER = [(0, 0, 0), (201, 227, 162)]
BW = [(0, 0, 0), (255, 255, 255)]

# (what is broken, how, the words of the rule it breaks)
FAULTS = [
    ("bar head trail", edit_mask("bar-mask.bmp", set_px(5, 20, True)),
     "bar.bmp picture 0: rows 0-13 opaque only within columns (44, 79)"),
    ("left bar head on the right", edit_mask("bar-mask.bmp", set_px(6, 3 * 80 + 40, True)),
     "bar.bmp picture 3: rows 0-13 opaque only within columns (0, 35)"),
    ("second step head not lower", edit_mask("bar-mask.bmp", set_px(0, 80 + 60, True)),
     "bar.bmp picture 1: row 0 is empty"),
    ("tail too high", edit_mask("bar-mask.bmp", set_px(14, 5, True)),
     "bar.bmp picture 0: the tail begins at row 15"),
    ("body gap", both(edit_mask("bar-mask.bmp", set_px(25, 0, False)),
                      edit24("bar.bmp", set_px(25, 0, (0, 0, 0)))),
     "spans all 80 columns"),
    ("stray colour under the mask", edit24("bar.bmp", set_px(0, 2, (40, 40, 40))),
     "bar.bmp picture 0: transparent pixels are black"),
    ("ball row too wide", edit_mask("ball-mask.bmp", set_px(0, 4, True)),
     "ball.bmp: row 0 is 6 pixels wide"),
    ("block average off", edit24("blocks.bmp", shift_red), "blocks.bmp picture 3: average"),
    ("block with a hole", both(edit_mask("blocks-mask.bmp", set_px(10, 8 * 64 + 30, False)),
                               edit24("blocks.bmp", set_px(10, 8 * 64 + 30, (0, 0, 0)))),
     "blocks.bmp picture 8: every pixel is opaque"),
    ("digit over its gap column", edit24("digits.bmp", set_px(10, 4 * 12 + 11, (128,) * 3)),
     "digits.bmp picture 4: rows 0 and 19 and column 11 are black"),
    ("blank not blank", edit24("digits.bmp", set_px(10, 10 * 12 + 5, (192,) * 3)),
     "digits.bmp picture 10"),
    ("digit in a third grey", edit24("digits.bmp", set_px(9, 2 * 12 + 5, (100,) * 3)),
     "digits.bmp picture 2: white, the greys"),
    ("overlay mask off by a pixel", edit4("gameover-mask.bmp", BW, set_px(2, 250, 0)),
     "black exactly where gameover.bmp is not black"),
    ("title with a third colour", edit4("title.bmp", TITLE + [(0, 0, 0)], set_px(300, 10, 2)),
     "title.bmp: colours"),
    ("title drawn outside its parts", edit4("title.bmp", TITLE, set_px(200, 10, 1)),
     "nothing drawn outside"),
    ("lettering outside its box", both(edit4("gameover.bmp", GAMEOVER, set_px(2, 250, 1)),
                                       edit4("gameover-mask.bmp", BW, set_px(2, 250, 0))),
     "gameover.bmp: lettering fills rows 4-136"),
    ("baseline button", rejpeg("button-start.jpg", subsampling=0),
     "button-start.jpg: progressive"),
    ("subsampled button", rejpeg("button-continue-hover.jpg", progressive=True, subsampling=2),
     "button-continue-hover.jpg: three components without subsampling"),
    ("icon with a see-through pixel", see_through_icon, "icon.ico: no transparent pixels"),
    ("block sound without fact", edit_wav("block.wav", lambda p: p, fact=False),
     "block.wav: chunks"),
    ("clipped bar sound", edit_wav("bar.wav", lambda p: np.clip(p * 2, -32768, 32767)),
     "bar.wav: no sample near full scale"),
    ("mono stage clear", edit_wav("stage-clear.wav", lambda p: np.stack([p[:, 0]] * 2, 1)),
     "stage-clear.wav: the channels differ"),
    ("stage clear ringing to the end", edit_wav(
        "stage-clear.wav", lambda p: p + (np.arange(35500) % 50 < 25)[:, None] * 2000),
     "near silence in the last 0.3 s"),
    ("bar knocks, the first the loudest", edit_wav(
        "bar.wav", lambda p: np.where(np.arange(2972) < 220, p * 1.1, p * 0.5)),
     "the last the loudest"),
]


class AssetRules(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = generate.build()

    def test_generated_set_keeps_every_rule(self):
        generate.check(dict(self.files))

    def test_each_broken_file_is_stopped_with_its_rule(self):
        for what, breaks, words in FAULTS:
            with self.subTest(what):
                files = dict(self.files)
                breaks(files)
                self.assertNotEqual(files, self.files, "the fault changed nothing")
                with self.assertRaises(rules.RuleError) as raised:
                    generate.check(files)
                self.assertIn(words, str(raised.exception))


if __name__ == "__main__":
    unittest.main(verbosity=2)
