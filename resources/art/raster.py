# A small rasterizer: pixel masks for discs, ellipses, polygons and strokes, and a canvas to paint them.
import math

# A mask is a set of (x, y) pixels, x to the right and y downwards from the top-left corner.
# Shapes cover a pixel when the pixel's centre lies inside them: crisp edges, no blending.


def _box(x0, y0, x1, y1):
    for y in range(math.floor(y0), math.ceil(y1) + 1):
        for x in range(math.floor(x0), math.ceil(x1) + 1):
            yield x, y


def disc(cx, cy, r):
    return {(x, y) for x, y in _box(cx - r, cy - r, cx + r, cy + r)
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r}


def ellipse(cx, cy, rx, ry, angle=0.0):
    """Ellipse with half-axes rx, ry, its rx axis turned by `angle` radians (clockwise on screen)."""
    c, s = math.cos(angle), math.sin(angle)
    reach = max(rx, ry)
    out = set()
    for x, y in _box(cx - reach, cy - reach, cx + reach, cy + reach):
        dx, dy = x + 0.5 - cx, y + 0.5 - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        if (u / rx) ** 2 + (v / ry) ** 2 <= 1.0:
            out.add((x, y))
    return out


def rect(x0, y0, x1, y1):
    """Pixels x0..x1-1 by y0..y1-1."""
    return {(x, y) for y in range(y0, y1) for x in range(x0, x1)}


def polygon(points):
    """Even-odd fill of a closed polygon given by its corner points."""
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    out = set()
    n = len(points)
    for y in range(math.floor(min(ys)), math.ceil(max(ys)) + 1):
        py = y + 0.5
        crossings = []
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay <= py < by) or (by <= py < ay):
                crossings.append(ax + (py - ay) * (bx - ax) / (by - ay))
        crossings.sort()
        for a, b in zip(crossings[0::2], crossings[1::2]):
            for x in range(math.floor(min(xs)), math.ceil(max(xs)) + 1):
                if a <= x + 0.5 < b:
                    out.add((x, y))
    return out


def capsule(p0, p1, r0, r1=None):
    """A stroke from p0 to p1 with round ends, radius r0 at p0 tapering to r1 at p1."""
    r1 = r0 if r1 is None else r1
    (ax, ay), (bx, by) = p0, p1
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9
    reach = max(r0, r1)
    out = set()
    for x, y in _box(min(ax, bx) - reach, min(ay, by) - reach, max(ax, bx) + reach, max(ay, by) + reach):
        px, py = x + 0.5, y + 0.5
        t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
        qx, qy = ax + t * dx, ay + t * dy
        r = r0 + (r1 - r0) * t
        if (px - qx) ** 2 + (py - qy) ** 2 <= r * r:
            out.add((x, y))
    return out


def shift(mask, dx, dy):
    return {(x + dx, y + dy) for x, y in mask}


def edge(mask, width=1):
    """The pixels of `mask` within `width` steps (8-neighbourhood) of a pixel outside it."""
    inner = set(mask)
    for _ in range(width):
        inner = {(x, y) for x, y in inner
                 if all((x + i, y + j) in inner for i in (-1, 0, 1) for j in (-1, 0, 1))}
    return mask - inner


def grow(mask, width=1):
    """The mask widened by `width` pixels in every direction (8-neighbourhood)."""
    out = set(mask)
    for _ in range(width):
        out = {(x + i, y + j) for x, y in out for i in (-1, 0, 1) for j in (-1, 0, 1)}
    return out


def disc_rims(cx, cy, r, depth):
    """(upper-left rim, lower-right rim) of the disc at (cx, cy) with radius r, for a light
    falling from the upper left: crescents `depth` pixels deep facing the light (or away
    from it), thinning to nothing at right angles to it."""
    lit, shaded = set(), set()
    for x, y in disc(cx, cy, r):
        dx, dy = x + 0.5 - cx, y + 0.5 - cy
        d = math.hypot(dx, dy) or 1e-9
        facing = -(dx + dy) / (math.sqrt(2.0) * d)  # 1 towards the light, -1 away from it
        if facing > 0 and d > r - depth * facing:
            lit.add((x, y))
        elif facing < 0 and d > r + depth * facing:
            shaded.add((x, y))
    return lit, shaded


class Canvas:
    """A picture of colours (any hashable value, normally an (r, g, b) tuple)."""

    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.pixels = [[background] * width for _ in range(height)]

    def paint(self, mask, colour):
        for x, y in mask:
            if 0 <= x < self.width and 0 <= y < self.height:
                self.pixels[y][x] = colour

    def get(self, x, y):
        return self.pixels[y][x]

    def indexed(self, palette):
        """Rows of palette indices; every colour used must be in the palette exactly."""
        index = {}
        for i, colour in enumerate(palette):
            index.setdefault(colour, i)
        missing = {c for row in self.pixels for c in row} - set(index)
        if missing:
            raise ValueError(f"colours not in the palette: {sorted(missing)}")
        return [[index[c] for c in row] for row in self.pixels]


def raised_edge(canvas, width, light, dark):
    """A raised frame `width` pixels deep around the whole canvas, lit from the upper left,
    its corners mitred along the diagonals."""
    w, h = canvas.width, canvas.height
    for y in range(h):
        for x in range(w):
            near_light = min(x, y)           # distance to the left or the top edge
            near_dark = min(w - 1 - x, h - 1 - y)  # distance to the right or the bottom edge
            if min(near_light, near_dark) >= width:
                continue
            # Where both edges are near (the upper-right and lower-left corners) the diagonal
            # through the corner decides: above it light, below it dark.
            if near_light < width and near_dark < width:
                if x < w / 2:   # lower-left corner: the left edge reaches down to the diagonal
                    colour = light if x < h - 1 - y else dark
                else:           # upper-right corner: the top edge reaches right to the diagonal
                    colour = light if y < w - 1 - x else dark
            else:
                colour = light if near_light < width else dark
            canvas.pixels[y][x] = colour
