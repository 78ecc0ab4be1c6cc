# The program icon, 32 × 32: a red hand reaching for a blue disc, with a speech balloon.
import figures
import raster
from palette16 import (BLACK, BLUE, DARK_BLUE, DARK_GREY, DARK_RED, DARK_YELLOW, LIGHT_GREY, PALETTE,
                       RED, WHITE, YELLOW)

SIZE = 32

# The hand runs along the diagonal from the upper right to the lower left. In the diagonal
# coordinates s = x + y (across the hand, growing towards its lower-right, shaded side) and
# t = x - y (along it, shrinking towards the fingertips) its pixel edges are clean staircases.
ARM = dict(s=(27, 36), t=(12, 40))
PALM = dict(s=(23, 37), t=(3, 12))
# (first s, last s, fingertip t) of each finger; one s step of crease between neighbours.
FINGERS = [(24, 25, -7), (27, 28, -10), (30, 31, -9), (33, 34, -5)]


def _diagonal(s_range, t_range):
    s0, s1 = s_range
    t0, t1 = t_range
    return {(x, y) for y in range(SIZE) for x in range(SIZE)
            if s0 <= x + y <= s1 and t0 <= x - y <= t1}


def _shade_lower_right(canvas, part, depth=1):
    canvas.paint({(x, y) for x, y in part if (x + depth, y + depth) not in part
                  and (x + depth, y) not in part}, DARK_RED)


def _hand(canvas):
    arm = _diagonal(ARM["s"], ARM["t"])
    palm = _diagonal(PALM["s"], PALM["t"])
    palm -= {(x, y) for x, y in palm if x - y <= 4 and x + y >= 36}
    thumb = raster.capsule((15.5, 8.5), (10.0, 11.0), 1.4, 1.1)
    canvas.paint(arm, RED)
    _shade_lower_right(canvas, arm)
    canvas.paint({(x, y) for x, y in arm if x - y == 13}, DARK_RED)   # the cuff line
    canvas.paint(thumb, RED)
    _shade_lower_right(canvas, thumb)
    canvas.paint(palm, RED)
    _shade_lower_right(canvas, palm)
    for s0, s1, tip in FINGERS:
        finger = _diagonal((s0, s1), (tip, PALM["t"][0] + 1))
        # A rounded tip: the pixel on the shaded side of the tip goes.
        finger -= {(x, y) for x, y in finger if x - y == tip and x + y == s1}
        canvas.paint(finger, RED)
        canvas.paint({(x, y) for x, y in finger if x + y == s1}, DARK_RED)


def icon():
    canvas = raster.Canvas(SIZE, SIZE, LIGHT_GREY)
    figures.shaded_disc(canvas, 8.0, 24.0, 6.0, BLUE, DARK_BLUE, outline=BLACK)
    canvas.paint({(6, 20), (5, 21), (6, 21)}, WHITE)
    figures.balloon(canvas, 23.0, 23.0, 6.5, 5.0, (14.5, 27.0), YELLOW, DARK_YELLOW, BLACK,
                    tail_width=5)
    # The letter in the balloon: a black H.
    canvas.paint({(x, y) for x in (21, 24) for y in range(21, 26)} | {(22, 23), (23, 23)}, BLACK)
    _hand(canvas)
    # A one-pixel bevel, white top and left, dark grey bottom and right, drawn last so the arm
    # reaching in from the corner does not break it.
    raster.raised_edge(canvas, 1, WHITE, DARK_GREY)
    return canvas


PICTURES = {"icon": icon}
