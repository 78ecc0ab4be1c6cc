# Figures that several pictures share: the reaching hand, the speech balloon and the shaded disc.
import math

import raster


class Frame:
    """Local coordinates of a figure: u along the direction it points, v across it (positive
    v to the right of someone looking along u), in units of `scale` pixels from `origin`."""

    def __init__(self, origin, angle, scale):
        self.ox, self.oy = origin
        self.dx, self.dy = math.cos(angle), math.sin(angle)
        self.scale = scale

    def at(self, u, v):
        s = self.scale
        return (self.ox + s * (u * self.dx - v * self.dy), self.oy + s * (u * self.dy + v * self.dx))


def _finger(frame, base, bend, tip, radius):
    """A finger of two joints: base knuckle to middle joint to tip, slightly tapered."""
    r = radius * frame.scale
    a, b, c = frame.at(*base), frame.at(*bend), frame.at(*tip)
    return raster.capsule(a, b, r, r * 0.95) | raster.capsule(b, c, r * 0.95, r * 0.85)


def hand_parts(origin, angle, scale, thumb_side=1, arm_length=2.6, arm_angle=None):
    """The masks of a hand reaching along `angle`, back to front: forearm, palm, fingers from
    the far side to the near side, thumb. The wrist is at `origin`; `scale` is the width of the
    palm in pixels. `thumb_side` is +1 or -1: the side of the hand the thumb is on. The
    forearm comes in along `arm_angle` (the hand's own angle unless the wrist is bent)."""
    f = Frame(origin, angle, scale)
    t = thumb_side
    forearm = Frame(origin, angle if arm_angle is None else arm_angle, scale)
    arm = raster.capsule(forearm.at(-arm_length, 0), forearm.at(-0.1, 0), 0.45 * scale, 0.36 * scale)
    palm = (raster.polygon([f.at(-0.05, -0.37), f.at(1.0, -0.52), f.at(1.0, 0.52), f.at(-0.05, 0.37)])
            | raster.capsule(f.at(0.98, -0.38), f.at(0.98, 0.38), 0.15 * scale)
            | raster.ellipse(*f.at(0.45, 0), 0.55 * scale, 0.46 * scale, angle))
    # Fingers spread a little and curl a little towards the thumb side, as if about to grab.
    fingers = []
    for v, length, spread in ((-0.37 * t, 0.70, -0.12 * t), (-0.125 * t, 0.90, -0.04 * t),
                              (0.125 * t, 0.95, 0.04 * t), (0.37 * t, 0.85, 0.12 * t)):
        base = (0.95, v)
        bend = (0.95 + length * 0.55, v + spread * 0.55)
        tip = (0.95 + length, v + spread + 0.12 * t)
        fingers.append(_finger(f, base, bend, tip, 0.155))
    thumb = _finger(f, (0.30, 0.40 * t), (0.72, 0.70 * t), (1.08, 0.80 * t), 0.17)
    return [arm, palm] + fingers + [thumb]


def paint_shaded(canvas, parts, fill, shade, outline=None, outline_width=1, shade_depth=2):
    """Paints the parts back to front: each gets its own outline (so overlapping parts stay
    apart), a fill, and a shaded band along its lower-right side."""
    for part in parts:
        body = part
        if outline is not None:
            rim = raster.edge(part, outline_width)
            canvas.paint(rim, outline)
            body = part - rim
        canvas.paint(body, fill)
        canvas.paint(body - raster.shift(body, -shade_depth, -shade_depth), shade)


def shaded_disc(canvas, cx, cy, r, fill, shade, outline=None, highlight=None, depth=None):
    """A ball lit from the upper left: fill, a shaded crescent at the lower right, an optional
    outline and a small highlight."""
    depth = max(2.0, r / 4) if depth is None else depth
    ball = raster.disc(cx, cy, r)
    _, lower_right = raster.disc_rims(cx, cy, r, depth)
    canvas.paint(ball, fill)
    canvas.paint(lower_right, shade)
    if highlight is not None:
        canvas.paint(raster.ellipse(cx - r * 0.38, cy - r * 0.40, r * 0.22, r * 0.14, -math.pi / 4),
                     highlight)
    if outline is not None:
        canvas.paint(raster.edge(ball, 1), outline)
    return ball


def balloon(canvas, cx, cy, rx, ry, tail, fill, tail_colour, outline, tail_width=None):
    """A speech balloon: an oval with a pointed tail ending at `tail`, outlined. The tail is
    painted in its own (darker) colour and joins the oval without a seam."""
    oval = raster.ellipse(cx, cy, rx, ry)
    tx, ty = tail
    heading = math.atan2(ty - cy, tx - cx)
    # The tail's root: a chord of the oval facing the tip, `tail_width` wide, set a pixel
    # inside the outline so the tail grows out of the oval's face.
    half = (min(rx, ry) * 0.5 if tail_width is None else tail_width / 2)
    bx, by = cx + (rx - 1.5) * math.cos(heading), cy + (ry - 1.5) * math.sin(heading)
    nx, ny = -math.sin(heading), math.cos(heading)
    wedge = raster.polygon([(bx + nx * half, by + ny * half), (tx, ty), (bx - nx * half, by - ny * half)])
    shape = oval | wedge
    canvas.paint(shape, outline)
    inner = shape - raster.edge(shape, 1)
    canvas.paint(inner & (wedge - oval), tail_colour)
    canvas.paint(inner & oval, fill)
    return oval
