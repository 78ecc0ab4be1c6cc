# The start-up picture, 535 × 302: the game's names, a red hand grabbing for a Blue piece that cries for help.
import math

import figures
import lettering
import raster
from palette16 import (BLACK, BLUE, DARK_BLUE, DARK_GREY, DARK_RED, DARK_YELLOW, LIGHT_GREY,
                       PALETTE, RED, WHITE, YELLOW)  # PALETTE: the one this picture is written in

WIDTH, HEIGHT = 535, 302
EDGE = 8

CREDIT = ["Zarp/2", "by the Zarp/2", "developers"]
SIGNATURE = "Z2"

DISC = (124.0, 206.0, 30.0)          # centre x, centre y, radius of the Blue piece
WRIST = (312.0, 136.0)
HAND_ANGLE = math.radians(153)       # pointing down and to the left, at the piece
ARM_ANGLE = math.radians(176)        # the forearm comes in from the right edge
PALM_WIDTH = 72.0


def _text(canvas, text, face, size, colour, x, y, trim=True):
    mask, w, h = lettering.text_mask(text, lettering.font(face), size, trim=trim)
    canvas.paint(lettering.placed(mask, x, y), colour)
    return w, h


def _measure(text, face, size, trim=True):
    _, w, h = lettering.text_mask(text, lettering.font(face), size, trim=trim)
    return w, h


def _names(canvas):
    # The short name at the top, left of the middle: big black italic serif capitals.
    _text(canvas, "ZARP/2", "DejaVuSerif-BoldItalic", 68, BLACK, 34, 20)
    # The full name along the bottom, centred.
    w, _ = _measure("Zarp/2", "DejaVuSerif", 46)
    _text(canvas, "Zarp/2", "DejaVuSerif", 46, BLACK, (WIDTH - w) // 2 + 50, HEIGHT - EDGE - 56)


def _credit(canvas):
    """Three centred lines of serif type in the upper right corner."""
    size, line = 17, 22
    centre_x, top = 448, 20
    for i, text in enumerate(CREDIT):
        w, _ = _measure(text, "DejaVuSerif", size, trim=False)
        _text(canvas, text, "DejaVuSerif", size, BLACK, centre_x - w // 2, top + i * line, trim=False)


def _signature(canvas):
    w, h = _measure(SIGNATURE, "DejaVuSerif-BoldItalic", 13)
    _text(canvas, SIGNATURE, "DejaVuSerif-BoldItalic", 13, DARK_GREY,
          WIDTH - EDGE - 10 - w, HEIGHT - EDGE - 8 - h)


def _piece(canvas):
    cx, cy, r = DISC
    figures.shaded_disc(canvas, cx, cy, r, BLUE, DARK_BLUE, outline=BLACK, highlight=WHITE, depth=7)
    # A shadow on the ground beneath it.
    ground = raster.ellipse(cx + 4, cy + r + 2, r * 0.9, 3.5) - raster.disc(cx, cy, r + 1)
    canvas.paint(ground, DARK_GREY)


def _balloon(canvas):
    cx, cy, r = DISC
    bx, by = 92, 118
    oval = figures.balloon(canvas, bx, by, 74, 28, (cx - 6, cy - r - 2), YELLOW, DARK_YELLOW, BLACK,
                           tail_width=24)
    w, h = _measure("Help Me!!", "DejaVuSans-Bold", 24)
    _text(canvas, "Help Me!!", "DejaVuSans-Bold", 24, BLACK, bx - w // 2, by - h // 2)
    return oval


def _hand(canvas):
    parts = figures.hand_parts(WRIST, HAND_ANGLE, PALM_WIDTH, thumb_side=-1, arm_length=3.6,
                               arm_angle=ARM_ANGLE)
    figures.paint_shaded(canvas, parts, RED, DARK_RED, outline=DARK_RED, outline_width=2, shade_depth=5)


def splash():
    canvas = raster.Canvas(WIDTH, HEIGHT, LIGHT_GREY)
    _names(canvas)
    _credit(canvas)
    _piece(canvas)
    _balloon(canvas)
    _hand(canvas)
    _signature(canvas)
    # The frame goes on last, over the arm that reaches in from beyond the right edge.
    raster.raised_edge(canvas, EDGE, WHITE, DARK_GREY)
    return canvas


PICTURES = {"splash": splash}
