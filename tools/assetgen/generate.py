#!/usr/bin/python3
# Regenerates every picture and sound of the game from code and fixed seeds,
# byte for byte the same on every run, checks the drawing rules on the files as
# written, and (for the repository's own assets) renders the contact sheet.
#
#   /usr/bin/python3 tools/assetgen/generate.py [--out DIR] [--sheet FILE]
#
# Needs Debian's python3-pil and python3-numpy, fonts-ipafont-gothic and
# fonts-dejavu-core.
import argparse
import os
import sys

sys.dont_write_bytecode = True  # leave no caches in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import numpy as np  # noqa: E402

import bar  # noqa: E402
import pictures  # noqa: E402
import rules  # noqa: E402
import screens  # noqa: E402
import sounds  # noqa: E402
import writers  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
JPEG_QUALITY = 92


def _strip(pics):
    return np.concatenate(pics, axis=1)


def _pal16(*colours):
    """A 16-entry palette starting with the given colours, the rest black."""
    return list(colours) + [(0, 0, 0)] * (16 - len(colours))


def build():
    """All asset files, by name, as bytes."""
    files = {}

    tiles = pictures.block_pictures()
    files["blocks.bmp"] = writers.bmp24(_strip(tiles))
    files["blocks-mask.bmp"] = writers.bmp_mask(np.ones((30, 64 * len(tiles)), bool))

    rgb, opaque = pictures.ball_picture()
    files["ball.bmp"] = writers.bmp24(np.where(opaque[:, :, None], rgb, 0))
    files["ball-mask.bmp"] = writers.bmp_mask(opaque)

    dogs = bar.bar_pictures()
    files["bar.bmp"] = writers.bmp24(_strip([np.where(o[:, :, None], c, 0) for c, o in dogs]))
    files["bar-mask.bmp"] = writers.bmp_mask(_strip([o for _, o in dogs]))

    files["digits.bmp"] = writers.bmp24(_strip(pictures.digit_pictures()))

    files["title.bmp"] = writers.bmp_indexed(
        screens.title_picture(), 4, _pal16(screens.TITLE_GROUND, screens.TITLE_INK))
    letters = screens.gameover_letters()
    files["gameover.bmp"] = writers.bmp_indexed(
        letters.astype(np.uint8), 4, _pal16((0, 0, 0), screens.GAMEOVER_INK))
    files["gameover-mask.bmp"] = writers.bmp_indexed(
        (~letters).astype(np.uint8), 4, _pal16((0, 0, 0), (255, 255, 255)))

    for label, stem in zip(screens.BUTTON_LABELS, ("start", "continue")):
        for highlighted, suffix in ((False, ""), (True, "-hover")):
            files[f"button-{stem}{suffix}.jpg"] = writers.jpeg_progressive(
                screens.button_picture(label, highlighted), JPEG_QUALITY)

    files["icon.ico"] = writers.ico_4bit(pictures.icon_picture(), pictures.PALETTE16)

    files["block.wav"] = writers.wav16(sounds.block_sound(), sounds.RATE, with_fact=True)
    files["bar.wav"] = writers.wav16(sounds.bar_sound(), sounds.RATE)
    files["stage-clear.wav"] = writers.wav16(sounds.stage_clear_sound(), sounds.RATE)
    return files


BUTTONS = [("button-start.jpg", screens.FACE_NORMAL),
           ("button-start-hover.jpg", screens.FACE_HIGHLIGHT),
           ("button-continue.jpg", screens.FACE_NORMAL),
           ("button-continue-hover.jpg", screens.FACE_HIGHLIGHT)]


def check(files):
    """Raises rules.RuleError naming the first rule a file breaks."""
    rules.check_blocks(files, pictures.BLOCK_AVERAGES)
    rules.check_ball(files, pictures.BALL_ROWS, pictures.GREEN)
    rules.check_bar(files)
    rules.check_digits(files)
    rules.check_title(files, screens.TITLE_GROUND, screens.TITLE_INK,
                      [box for box, _ in screens.TITLE_DOGS], screens.CAPTION_BOX)
    rules.check_gameover(files, screens.GAMEOVER_INK, screens.GAMEOVER_BOX)
    label_cols = []
    for text, left, width in screens.BUTTON_LABELS:
        label_cols += [(left, left + width - 1)] * 2
    rules.check_buttons(files, BUTTONS, screens.BUTTON_GREEN, label_cols)
    rules.check_icon(files, pictures.PALETTE16)
    rules.check_sounds(files)


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Regenerates the game's pictures and sounds.")
    parser.add_argument("--out", help="folder for the asset files (default: the repository's "
                                      "assets/)")
    parser.add_argument("--sheet", help="also render the contact sheet PNG here (default "
                                        "without --out: the repository's docs/contact-sheet.png)")
    args = parser.parse_args(argv)
    out = args.out or os.path.join(REPO, "assets")
    sheet_path = args.sheet or (None if args.out else os.path.join(REPO, "docs",
                                                                  "contact-sheet.png"))
    files = build()
    try:
        check(files)
    except rules.RuleError as e:
        print(f"generate.py: rule broken, nothing written: {e}", file=sys.stderr)
        return 1
    os.makedirs(out, exist_ok=True)
    for name, data in sorted(files.items()):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    if sheet_path:
        import sheet

        sheet.render(files, sheet_path)
    print(f"generate.py: wrote {len(files)} files to {out}"
          + (f" and {sheet_path}" if sheet_path else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
