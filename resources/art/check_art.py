#!/usr/bin/env python3
# Checks the committed pictures: file format, sizes, palettes, the colours the game relies on,
# and that the generator still produces exactly the committed files.
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import bmp  # noqa: E402
import board_art as board  # noqa: E402
from palette16 import PALETTE as STANDARD_16  # noqa: E402
from palette16 import BLACK, BLUE, DARK_BLUE, DARK_GREY, DARK_MAGENTA, DARK_RED, LIGHT_GREY, MAGENTA, RED, WHITE  # noqa: E402,E501

IMAGES = os.path.join(HERE, "..", "images")
ICONS = os.path.join(HERE, "..", "icons")

# name: (width, height, bits per pixel)
PICTURES = {
    "square": (48, 48, 8),
    "blue_piece": (42, 42, 8),
    "red_piece": (42, 42, 8),
    "blue_selected": (42, 42, 8),
    "red_selected": (42, 42, 8),
    "icon": (32, 32, 4),
    "blue_wins": (200, 100, 4),
    "red_wins": (200, 100, 4),
    "nobody_wins": (200, 100, 4),
    "splash": (535, 302, 4),
}


def load(name):
    with open(os.path.join(IMAGES, name + ".bmp"), "rb") as f:
        data = f.read()
    return data, bmp.Bitmap(data)


class FileFormat(unittest.TestCase):
    """Every picture is a plain bottom-up BI_RGB palette BMP of its exact size and depth."""

    def test_headers_sizes_and_palettes(self):
        for name, (width, height, bpp) in PICTURES.items():
            with self.subTest(picture=name):
                data, image = load(name)
                self.assertEqual((image.width, image.height, image.bpp), (width, height, bpp))
                self.assertEqual((image.planes, image.compression), (1, 0))
                self.assertEqual(image.file_size, len(data))
                entries = 1 << bpp
                self.assertEqual(len(image.palette), entries)
                self.assertEqual(image.offset, 14 + 40 + 4 * entries)
                self.assertEqual(len(data), image.offset + bmp.row_stride(width, bpp) * height)
                expected = STANDARD_16 if bpp == 4 else board.BOARD_PALETTE
                self.assertEqual(image.palette, expected)
                # The fourth byte of every palette entry is reserved and must be zero.
                table = data[54:image.offset]
                self.assertTrue(all(table[i] == 0 for i in range(3, len(table), 4)))

    def test_row_padding_is_zero(self):
        # 4-bit rows of odd width end in half a byte, and most rows end in padding; a writer
        # that leaves garbage there gives editors and loaders stray pixels.
        for name, (width, height, bpp) in PICTURES.items():
            with self.subTest(picture=name):
                data, image = load(name)
                stride = bmp.row_stride(width, bpp)
                used_bits = width * bpp
                for y in range(height):
                    row = data[image.offset + y * stride:image.offset + (y + 1) * stride]
                    tail = int.from_bytes(row, "big") & ((1 << (stride * 8 - used_bits)) - 1)
                    self.assertEqual(tail, 0, f"row {y} has non-zero padding")

    def test_encoder_rejects_bad_input(self):
        palette = [BLACK] * 16
        cases = [
            ("wrong palette length", dict(palette=[BLACK] * 15)),
            ("index past the palette", dict(rows=[[16, 0], [0, 0]])),
            ("short row", dict(rows=[[0], [0, 0]])),
            ("unsupported depth", dict(bpp=24)),
        ]
        for label, override in cases:
            with self.subTest(case=label):
                args = dict(width=2, height=2, bpp=4, palette=palette, rows=[[0, 0], [0, 0]])
                args.update(override)
                with self.assertRaises(ValueError):
                    bmp.encode_bmp(**args)


class BoardPictures(unittest.TestCase):
    """The tile and piece pictures show the colours the board's look depends on."""

    def test_tile_border_layers(self):
        _, tile = load("square")
        # (x, y, colour) from the outside in, on each of the four sides, away from the corners.
        cases = [
            (24, 0, board.LIGHT_GRAY), (24, 1, board.LIGHT_GRAY), (24, 2, board.BLACK),
            (0, 24, board.LIGHT_GRAY), (1, 24, board.LIGHT_GRAY), (2, 24, board.BLACK),
            (24, 47, board.GRAY), (24, 46, board.GRAY), (24, 45, board.DEEP_GREEN),
            (47, 24, board.GRAY), (46, 24, board.GRAY), (45, 24, board.DEEP_GREEN),
            (3, 3, board.TILE_FACE), (24, 24, board.TILE_FACE), (44, 44, board.TILE_FACE),
        ]
        for x, y, colour in cases:
            with self.subTest(x=x, y=y):
                self.assertEqual(tile.rgb(x, y), colour)

    def test_pieces_cover_their_square_with_a_centred_disc(self):
        # name: (ground colour, colours allowed on the disc)
        cases = {
            "blue_piece": (board.BLUE_GROUND,
                           {board.BLUE, board.BLUE_DARK_RIM, board.BLUE_LIGHT_RIM, board.BLUE_SHEEN}),
            "red_piece": (board.RED_GROUND, {board.ORANGE_RED, board.RED_LIGHT_RIM, board.RED_DARK_RIM}),
            "blue_selected": (board.PURE_RED,
                              {board.BLUE, board.SELECTED_BLUE_DARK, board.SELECTED_BLUE_LIGHT}),
            "red_selected": (board.BLUE, {board.PURE_RED}),
        }
        for name, (ground, disc_colours) in cases.items():
            with self.subTest(picture=name):
                _, piece = load(name)
                colours = {piece.rgb(x, y) for y in range(42) for x in range(42)}
                self.assertEqual(colours, disc_colours | {ground})
                for corner in ((0, 0), (41, 0), (0, 41), (41, 41)):
                    self.assertEqual(piece.rgb(*corner), ground)
                # Across the middle row and column the disc is 27 pixels, from pixel 7 on.
                row = [x for x in range(42) if piece.rgb(x, 20) != ground]
                column = [y for y in range(42) if piece.rgb(20, y) != ground]
                self.assertEqual((row[0], len(row)), (7, 27))
                self.assertEqual((column[0], len(column)), (7, 27))

    def test_lit_from_the_upper_left(self):
        cases = [("blue_piece", board.BLUE_LIGHT_RIM, board.BLUE_DARK_RIM),
                 ("red_piece", board.RED_LIGHT_RIM, board.RED_DARK_RIM)]
        for name, light, dark in cases:
            with self.subTest(picture=name):
                _, piece = load(name)
                self.assertEqual(piece.rgb(12, 12), light)
                self.assertEqual(piece.rgb(29, 29), dark)


class FramedPictures(unittest.TestCase):
    """The winner pictures, the splash and the icon stand out from their dialog by a raised edge."""

    def test_raised_edges(self):
        # name: (edge width, face colour sampled just inside, dark edge colour)
        cases = {
            "blue_wins": (2, BLUE, DARK_BLUE),
            "red_wins": (2, RED, DARK_RED),
            "nobody_wins": (2, MAGENTA, DARK_MAGENTA),
            "splash": (8, LIGHT_GREY, DARK_GREY),
            "icon": (1, LIGHT_GREY, DARK_GREY),
        }
        for name, (edge, face, dark) in cases.items():
            with self.subTest(picture=name):
                _, image = load(name)
                w, h = image.width, image.height
                for d in range(edge):
                    self.assertEqual(image.rgb(w // 3, d), WHITE)          # top
                    self.assertEqual(image.rgb(d, h // 3), WHITE)          # left
                    self.assertEqual(image.rgb(w // 3, h - 1 - d), dark)   # bottom
                    self.assertEqual(image.rgb(w - 1 - d, h // 3), dark)   # right
                self.assertEqual(image.rgb(edge, edge), face)
                # Mitred corners: the upper-right corner pixel is dark, its left neighbour light.
                self.assertEqual(image.rgb(w - 1, 0), dark)
                self.assertEqual(image.rgb(w - 2, 0), WHITE)


class Reproducible(unittest.TestCase):
    """The committed files are exactly what the generator draws, so editing the script and
    forgetting to regenerate (or hand-editing a picture and losing it later) shows up here."""

    @unittest.skipUnless(shutil.which("convert"), "ImageMagick is needed to set the lettering")
    def test_generator_reproduces_every_file(self):
        with tempfile.TemporaryDirectory() as out:
            images, icons = os.path.join(out, "images"), os.path.join(out, "icons")
            subprocess.run([sys.executable, os.path.join(HERE, "make_art.py"), "--images", images,
                            "--icons", icons], check=True, capture_output=True)
            web = os.path.join(icons, "web")
            produced = sorted(os.listdir(images)) + sorted(os.listdir(icons)) + sorted(os.listdir(web))
            self.assertEqual(produced, sorted(n + ".bmp" for n in PICTURES)
                             + sorted([f"zarp2-{s}.png" for s in (16, 22, 24, 32, 48, 64, 128, 256)]
                                     + ["zarp2.svg", "web"])
                             + ["zarp2-192.png", "zarp2-512.png"])
            for folder, committed in ((images, IMAGES), (icons, ICONS), (web, os.path.join(ICONS, "web"))):
                for name in os.listdir(folder):
                    if name == "web":
                        continue
                    with self.subTest(file=name):
                        with open(os.path.join(folder, name), "rb") as a, \
                                open(os.path.join(committed, name), "rb") as b:
                            self.assertEqual(a.read(), b.read(), f"{name} differs from the generator's")


if __name__ == "__main__":
    unittest.main()
