#!/usr/bin/env python3
"""Packs the program's icon pictures (PNG files) into one Windows icon file, each picture kept
as PNG, which every Windows since Vista reads at every size.

Usage: make_ico.py OUTPUT.ico INPUT.png...
"""
import struct
import sys


def png_size(data, path):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        sys.exit("make_ico.py: %s is not a PNG picture" % path)
    width, height = struct.unpack(">II", data[16:24])
    if not (1 <= width <= 256 and 1 <= height <= 256):
        sys.exit("make_ico.py: %s is %dx%d; an icon is at most 256x256" % (path, width, height))
    return width, height


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__.strip())
    output, inputs = argv[1], argv[2:]
    pictures = []
    for path in inputs:
        with open(path, "rb") as f:
            data = f.read()
        pictures.append((png_size(data, path), data))
    pictures.sort(key=lambda p: p[0])
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries, images = b"", b""
    for (width, height), data in pictures:
        # 256 is written as 0 in the directory's one-byte fields.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        images += data
        offset += len(data)
    with open(output, "wb") as f:
        f.write(header + entries + images)


if __name__ == "__main__":
    main(sys.argv)
