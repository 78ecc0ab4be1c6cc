# The program icon, 32 × 32: a red hand reaching for a blue disc, with a speech balloon; and the
# same picture in shapes, for the desktop's icons at every size and as SVG.
import math

import figures
import raster
import vector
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


# The desktop's icons: the picture above traced in shapes on the same 32-unit grid (a pixel of the
# frame icon is one unit), so every size shows the same hand, disc and balloon.

def _diagonal_shape(corners):
    """A polygon given by corners in the diagonal coordinates (s, t) = (x + y, x - y)."""
    return vector.Polygon(((s + t) / 2, (s - t) / 2) for s, t in corners)


def _diagonal_band(s_range, t_range):
    """The pixels s0 <= x + y <= s1, t0 <= x - y <= t1 of the frame icon, as the region their
    centres fill: a pixel's centre has s one above its corner's, and t the same."""
    (s0, s1), (t0, t1) = s_range, t_range
    return [(s0 + 0.5, t0 - 0.5), (s1 + 1.5, t0 - 0.5), (s1 + 1.5, t1 + 0.5), (s0 + 0.5, t1 + 0.5)]


def _inset_sides(points, depth, sides):
    """The convex polygon with the given sides (indices of their first corner) moved inwards
    by `depth`; the other sides stay."""
    n = len(points)
    cx, cy = sum(p[0] for p in points) / n, sum(p[1] for p in points) / n
    lines = []
    for i in range(n):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
        length = math.hypot(bx - ax, by - ay)
        nx, ny = -(by - ay) / length, (bx - ax) / length
        if (cx - ax) * nx + (cy - ay) * ny < 0:
            nx, ny = -nx, -ny
        d = depth if i in sides else 0.0
        lines.append(((ax + nx * d, ay + ny * d), (bx - ax, by - ay)))
    corners = []
    for i in range(n):
        (p, r), (q, u) = lines[i - 1], lines[i]
        # p + a r = q + b u, solved for a.
        cross = r[0] * u[1] - r[1] * u[0]
        a = ((q[0] - p[0]) * u[1] - (q[1] - p[1]) * u[0]) / cross
        corners.append((p[0] + a * r[0], p[1] + a * r[1]))
    return corners


def icon_shapes(line=1.0):
    """The steps that paint the icon on its 32-unit grid. `line` is the width of the outlines,
    the letter and the raised edge: one unit, or more where a unit is less than a pixel."""
    steps = [vector.Paint(vector.Polygon([(0, 0), (SIZE, 0), (SIZE, SIZE), (0, SIZE)]), LIGHT_GREY)]

    # The blue disc: black rim, the ball shaded at its lower right, a small white highlight.
    steps.append(vector.Paint(vector.Ellipse(8.0, 24.0, 6.0), BLACK))
    steps += vector.shaded(vector.Ellipse(8.0, 24.0, 6.0 - line), BLUE, DARK_BLUE, 1.4)
    steps.append(vector.Paint(vector.Ellipse(6.2, 21.2, 1.3, 0.8, -math.pi / 4), WHITE))

    # The balloon: an oval with a tail reaching towards the disc, outlined in black; the tail
    # joins the oval without a seam, as in the frame icon.
    cx, cy, rx, ry, tail, half = 23.0, 23.0, 6.5, 5.0, (14.5, 27.0), 2.5
    heading = math.atan2(tail[1] - cy, tail[0] - cx)
    bx, by = cx + (rx - 1.5) * math.cos(heading), cy + (ry - 1.5) * math.sin(heading)
    nx, ny = -math.sin(heading), math.cos(heading)
    wedge = [(bx + nx * half, by + ny * half), tail, (bx - nx * half, by - ny * half)]
    steps.append(vector.Paint([vector.Ellipse(cx, cy, rx, ry), vector.Polygon(wedge)], BLACK))
    steps.append(vector.Paint(vector.Polygon(_inset_sides(wedge, line, (0, 1))), DARK_YELLOW))
    steps.append(vector.Paint(vector.Ellipse(cx, cy, rx - line, ry - line), YELLOW))
    # The letter H: two upright bars (columns 21 and 24 of the frame icon) and the bar between.
    left, right, mid = 21.5, 24.5, 23.5
    h = line / 2
    steps.append(vector.Paint([vector.Polygon([(left - h, 21), (left + h, 21), (left + h, 26), (left - h, 26)]),
                               vector.Polygon([(right - h, 21), (right + h, 21), (right + h, 26), (right - h, 26)]),
                               vector.Polygon([(left, mid - h), (right, mid - h), (right, mid + h),
                                               (left, mid + h)])], BLACK))

    # The hand, along the diagonal: arm with its cuff line, thumb, palm, then the fingers.
    arm = _diagonal_band(ARM["s"], ARM["t"])
    steps += vector.shaded(_diagonal_shape(arm), RED, DARK_RED, 0.5)
    steps.append(vector.Paint(_diagonal_shape(_diagonal_band(ARM["s"], (13, 13))), DARK_RED))
    steps += vector.shaded(vector.Capsule((15.5, 8.5), (10.0, 11.0), 1.4, 1.1), RED, DARK_RED, 0.5)
    (s0, s1), (t0, t1) = PALM["s"], PALM["t"]
    # The palm's corner where the thumb side meets the arm is cut away (x - y <= 4, x + y >= 36).
    palm = [(s0 + 0.5, t0 - 0.5), (36.5, t0 - 0.5), (36.5, 4.5), (s1 + 1.5, 4.5), (s1 + 1.5, t1 + 0.5),
            (s0 + 0.5, t1 + 0.5)]
    steps += vector.shaded(_diagonal_shape(palm), RED, DARK_RED, 0.5)
    for f0, f1, tip in FINGERS:
        # Rounded at the tip: the corner on the shaded side is cut.
        finger = [(f0 + 0.5, tip - 0.5), (f1 + 0.5, tip - 0.5), (f1 + 1.5, tip + 0.5),
                  (f1 + 1.5, t0 + 1.5), (f0 + 0.5, t0 + 1.5)]
        steps += vector.shaded(_diagonal_shape(finger), RED, DARK_RED, 0.5)

    # The raised edge, mitred at the upper-right and lower-left corners.
    e, far = line, SIZE - line
    steps.append(vector.Paint(vector.Polygon([(0, 0), (SIZE, 0), (far, e), (e, e), (e, far), (0, SIZE)]), WHITE))
    steps.append(vector.Paint(vector.Polygon([(SIZE, 0), (SIZE, SIZE), (0, SIZE), (e, far), (far, far),
                                              (far, e)]), DARK_GREY))
    return steps


def desktop_icon(size, samples=4):
    """The icon at `size` pixels, smoothed by samples × samples points a pixel. Below the frame
    icon's size the lines are kept a whole pixel wide, so they stay lines."""
    return vector.render(icon_shapes(max(1.0, SIZE / size)), SIZE, size, samples)


def desktop_icon_svg():
    return vector.svg(icon_shapes(), SIZE, 128, "Zarp/2")


PICTURES = {"icon": icon}
