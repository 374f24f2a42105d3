# The rules the game's drawing code relies on, checked on the asset files as
# written (decoded again from their bytes): sizes, counts, formats, the ball's
# rows, the bar's opaque areas, the digits' cells, the overlay's exact mask, the
# opaque title, the block colours and the sounds' layout and levels.
import io
import struct

import numpy as np
from PIL import Image


class RuleError(Exception):
    pass


def require(cond, message):
    if not cond:
        raise RuleError(message)


# ---------------------------------------------------------------- file parsing

def bmp_header(data, name):
    require(data[:2] == b"BM" and len(data) >= 54, f"{name}: not a BMP file")
    size, offset = struct.unpack_from("<I4xI", data, 2)
    hsize, w, h, planes, bits, comp = struct.unpack_from("<IiiHHI", data, 14)
    colours = struct.unpack_from("<I", data, 46)[0]
    require(size == len(data), f"{name}: file size field {size} is not {len(data)}")
    require(hsize == 40 and planes == 1 and comp == 0,
            f"{name}: not an uncompressed BMP with a 40-byte header")
    return {"width": w, "height": h, "bits": bits, "colours": colours, "offset": offset}


def decode(data):
    """Pixels of a picture file as an RGB array (height, width, 3)."""
    return np.asarray(Image.open(io.BytesIO(data)).convert("RGB"))


def opaque_from_mask(data, name):
    px = decode(data)
    black = (px == 0).all(axis=2)
    white = (px == 255).all(axis=2)
    require((black | white).all(), f"{name}: a mask holds only black and white")
    return black


def wav_chunks(data, name):
    require(data[:4] == b"RIFF" and data[8:12] == b"WAVE", f"{name}: not a RIFF WAVE file")
    require(struct.unpack_from("<I", data, 4)[0] == len(data) - 8, f"{name}: RIFF size")
    chunks, pos = [], 12
    while pos + 8 <= len(data):
        tag, size = struct.unpack_from("<4sI", data, pos)
        require(pos + 8 + size <= len(data), f"{name}: chunk {tag!r} runs past the end")
        chunks.append((tag.decode("ascii"), data[pos + 8:pos + 8 + size]))
        pos += 8 + size + (size & 1)
    require(pos == len(data), f"{name}: bytes after the last chunk")
    return chunks


# ---------------------------------------------------------------- pictures

def check_strip(files, name, count, w, h, bits=24):
    hdr = bmp_header(files[name], name)
    require((hdr["width"], hdr["height"], hdr["bits"]) == (count * w, h, bits),
            f"{name}: {count} pictures of {w} by {h} at {bits} bits, got "
            f"{hdr['width']} by {hdr['height']} at {hdr['bits']}")
    px = decode(files[name])
    return [px[:, i * w:(i + 1) * w] for i in range(count)]


def check_masked_strip(files, name, count, w, h):
    pictures = check_strip(files, name, count, w, h)
    mask_name = name.replace(".bmp", "-mask.bmp")
    hdr = bmp_header(files[mask_name], mask_name)
    require((hdr["width"], hdr["height"], hdr["bits"]) == (count * w, h, 1),
            f"{mask_name}: a 1-bit mask of the strip's size")
    opaque = opaque_from_mask(files[mask_name], mask_name)
    masks = [opaque[:, i * w:(i + 1) * w] for i in range(count)]
    for i, (px, op) in enumerate(zip(pictures, masks)):
        require((px[~op] == 0).all(), f"{name} picture {i}: transparent pixels are black")
    return pictures, masks


def check_blocks(files, averages):
    pictures, masks = check_masked_strip(files, "blocks.bmp", len(averages), 64, 30)
    for i, (px, op) in enumerate(zip(pictures, masks)):
        require(op.all(), f"blocks.bmp picture {i}: every pixel is opaque")
        mean = px.reshape(-1, 3).mean(axis=0)
        require(np.abs(mean - np.array(averages[i])).max() <= 1.0,
                f"blocks.bmp picture {i}: average colour {mean.round(2)} is not {averages[i]}")
        require((px[:, :2].astype(int).sum(axis=2).mean() + 60
                 < px[:, 4:].astype(int).sum(axis=2).mean()),
                f"blocks.bmp picture {i}: a dark stripe down the left edge")


def check_ball(files, row_widths, green):
    (px,), (op,) = check_masked_strip(files, "ball.bmp", 1, 16, 16)
    for y, width in enumerate(row_widths):
        left = (16 - width) // 2
        expect = np.zeros(16, bool)
        expect[left:left + width] = True
        require((op[y] == expect).all(), f"ball.bmp: row {y} is {width} pixels wide, centred")
    mono = (px == np.array(green)).all(axis=2)
    ys, xs = np.nonzero(mono)
    require(ys.size > 0, "ball.bmp: a green monogram")
    mw, mh = xs.max() - xs.min() + 1, ys.max() - ys.min() + 1
    require(6 <= mw <= 8 and 11 <= mh <= 13, f"ball.bmp: monogram {mw} by {mh}, not about 7 by 12")
    require(abs((xs.min() + xs.max()) / 2 - 7.5) <= 1 and abs((ys.min() + ys.max()) / 2 - 7.5) <= 1,
            "ball.bmp: the monogram stands in the middle")


def _rows_cols(op):
    return np.nonzero(op.any(axis=1))[0], np.nonzero(op.any(axis=0))[0]


def check_bar(files, cyan_min=150):
    pictures, masks = check_masked_strip(files, "bar.bmp", 4, 80, 55)
    for i, (px, op) in enumerate(zip(pictures, masks)):
        right = i < 2
        span = (44, 79) if right else (0, 35)
        head = (47, 76) if right else (4, 33)
        _, cols = _rows_cols(op[:14])
        require(cols.size > 0 and span[0] <= cols.min() and cols.max() <= span[1],
                f"bar.bmp picture {i}: rows 0-13 opaque only within columns {span}")
        require(head[0] <= cols.min() and cols.max() <= head[1],
                f"bar.bmp picture {i}: the head within columns {head}")
        trailing = op[:, :44] if right else op[:, 36:]
        rows, _ = _rows_cols(trailing)
        tail_top = 15 if i % 2 == 0 else 14
        require(rows[0] == tail_top, f"bar.bmp picture {i}: the tail begins at row {tail_top}, "
                                     f"not {rows[0]}")
        require(op[0].any() == (i % 2 == 0),
                f"bar.bmp picture {i}: row 0 {'holds the head' if i % 2 == 0 else 'is empty'}")
        require(op[54].any(), f"bar.bmp picture {i}: the feet reach the bottom row")
        cyan = (px[:, :, 0] < 90) & (px[:, :, 1] > cyan_min) & (px[:, :, 2] > cyan_min) & op
        require(cyan.any() == (not right), f"bar.bmp picture {i}: the bow only facing left")
    require(masks[0][23:29].all(), "bar.bmp picture 0: the body spans all 80 columns, rows 23-28")
    for a, b in ((0, 1), (2, 3)):
        require((masks[b][1:14] == masks[a][0:13]).all() and not masks[b][0].any(),
                f"bar.bmp picture {b}: the head of picture {a}, one pixel lower")


DIGIT_LEVELS = (0, 128, 192, 255)


def check_digits(files):
    digits = check_strip(files, "digits.bmp", 11, 12, 20)
    for i, px in enumerate(digits):
        require((px[:, :, 0] == px[:, :, 1]).all() and (px[:, :, 1] == px[:, :, 2]).all(),
                f"digits.bmp picture {i}: greys only")
        require(np.isin(px, DIGIT_LEVELS).all(),
                f"digits.bmp picture {i}: white, the greys 128 and 192, and black only")
        require(not px[0].any() and not px[19].any() and not px[:, 11].any(),
                f"digits.bmp picture {i}: rows 0 and 19 and column 11 are black")
        if i < 10:
            require((px == 255).any() and (px == 128).any() and (px == 192).any(),
                    f"digits.bmp picture {i}: a white glyph smoothed with both greys")
    require(not digits[10].any(), "digits.bmp picture 10: all black")
    flat = {d.tobytes() for d in digits}
    require(len(flat) == 11, "digits.bmp: eleven different pictures")


def _palette_colours(px, name, allowed):
    packed = np.unique(px.reshape(-1, 3).astype(np.int64) @ np.array([65536, 256, 1]))
    colours = {(int(c) >> 16, (int(c) >> 8) & 255, int(c) & 255) for c in packed}
    require(colours == set(allowed), f"{name}: colours {sorted(colours)}, not {sorted(allowed)}")


def check_title(files, ground, ink, dog_boxes, caption_box):
    hdr = bmp_header(files["title.bmp"], "title.bmp")
    require((hdr["width"], hdr["height"], hdr["bits"]) == (500, 500, 4),
            "title.bmp: 500 by 500 at 4 bits per pixel")
    px = decode(files["title.bmp"])
    _palette_colours(px, "title.bmp", [ground, ink])
    drawn = (px == np.array(ink)).all(axis=2)
    rest = drawn.copy()
    for top, left, w, h in list(dog_boxes) + [caption_box]:
        part = drawn[top:top + h, left:left + w]
        rows, cols = _rows_cols(part)
        require(rows.size and (rows[0], rows[-1], cols[0], cols[-1]) == (0, h - 1, 0, w - 1),
                f"title.bmp: a drawing fills rows {top}-{top + h - 1}, "
                f"columns {left}-{left + w - 1}")
        rest[top:top + h, left:left + w] = False
    require(not rest.any(), "title.bmp: nothing drawn outside the dogs and the caption")


def check_gameover(files, ink, box):
    for name in ("gameover.bmp", "gameover-mask.bmp"):
        hdr = bmp_header(files[name], name)
        require((hdr["width"], hdr["height"], hdr["bits"]) == (500, 140, 4),
                f"{name}: 500 by 140 at 4 bits per pixel")
    px = decode(files["gameover.bmp"])
    mask = decode(files["gameover-mask.bmp"])
    _palette_colours(px, "gameover.bmp", [(0, 0, 0), ink])
    _palette_colours(mask, "gameover-mask.bmp", [(0, 0, 0), (255, 255, 255)])
    lit = px.any(axis=2)
    require((lit == (mask == 0).all(axis=2)).all(),
            "gameover-mask.bmp: black exactly where gameover.bmp is not black")
    top, left, w, h = box
    rows, cols = _rows_cols(lit)
    require((rows[0], rows[-1], cols[0], cols[-1]) == (top, top + h - 1, left, left + w - 1),
            f"gameover.bmp: lettering fills rows {top}-{top + h - 1}, "
            f"columns {left}-{left + w - 1}")
    used = lit.any(axis=0).astype(np.int8)
    starts = np.nonzero(np.diff(np.concatenate([[0], used])) == 1)[0]
    ends = np.nonzero(np.diff(np.concatenate([used, [0]])) == -1)[0]
    require(len(starts) == 8, f"gameover.bmp: eight letters, found {len(starts)}")
    gaps = starts[1:] - ends[:-1]
    require(int(np.argmax(gaps)) == 3, "gameover.bmp: the word gap between E and O")


def jpeg_frame(data, name):
    """(progressive, width, height, [(id, sampling)]) from the JPEG's frame header."""
    require(data[:2] == b"\xff\xd8", f"{name}: not a JPEG file")
    pos = 2
    while pos + 4 <= len(data):
        require(data[pos] == 0xFF, f"{name}: broken marker at {pos}")
        marker = data[pos + 1]
        length = struct.unpack_from(">H", data, pos + 2)[0]
        if marker in (0xC0, 0xC1, 0xC2):
            h, w, n = struct.unpack_from(">HHB", data, pos + 5)
            comps = [(data[pos + 10 + 3 * k], data[pos + 11 + 3 * k]) for k in range(n)]
            return marker == 0xC2, w, h, comps
        pos += 2 + length
    raise RuleError(f"{name}: no frame header")


def check_buttons(files, names_faces, green, label_cols):
    for (name, face), (first, last) in zip(names_faces, label_cols):
        progressive, w, h, comps = jpeg_frame(files[name], name)
        require(progressive, f"{name}: progressive coding")
        require((w, h) == (200, 40), f"{name}: 200 by 40")
        require(len(comps) == 3 and all(s == 0x11 for _, s in comps),
                f"{name}: three components without subsampling")
        px = decode(files[name]).astype(int)
        require(np.abs(px[0:3].reshape(-1, 3) - green).max() <= 24
                and np.abs(px[:, 0:3].reshape(-1, 3) - green).max() <= 24,
                f"{name}: a green border")
        require(np.abs(px[9:13, 10:40].reshape(-1, 3) - face).max() <= 6,
                f"{name}: a flat face of {face}")
        inner = px[5:35, 5:195]
        label = (np.abs(inner - np.array(green)).sum(axis=2) < 120).any(axis=0)
        cols = np.nonzero(label)[0] + 5
        require(abs(cols[0] - first) <= 2 and abs(cols[-1] - last) <= 2,
                f"{name}: label in columns {cols[0]}-{cols[-1]}, not about {first}-{last}")


def check_icon(files, palette):
    data = files["icon.ico"]
    require(len(data) == 766, f"icon.ico: 766 bytes, not {len(data)}")
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    require((reserved, kind, count) == (0, 1, 1), "icon.ico: an icon file with one image")
    w, h, colours = data[6], data[7], data[8]
    require((w, h, colours) == (32, 32, 16), "icon.ico: 32 by 32, 16 colours")
    bits = struct.unpack_from("<H", data, 6 + 16 + 14)[0]
    require(bits == 4, "icon.ico: 4 bits per pixel")
    pal_at = 6 + 16 + 40
    pal = [tuple(data[pal_at + 4 * i:pal_at + 4 * i + 3][::-1]) for i in range(16)]
    require(pal == [tuple(c) for c in palette], "icon.ico: the standard 16-colour palette")
    require(not any(data[-128:]), "icon.ico: no transparent pixels (AND mask all zero)")
    img = Image.open(io.BytesIO(data)).convert("RGBA")
    require(img.size == (32, 32) and np.asarray(img)[:, :, 3].min() == 255,
            "icon.ico: decodes to 32 by 32 opaque pixels")


# ---------------------------------------------------------------- sounds

def check_wav(files, name, channels, frames, chunk_tags):
    chunks = wav_chunks(files[name], name)
    require([t for t, _ in chunks] == chunk_tags, f"{name}: chunks {[t for t, _ in chunks]}")
    fmt = dict(chunks)["fmt "]
    tag, ch, rate, byte_rate, align, bits = struct.unpack_from("<HHIIHH", fmt)
    require((tag, ch, rate, bits) == (1, channels, 22050, 16),
            f"{name}: 16-bit PCM at 22050 Hz with {channels} channel(s)")
    require(byte_rate == rate * align and align == 2 * ch, f"{name}: block alignment")
    if "fact" in dict(chunks):
        require(struct.unpack("<I", dict(chunks)["fact"])[0] == frames, f"{name}: fact count")
    pcm = np.frombuffer(dict(chunks)["data"], "<i2").astype(np.int64)
    require(pcm.size == frames * channels, f"{name}: {frames} sample frames")
    require(np.abs(pcm).max() < 32000, f"{name}: no sample near full scale (clipping)")
    return pcm.reshape(frames, channels) if channels > 1 else pcm


def _peak(x, start_s, end_s):
    a, b = int(start_s * 22050), int(end_s * 22050)
    return np.abs(x[a:b]).max()


def check_sounds(files):
    block = check_wav(files, "block.wav", 1, 3160, ["fmt ", "fact", "data"])
    require(_peak(block, 0.0, 0.02) > 1500 and _peak(block, 0.085, 0.1) > 2 * _peak(block, 0, 0.02)
            and _peak(block, 0.03, 0.085) < _peak(block, 0, 0.02) / 4,
            "block.wav: a soft tick, quiet, then a louder click about 90 ms later")
    bar = check_wav(files, "bar.wav", 1, 2972, ["fmt ", "data"])
    knocks = [_peak(bar, 0.0, 0.01), _peak(bar, 0.079, 0.09), _peak(bar, 0.109, 0.12)]
    require(min(knocks) > 4000 and knocks[2] == max(knocks)
            and _peak(bar, 0.05, 0.078) < knocks[1] / 4,
            f"bar.wav: three knocks at 0, 80 and 110 ms, the last the loudest ({knocks})")
    clear = check_wav(files, "stage-clear.wav", 2, 35500, ["fmt ", "data"])
    require(np.abs(clear[:, 0] - clear[:, 1]).max() > 1000, "stage-clear.wav: the channels differ")
    require(_peak(clear, 35500 / 22050 - 0.3, 35500 / 22050) < 330,
            "stage-clear.wav: near silence in the last 0.3 s")
    require(_peak(clear, 0.0, 0.4) > 4000 and _peak(clear, 0.4, 0.9) > 4000,
            "stage-clear.wav: a chime, then a chord")
