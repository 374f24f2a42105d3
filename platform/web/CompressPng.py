#!/usr/bin/env python3
"""Rewrites a PNG file with its image data compressed by zlib at its best.

The project's icon tool writes PNG files in stored (uncompressed) deflate
blocks; the page's icons travel to phones, so the build compresses them.
The pixels stay exactly the same: only the IDAT chunks are joined and
compressed anew, every other chunk is kept as it is.
    CompressPng.py IN.png OUT.png
"""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data):
    """The file's chunks as (type, body), checking every length against the file."""
    if not data.startswith(SIGNATURE):
        raise ValueError("not a PNG file")
    at = len(SIGNATURE)
    while at < len(data):
        if at + 12 > len(data):
            raise ValueError("a chunk runs past the end of the file")
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        if at + 12 + length > len(data):
            raise ValueError("a chunk runs past the end of the file")
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def compress(data):
    out = [SIGNATURE]
    image = b""
    for kind, body in chunks(data):
        if kind == b"IDAT":
            image += body
            continue
        if kind == b"IEND":
            out.append(chunk(b"IDAT", zlib.compress(zlib.decompress(image), 9)))
        out.append(chunk(kind, body))
    return b"".join(out)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: CompressPng.py IN.png OUT.png")
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        smaller = compress(data)
    except (ValueError, zlib.error) as error:
        sys.exit(f"CompressPng.py: {sys.argv[1]}: {error}")
    with open(sys.argv[2], "wb") as f:
        f.write(smaller)


if __name__ == "__main__":
    main()
