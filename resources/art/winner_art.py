# The three end-of-game pictures, 200 × 100: Blue wins, Red wins, and a tie.
import math
import random

import figures
import lettering
import raster
from palette16 import (BLACK, BLUE, DARK_BLUE, DARK_MAGENTA, DARK_RED, GREEN, LIGHT_GREY, MAGENTA,
                       PALETTE, RED, WHITE, YELLOW)  # PALETTE: the one these pictures are written in

WIDTH, HEIGHT = 200, 100
EDGE = 2


def _ground(background, dark):
    canvas = raster.Canvas(WIDTH, HEIGHT, background)
    raster.raised_edge(canvas, EDGE, WHITE, dark)
    return canvas


def _lettering(canvas, text, face, size, colour, x=None, y=8, shadow=None):
    mask, w, _ = lettering.text_mask(text, lettering.font(face), size)
    x = (WIDTH - w) // 2 if x is None else x
    if shadow is not None:
        canvas.paint(lettering.placed(mask, x + 2, y + 2), shadow)
    canvas.paint(lettering.placed(mask, x, y), colour)


def _splat(canvas, fill, shade, seed):
    """A flattened piece in a spray of specks, a white flag of surrender stuck in it."""
    rng = random.Random(seed)
    cx, cy = 100.0, 76.0
    # The spray: specks flung out around the piece, denser and bigger close to it.
    for _ in range(70):
        angle = rng.uniform(0, 2 * math.pi)
        reach = 1.0 + rng.expovariate(2.2)
        x = cx + math.cos(angle) * 34 * reach
        y = cy + math.sin(angle) * 9 * reach
        if not (EDGE + 2 <= x < WIDTH - EDGE - 3 and 46 <= y < HEIGHT - EDGE - 3):
            continue
        size = 1.6 if reach < 1.35 and rng.random() < 0.5 else 0.9
        canvas.paint(raster.disc(x, y, size), fill)
    # The piece itself, squashed to a wide oval, splashes squirting out of its rim.
    body = raster.ellipse(cx, cy, 32, 8)
    for i in range(11):
        angle = math.pi * 2 * (i + rng.uniform(-0.25, 0.25)) / 11
        root = (cx + math.cos(angle) * 26, cy + math.sin(angle) * 5)
        tip = (cx + math.cos(angle) * rng.uniform(37, 44), cy + math.sin(angle) * rng.uniform(10, 14))
        body |= raster.capsule(root, tip, 3.0, 1.2)
    rim = raster.edge(body, 1)
    canvas.paint(rim, shade)
    canvas.paint(body - rim, fill)
    # The squashed dome: a shaded underside and a darker ring where it meets the ground.
    canvas.paint(raster.ellipse(cx, cy + 3, 25, 3.2) - raster.ellipse(cx - 1, cy + 1.5, 23, 2.6), shade)
    # The flag: a black pole stuck in the piece, a white cloth waving from its top.
    pole_x, top, foot = 112, 46, 76
    canvas.paint(raster.rect(pole_x, top, pole_x + 2, foot), BLACK)
    canvas.paint(raster.disc(pole_x + 1, top, 1.6), BLACK)
    cloth = raster.polygon([(pole_x + 2, top + 1), (pole_x + 9, top - 1), (pole_x + 17, top + 2),
                            (pole_x + 24, top + 1), (pole_x + 23, top + 8), (pole_x + 16, top + 10),
                            (pole_x + 9, top + 8), (pole_x + 2, top + 10)])
    canvas.paint(raster.edge(cloth, 1), BLACK)
    canvas.paint(cloth - raster.edge(cloth, 1), WHITE)
    # A fold in the cloth.
    canvas.paint({(pole_x + 13, top + 3), (pole_x + 13, top + 4), (pole_x + 14, top + 5),
                  (pole_x + 14, top + 6)}, LIGHT_GREY)


def blue_wins():
    canvas = _ground(BLUE, DARK_BLUE)
    _lettering(canvas, "Next Time", "DejaVuSans-Bold", 30, YELLOW, shadow=DARK_BLUE)
    _splat(canvas, RED, DARK_RED, seed=1305)
    return canvas


def red_wins():
    canvas = _ground(RED, DARK_RED)
    _lettering(canvas, "Next Time", "DejaVuSans-Bold", 30, GREEN, shadow=DARK_RED)
    _splat(canvas, BLUE, DARK_BLUE, seed=1305)
    return canvas


def _mottled_disc(canvas, cx, cy, r, fill, dark, seed):
    rng = random.Random(seed)
    ball = figures.shaded_disc(canvas, cx, cy, r, fill, dark, outline=BLACK)
    # Blotches of the darker shade scattered over the face, each a small irregular cluster.
    inner = ball - raster.edge(ball, 2)
    for _ in range(26):
        angle, reach = rng.uniform(0, 2 * math.pi), r * math.sqrt(rng.random()) * 0.85
        bx, by = cx + math.cos(angle) * reach, cy + math.sin(angle) * reach
        blotch = raster.ellipse(bx, by, rng.uniform(1.2, 3.2), rng.uniform(0.9, 2.2), rng.uniform(0, math.pi))
        canvas.paint(blotch & inner, dark)
    canvas.paint(raster.ellipse(cx - r * 0.4, cy - r * 0.42, r * 0.2, r * 0.12, -math.pi / 4) & inner, WHITE)


def nobody_wins():
    canvas = _ground(MAGENTA, DARK_MAGENTA)
    _lettering(canvas, "It's a Tie...", "DejaVuSans-Bold", 24, BLACK, x=22, y=8)
    _mottled_disc(canvas, 58, 66, 24, RED, DARK_RED, seed=1307)
    _mottled_disc(canvas, 142, 66, 24, BLUE, DARK_BLUE, seed=1308)
    return canvas


PICTURES = {
    "blue_wins": blue_wins,
    "red_wins": red_wins,
    "nobody_wins": nobody_wins,
}
