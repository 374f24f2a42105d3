# File writers for the game's pictures and sounds: BMP (1, 4 and 24 bits per
# pixel), ICO and RIFF WAVE built byte by byte, JPEG through PIL with fixed settings.
import io
import struct

import numpy as np

# Pixels per metre written into every BMP header (72 dots per inch).
_PELS_PER_METRE = 2835


def _bmp(width, height, bits, palette, rows):
    """Bottom-up BMP with a 40-byte information header.

    rows: a list of `height` byte strings, top row first, each already padded
    to a multiple of 4 bytes. palette: a list of (r, g, b) entries or [].
    """
    stride = ((width * bits + 31) // 32) * 4
    assert all(len(r) == stride for r in rows) and len(rows) == height
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(pal)
    image = b"".join(reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(image),
                       _PELS_PER_METRE, _PELS_PER_METRE, len(palette), len(palette))
    head = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    return head + info + pal + image


def bmp24(rgb):
    """rgb: uint8 array (height, width, 3)."""
    h, w, _ = rgb.shape
    stride = ((w * 24 + 31) // 32) * 4
    pad = b"\0" * (stride - w * 3)
    rows = [rgb[y, :, ::-1].astype(np.uint8).tobytes() + pad for y in range(h)]
    return _bmp(w, h, 24, [], rows)


def _packed_rows(indexes, bits):
    h, w = indexes.shape
    stride = ((w * bits + 31) // 32) * 4
    per_byte = 8 // bits
    rows = []
    for y in range(h):
        row = bytearray(stride)
        for x in range(w):
            v = int(indexes[y, x])
            assert 0 <= v < (1 << bits)
            shift = 8 - bits * (x % per_byte + 1)
            row[x // per_byte] |= v << shift
        rows.append(bytes(row))
    return rows


def bmp_indexed(indexes, bits, palette):
    """indexes: integer array (height, width) of palette entries; bits 1 or 4."""
    assert bits in (1, 4) and len(palette) <= (1 << bits)
    h, w = indexes.shape
    return _bmp(w, h, bits, palette, _packed_rows(indexes, bits))


def bmp_mask(opaque):
    """1-bit mask: palette entry 0 black = opaque, entry 1 white = transparent."""
    return bmp_indexed(np.where(opaque, 0, 1), 1, [(0, 0, 0), (255, 255, 255)])


def ico_4bit(indexes, palette):
    """ICO file holding one 4-bit image, every pixel opaque (AND mask all zero)."""
    h, w = indexes.shape
    assert len(palette) == 16
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    xor = b"".join(reversed(_packed_rows(indexes, 4)))
    and_stride = ((w + 31) // 32) * 4
    and_mask = b"\0" * (and_stride * h)
    info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 4, 0, len(xor) + len(and_mask),
                       0, 0, 0, 0)
    body = info + pal + xor + and_mask
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w % 256, h % 256, 16, 0, 1, 4, len(body), 6 + 16)
    return head + entry + body


def wav16(samples, rate, with_fact=False):
    """RIFF WAVE, 16-bit PCM. samples: int16 array (frames,) or (frames, channels)."""
    s = np.asarray(samples)
    assert s.dtype == np.int16
    channels = 1 if s.ndim == 1 else s.shape[1]
    frames = s.shape[0]
    data = s.astype("<i2").tobytes()
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * channels * 2, channels * 2, 16)
    chunks = [(b"fmt ", fmt)]
    if with_fact:
        chunks.append((b"fact", struct.pack("<I", frames)))
    chunks.append((b"data", data))
    body = b"WAVE" + b"".join(tag + struct.pack("<I", len(c)) + c for tag, c in chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def jpeg_progressive(rgb, quality):
    """Progressive JPEG with three components and no chroma subsampling."""
    from PIL import Image

    out = io.BytesIO()
    Image.fromarray(rgb.astype(np.uint8), "RGB").save(
        out, "JPEG", quality=quality, progressive=True, subsampling=0, optimize=False)
    return out.getvalue()
