#!/usr/bin/env python3
# Draws every picture of the game and writes the BMP resources and the desktop icons.
import argparse
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

sys.dont_write_bytecode = True
import bmp  # noqa: E402
import icon_art  # noqa: E402

IMAGES = os.path.join(HERE, "..", "images")
ICONS = os.path.join(HERE, "..", "icons")

# (module, bits per pixel, palette attribute) of each group of pictures.
GROUPS = [
    ("board_art", 8, "BOARD_PALETTE"),
    ("icon_art", 4, "PALETTE"),
    ("winner_art", 4, "PALETTE"),
    ("splash_art", 4, "PALETTE"),
]
# The desktop's icon sizes; the 32-pixel one is the frame icon itself, the others are drawn from
# its shapes (icon_art.desktop_icon), and zarp2.svg is the scalable one.
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# The browser site's icons (its manifest and the home-screen icon), in a folder of their own.
WEB_ICON_SIZES = (192, 512)


def write_picture(name, canvas, bpp, palette, images_dir, preview_dir):
    path = os.path.join(images_dir, name + ".bmp")
    bmp.write_bmp(path, canvas.width, canvas.height, bpp, palette, canvas.indexed(palette))
    if preview_dir:
        # Small pictures are enlarged so single pixels can be judged.
        scale = 8 if canvas.width <= 48 else (3 if canvas.width <= 200 else 2)
        bmp.write_png(os.path.join(preview_dir, name + ".png"), scaled(canvas.pixels, scale))
    print(f"{path}: {canvas.width}x{canvas.height}, {bpp} bpp")


def scaled(rows, factor):
    """Nearest-neighbour enlargement: every pixel becomes a factor × factor block."""
    out = []
    for row in rows:
        wide = [px for px in row for _ in range(factor)]
        out.extend([wide] * factor)
    return out


def main():
    parser = argparse.ArgumentParser(description="Draws the pictures of Zarp/2 into ../images and ../icons.")
    parser.add_argument("--preview", metavar="DIR",
                        help="also write enlarged PNG copies of every picture into DIR")
    parser.add_argument("--images", metavar="DIR", default=IMAGES,
                        help="where the BMP files go (default: the game's resources/images)")
    parser.add_argument("--icons", metavar="DIR", default=ICONS,
                        help="where the desktop icons go (default: resources/icons)")
    parser.add_argument("only", nargs="*", help="draw only these pictures (names without .bmp)")
    args = parser.parse_args()
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
    os.makedirs(args.images, exist_ok=True)
    for module_name, bpp, palette_name in GROUPS:
        try:
            module = importlib.import_module(module_name)
        except ModuleNotFoundError as missing:
            if missing.name != module_name:
                raise
            continue
        palette = getattr(module, palette_name)
        for name, draw in module.PICTURES.items():
            if args.only and name not in args.only:
                continue
            canvas = draw()
            write_picture(name, canvas, bpp, palette, args.images, args.preview)
            if name == "icon":
                write_icons(canvas, args.icons)


def write_icons(canvas, icons_dir):
    os.makedirs(icons_dir, exist_ok=True)
    for size in ICON_SIZES:
        path = os.path.join(icons_dir, f"zarp2-{size}.png")
        rows = canvas.pixels if size == canvas.width else icon_art.desktop_icon(size)
        bmp.write_png(path, rows)
        print(f"{path}: {size}x{size}")
    web_dir = os.path.join(icons_dir, "web")
    os.makedirs(web_dir, exist_ok=True)
    for size in WEB_ICON_SIZES:
        path = os.path.join(web_dir, f"zarp2-{size}.png")
        bmp.write_png(path, icon_art.desktop_icon(size))
        print(f"{path}: {size}x{size}")
    path = os.path.join(icons_dir, "zarp2.svg")
    with open(path, "w", encoding="utf-8") as f:
        f.write(icon_art.desktop_icon_svg())
    print(f"{path}: scalable")


if __name__ == "__main__":
    main()
