# Reads and writes uncompressed palette BMP files and writes PNG files, standard library only.
import struct
import zlib

FILE_HEADER_SIZE = 14
INFO_HEADER_SIZE = 40


def row_stride(width, bpp):
    """Bytes per stored row: whole bytes of pixels, padded to a multiple of 4."""
    return ((width * bpp + 31) // 32) * 4


def encode_bmp(width, height, bpp, palette, rows):
    """BMP bytes for `rows` (top row first, each a list of palette indices).

    The file is bottom-up, BI_RGB, with a full palette of 2**bpp BGRX entries."""
    if bpp not in (4, 8):
        raise ValueError("only 4 and 8 bits per pixel are written")
    entries = 1 << bpp
    if len(palette) != entries:
        raise ValueError(f"palette needs {entries} entries, has {len(palette)}")
    if len(rows) != height or any(len(r) != width for r in rows):
        raise ValueError("pixel rows do not match the picture size")
    stride = row_stride(width, bpp)
    pixels = bytearray()
    for row in reversed(rows):
        if any(not 0 <= i < entries for i in row):
            raise ValueError("pixel index outside the palette")
        if bpp == 8:
            packed = bytes(row)
        else:
            padded = list(row) + [0] * (width % 2)
            packed = bytes((padded[i] << 4) | padded[i + 1] for i in range(0, len(padded), 2))
        pixels += packed + bytes(stride - len(packed))
    colour_table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    offset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + len(colour_table)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    # 2835 pixels per metre is 72 dots per inch, what editors assume anyway.
    info_header = struct.pack("<IiiHHIIiiII", INFO_HEADER_SIZE, width, height, 1, bpp, 0,
                              len(pixels), 2835, 2835, entries, 0)
    return file_header + info_header + colour_table + bytes(pixels)


def write_bmp(path, width, height, bpp, palette, rows):
    with open(path, "wb") as f:
        f.write(encode_bmp(width, height, bpp, palette, rows))


class Bitmap:
    """A decoded palette BMP: header fields, the palette and the rows, top row first."""

    def __init__(self, data):
        if len(data) < FILE_HEADER_SIZE + INFO_HEADER_SIZE or data[:2] != b"BM":
            raise ValueError("not a BMP file")
        self.file_size, _, _, self.offset = struct.unpack_from("<IHHI", data, 2)
        (self.header_size, self.width, self.height, self.planes, self.bpp, self.compression,
         self.image_size, _, _, self.colours_used, _) = struct.unpack_from("<IiiHHIIiiII", data, 14)
        if self.header_size != INFO_HEADER_SIZE:
            raise ValueError(f"info header is {self.header_size} bytes, not {INFO_HEADER_SIZE}")
        entries = self.colours_used or (1 << self.bpp)
        table = FILE_HEADER_SIZE + INFO_HEADER_SIZE
        self.palette = [(data[table + 4 * i + 2], data[table + 4 * i + 1], data[table + 4 * i])
                        for i in range(entries)]
        stride = row_stride(self.width, self.bpp)
        if self.offset + stride * abs(self.height) > len(data):
            raise ValueError("pixel data is cut short")
        self.data_length = len(data)
        rows = []
        for y in range(abs(self.height)):
            start = self.offset + y * stride
            raw = data[start:start + stride]
            if self.bpp == 8:
                row = list(raw[:self.width])
            elif self.bpp == 4:
                row = [(raw[x // 2] >> (4 if x % 2 == 0 else 0)) & 0xF for x in range(self.width)]
            else:
                raise ValueError(f"{self.bpp} bits per pixel is not read here")
            rows.append(row)
        self.rows = rows[::-1] if self.height > 0 else rows

    def rgb(self, x, y):
        """Colour of the pixel in column x, row y counted from the top."""
        return self.palette[self.rows[y][x]]


def read_bmp(path):
    with open(path, "rb") as f:
        return Bitmap(f.read())


def write_png(path, rows_rgb):
    """Writes an RGB PNG from rows of (r, g, b) tuples, top row first."""
    height, width = len(rows_rgb), len(rows_rgb[0])
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows_rgb)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
