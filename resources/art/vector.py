# Vector pictures: shapes painted in order, drawn at any size (smoothed or crisp) or written as SVG.
import math

# Coordinates are in the picture's own units, x to the right and y downwards from the top-left
# corner; a picture drawn at `size` pixels maps its `extent` units onto them. Every shape gives
# the spans it covers on a horizontal line, which is all the drawing needs.


def _merge(spans):
    spans = sorted(s for s in spans if s[1] > s[0])
    out = []
    for a, b in spans:
        if out and a <= out[-1][1]:
            out[-1] = (out[-1][0], max(out[-1][1], b))
        else:
            out.append((a, b))
    return out


def _intersect(spans, clip):
    out = []
    for a, b in spans:
        for c, d in clip:
            lo, hi = max(a, c), min(b, d)
            if hi > lo:
                out.append((lo, hi))
    return out


def _num(value):
    return f"{value:.3f}".rstrip("0").rstrip(".")


class Ellipse:
    def __init__(self, cx, cy, rx, ry=None, angle=0.0):
        self.cx, self.cy, self.rx = cx, cy, rx
        self.ry = rx if ry is None else ry
        self.angle = angle  # the rx axis turned clockwise on screen, in radians

    def moved(self, dx, dy):
        return Ellipse(self.cx + dx, self.cy + dy, self.rx, self.ry, self.angle)

    def spans(self, y):
        # Points (x, y) with (u/rx)^2 + (v/ry)^2 <= 1, u and v along the turned axes: a quadratic in x.
        c, s = math.cos(self.angle), math.sin(self.angle)
        dy = y - self.cy
        a = (c / self.rx) ** 2 + (s / self.ry) ** 2
        b = 2 * dy * (c * s / self.rx ** 2 - c * s / self.ry ** 2)
        k = (s * dy / self.rx) ** 2 + (c * dy / self.ry) ** 2 - 1
        disc = b * b - 4 * a * k
        if disc <= 0:
            return []
        root = math.sqrt(disc)
        return [(self.cx + (-b - root) / (2 * a), self.cx + (-b + root) / (2 * a))]

    def svg(self):
        if self.rx == self.ry:
            return f'<circle cx="{_num(self.cx)}" cy="{_num(self.cy)}" r="{_num(self.rx)}"/>'
        turn = (f' transform="rotate({_num(math.degrees(self.angle))} {_num(self.cx)} {_num(self.cy)})"'
                if self.angle else "")
        return (f'<ellipse cx="{_num(self.cx)}" cy="{_num(self.cy)}" rx="{_num(self.rx)}" '
                f'ry="{_num(self.ry)}"{turn}/>')


class Polygon:
    """A closed polygon, filled even-odd."""

    def __init__(self, points):
        self.points = list(points)

    def moved(self, dx, dy):
        return Polygon((x + dx, y + dy) for x, y in self.points)

    def spans(self, y):
        crossings = []
        n = len(self.points)
        for i in range(n):
            (ax, ay), (bx, by) = self.points[i], self.points[(i + 1) % n]
            if (ay <= y < by) or (by <= y < ay):
                crossings.append(ax + (y - ay) * (bx - ax) / (by - ay))
        crossings.sort()
        return list(zip(crossings[0::2], crossings[1::2]))

    def svg(self):
        return '<polygon points="%s"/>' % " ".join(f"{_num(x)},{_num(y)}" for x, y in self.points)


class Capsule:
    """A stroke from p0 to p1 with round ends, radius r0 at p0 and r1 at p1: the convex hull of
    the two end circles."""

    def __init__(self, p0, p1, r0, r1=None):
        self.p0, self.p1, self.r0 = p0, p1, r0
        self.r1 = r0 if r1 is None else r1
        (ax, ay), (bx, by) = p0, p1
        d = math.hypot(bx - ax, by - ay)
        ux, uy = (bx - ax) / d, (by - ay) / d
        # The tangent lines touch both circles where the normal is turned from the axis by
        # an angle whose cosine is (r0 - r1) / d.
        cos_a = (self.r0 - self.r1) / d
        sin_a = math.sqrt(max(0.0, 1 - cos_a * cos_a))
        quad = []
        for side in (1, -1):
            nx, ny = ux * cos_a - side * uy * sin_a, uy * cos_a + side * ux * sin_a
            quad.append(((ax + self.r0 * nx, ay + self.r0 * ny), (bx + self.r1 * nx, by + self.r1 * ny)))
        (a0, b0), (a1, b1) = quad
        self.parts = [Ellipse(ax, ay, self.r0), Ellipse(bx, by, self.r1), Polygon([a0, b0, b1, a1])]

    def moved(self, dx, dy):
        return Capsule((self.p0[0] + dx, self.p0[1] + dy), (self.p1[0] + dx, self.p1[1] + dy), self.r0, self.r1)

    def spans(self, y):
        return _merge([s for part in self.parts for s in part.spans(y)])

    def svg(self):
        return "".join(part.svg() for part in self.parts)


class Paint:
    """One step of a picture: the shapes filled with a colour, optionally only inside `clip`."""

    def __init__(self, shapes, colour, clip=None):
        self.shapes = shapes if isinstance(shapes, list) else [shapes]
        self.colour = colour
        self.clip = clip

    def spans(self, y):
        spans = _merge([s for shape in self.shapes for s in shape.spans(y)])
        return spans if self.clip is None else _intersect(spans, _merge(self.clip.spans(y)))


def shaded(shape, fill, shade, depth):
    """The shape in `fill` with a band `depth` deep (along each axis) in `shade` on its
    lower-right side, as if lit from the upper left."""
    return [Paint(shape, shade), Paint(shape.moved(-depth, -depth), fill, clip=shape)]


def render(steps, extent, size, samples):
    """Rows of (r, g, b) at `size` × `size` pixels. Each pixel takes the mean of samples ×
    samples points spread evenly over it; with samples 1 a pixel takes the colour at its
    centre, so edges stay crisp."""
    n = size * samples
    scale = n / extent
    colours = []
    for step in steps:
        if step.colour not in colours:
            colours.append(step.colour)
    grid = [bytearray(n) for _ in range(n)]
    for j in range(n):
        y = (j + 0.5) / scale
        row = grid[j]
        for step in steps:
            index = colours.index(step.colour)
            for a, b in step.spans(y):
                i0 = max(0, math.ceil(a * scale - 0.5))
                i1 = min(n, math.ceil(b * scale - 0.5))
                if i1 > i0:
                    row[i0:i1] = bytes([index]) * (i1 - i0)
    rows = []
    area = samples * samples
    for py in range(size):
        band = grid[py * samples:(py + 1) * samples]
        out = []
        for px in range(size):
            r = g = b = 0
            for line in band:
                for index in line[px * samples:(px + 1) * samples]:
                    cr, cg, cb = colours[index]
                    r, g, b = r + cr, g + cg, b + cb
            out.append(((r + area // 2) // area, (g + area // 2) // area, (b + area // 2) // area))
        rows.append(out)
    return rows


def svg(steps, extent, size, title):
    """The picture as an SVG document, `size` pixels wide by default."""
    lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
             f'viewBox="0 0 {_num(extent)} {_num(extent)}">', f"  <title>{title}</title>"]
    clips = {}
    for step in steps:
        fill = "#%02x%02x%02x" % step.colour
        body = "".join(shape.svg() for shape in step.shapes)
        if step.clip is None:
            lines.append(f'  <g fill="{fill}">{body}</g>')
            continue
        key = step.clip.svg()
        if key not in clips:
            clips[key] = f"clip{len(clips)}"
            lines.append(f'  <clipPath id="{clips[key]}">{key}</clipPath>')
        lines.append(f'  <g fill="{fill}" clip-path="url(#{clips[key]})">{body}</g>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"
