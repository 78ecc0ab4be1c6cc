# The five board bitmaps: the empty tile, the two pieces and the two selection marks.
import raster

# Every colour the board bitmaps use, as red, green, blue.
LIGHT_GRAY = (192, 192, 192)
GRAY = (128, 128, 128)
BLACK = (0, 0, 0)
DEEP_GREEN = (1, 50, 23)
TILE_FACE = (160, 160, 164)

BLUE = (0, 0, 255)
BLUE_DARK_RIM = (0, 0, 170)
BLUE_LIGHT_RIM = (170, 219, 255)
BLUE_SHEEN = (43, 36, 255)
BLUE_GROUND = (213, 219, 255)

ORANGE_RED = (255, 73, 0)
RED_LIGHT_RIM = (255, 182, 170)
RED_DARK_RIM = (170, 36, 0)
RED_GROUND = (255, 219, 255)

SELECTED_BLUE_DARK = (0, 0, 191)
SELECTED_BLUE_LIGHT = (32, 32, 255)
PURE_RED = (255, 0, 0)

BOARD_COLOURS = [BLACK, LIGHT_GRAY, GRAY, DEEP_GREEN, TILE_FACE,
                 BLUE, BLUE_DARK_RIM, BLUE_LIGHT_RIM, BLUE_SHEEN, BLUE_GROUND,
                 ORANGE_RED, RED_LIGHT_RIM, RED_DARK_RIM, RED_GROUND,
                 SELECTED_BLUE_DARK, SELECTED_BLUE_LIGHT, PURE_RED]
# One 256-entry palette shared by all five; the entries after the used colours stay black.
BOARD_PALETTE = BOARD_COLOURS + [BLACK] * (256 - len(BOARD_COLOURS))

TILE = 48
PIECE = 42
BALL_DIAMETER = 27
# The ball spans pixels 7..33: 7 pixels of ground to its left and top, 8 to its right and
# bottom (an odd diameter cannot sit exactly in the middle of an even square).
BALL_CENTRE = 7 + BALL_DIAMETER / 2
BALL_RADIUS = BALL_DIAMETER / 2


def square():
    """Empty cell: a raised tile, 2-pixel bevel plus a 1-pixel inner line on every side."""
    canvas = raster.Canvas(TILE, TILE, TILE_FACE)
    for y in range(TILE):
        for x in range(TILE):
            to_top_left = min(x, y)
            to_bottom_right = min(TILE - 1 - x, TILE - 1 - y)
            depth = min(to_top_left, to_bottom_right)
            if depth > 2:
                continue
            lit = to_top_left < to_bottom_right
            if depth < 2:
                colour = LIGHT_GRAY if lit else GRAY
            else:
                colour = BLACK if lit else DEEP_GREEN
            canvas.pixels[y][x] = colour
    return canvas


def _ball():
    return raster.disc(BALL_CENTRE, BALL_CENTRE, BALL_RADIUS)


def _shaded_ball(canvas, body, light_rim, dark_rim, sheen=None):
    upper_left, lower_right = raster.disc_rims(BALL_CENTRE, BALL_CENTRE, BALL_RADIUS, 3.0)
    canvas.paint(_ball(), body)
    canvas.paint(upper_left, light_rim)
    canvas.paint(lower_right, dark_rim)
    if sheen is not None:
        # A thin ring a little up and left of the middle, the reflection of a round window.
        centre = BALL_CENTRE - 1.5
        ring = raster.disc(centre, centre, 6.0) - raster.disc(centre, centre, 4.2)
        canvas.paint(ring, sheen)


def blue_piece():
    canvas = raster.Canvas(PIECE, PIECE, BLUE_GROUND)
    _shaded_ball(canvas, BLUE, BLUE_LIGHT_RIM, BLUE_DARK_RIM, BLUE_SHEEN)
    return canvas


def red_piece():
    canvas = raster.Canvas(PIECE, PIECE, RED_GROUND)
    _shaded_ball(canvas, ORANGE_RED, RED_LIGHT_RIM, RED_DARK_RIM)
    return canvas


def blue_selected():
    """The Blue ball standing on red: the mark of a selected piece while Blue moves."""
    canvas = raster.Canvas(PIECE, PIECE, PURE_RED)
    _shaded_ball(canvas, BLUE, SELECTED_BLUE_LIGHT, SELECTED_BLUE_DARK, SELECTED_BLUE_LIGHT)
    return canvas


def red_selected():
    """A flat red disc on blue: the mark of a selected piece while Red moves."""
    canvas = raster.Canvas(PIECE, PIECE, BLUE)
    canvas.paint(_ball(), PURE_RED)
    return canvas


PICTURES = {
    "square": square,
    "blue_piece": blue_piece,
    "red_piece": red_piece,
    "blue_selected": blue_selected,
    "red_selected": red_selected,
}
