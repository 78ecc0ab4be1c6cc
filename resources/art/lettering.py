# Text masks: a line of text set in a DejaVu face by ImageMagick, thresholded to crisp pixels.
import os
import subprocess

FONT_DIR = "/usr/share/fonts/truetype/dejavu"


def font(name):
    path = os.path.join(FONT_DIR, name + ".ttf")
    if not os.path.exists(path):
        raise FileNotFoundError(f"font {path} is missing (Debian package fonts-dejavu-core)")
    return path


def _read_pgm(data):
    """(width, height, grey bytes) of a binary PGM with an 8-bit maximum."""
    fields, pos = [], 2
    if data[:2] != b"P5":
        raise ValueError("ImageMagick did not answer with a binary PGM")
    while len(fields) < 3:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(int(data[start:pos]))
    width, height, maximum = fields
    if maximum > 255:
        raise ValueError("16-bit PGM not expected")
    pixels = data[pos + 1:pos + 1 + width * height]
    return width, height, pixels


def text_mask(text, face, size, threshold=110, trim=True):
    """(mask, width, height) of `text` in font file `face` at `size` points (72 dpi, so one
    point is one pixel). With `trim` the mask is cropped to the ink; without, it keeps the
    font's full line box, so lines set at the same size share a baseline."""
    # ImageMagick gives '@' (read a file), '%' (insert a property) and '\\' escapes a meaning
    # inside label text; the pictures' texts need none of them, so they are refused outright.
    if text.startswith("@") or "%" in text or "\\" in text:
        raise ValueError(f"text {text!r} holds a character ImageMagick would interpret")
    crop = ["-trim", "+repage"] if trim else []
    command = (["convert", "-density", "72", "-background", "black", "-fill", "white",
                "-font", face, "-pointsize", str(size), "label:" + text] + crop
               + ["-colorspace", "gray", "-depth", "8", "pgm:-"])
    result = subprocess.run(command, capture_output=True, check=False)
    if result.returncode != 0:
        raise RuntimeError(f"ImageMagick failed on {text!r}: {result.stderr.decode(errors='replace')}")
    width, height, grey = _read_pgm(result.stdout)
    mask = {(x, y) for y in range(height) for x in range(width) if grey[y * width + x] >= threshold}
    return mask, width, height


def placed(mask, x, y):
    return {(px + x, py + y) for px, py in mask}
