"""Tiny pixel drawing kit for the emoticon pictures and the program icon.

Shapes are regions: sets of (x, y) pixels. A pixel (x, y) covers the square [x, x + 1) x [y, y + 1), so a
shape centred on a 19-pixel canvas has its centre at 9.5. A pixel belongs to a shape when at least half of
its 4 x 4 sample points fall inside it. Regions combine with the set operators | - &.
"""

import math

SAMPLES = 4


def region(inside, w, h, threshold=0.5, box=None):
    """The pixels of a w x h canvas covered by the predicate inside(x, y) on continuous coordinates."""
    x0, y0, x1, y1 = box if box else (0, 0, w, h)
    x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
    x1, y1 = min(w, int(math.ceil(x1))), min(h, int(math.ceil(y1)))
    need = threshold * SAMPLES * SAMPLES
    offsets = [(k + 0.5) / SAMPLES for k in range(SAMPLES)]
    pixels = set()
    for y in range(y0, y1):
        for x in range(x0, x1):
            hits = 0
            for oy in offsets:
                for ox in offsets:
                    if inside(x + ox, y + oy):
                        hits += 1
            if hits >= need:
                pixels.add((x, y))
    return pixels


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def lighter(c, t=0.4):
    return mix(c, (255, 255, 255), t)


def darker(c, t=0.25):
    return mix(c, (0, 0, 0), t)


class Canvas:
    """A picture of RGB pixels; None is transparent."""

    def __init__(self, w=19, h=19):
        self.w, self.h = w, h
        self.px = [[None] * w for _ in range(h)]

    # --- shapes -------------------------------------------------------------------------------------------
    def shape(self, inside, threshold=0.5, box=None):
        return region(inside, self.w, self.h, threshold, box)

    def circle(self, cx, cy, r, threshold=0.5):
        return self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, threshold,
                          (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1))

    def ellipse(self, cx, cy, rx, ry, angle=0.0, threshold=0.5):
        ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

        def inside(x, y):
            dx, dy = x - cx, y - cy
            u, v = dx * ca + dy * sa, -dx * sa + dy * ca
            return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0

        m = max(rx, ry) + 1
        return self.shape(inside, threshold, (cx - m, cy - m, cx + m, cy + m))

    def ring(self, cx, cy, r_out, r_in, threshold=0.5):
        return self.circle(cx, cy, r_out, threshold) - self.circle(cx, cy, r_in, 1 - threshold + 1e-9)

    def rect(self, x0, y0, x1, y1):
        """Whole pixels from (x0, y0) to (x1, y1), both inclusive."""
        return {(x, y) for y in range(max(0, y0), min(self.h, y1 + 1)) for x in range(max(0, x0), min(self.w, x1 + 1))}

    def rrect(self, x0, y0, x1, y1, r, threshold=0.5):
        """Rounded rectangle on continuous coordinates."""

        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            qx = min(max(x, x0 + r), x1 - r)
            qy = min(max(y, y0 + r), y1 - r)
            return (x - qx) ** 2 + (y - qy) ** 2 <= r * r

        return self.shape(inside, threshold, (x0, y0, x1, y1))

    def poly(self, points, threshold=0.5):
        xs, ys = [p[0] for p in points], [p[1] for p in points]

        def inside(x, y):
            odd = False
            n = len(points)
            for i in range(n):
                ax, ay = points[i]
                bx, by = points[(i + 1) % n]
                if (ay > y) != (by > y):
                    cross = ax + (y - ay) * (bx - ax) / (by - ay)
                    if x < cross:
                        odd = not odd
            return odd

        return self.shape(inside, threshold, (min(xs), min(ys), max(xs), max(ys)))

    def line(self, points, width=1.0, threshold=0.5):
        """A stroke of the given width through the points, with round ends."""
        segs = list(zip(points, points[1:])) or [(points[0], points[0])]
        r2 = (width / 2.0) ** 2

        def inside(x, y):
            for (ax, ay), (bx, by) in segs:
                dx, dy = bx - ax, by - ay
                ll = dx * dx + dy * dy
                t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
                px, py = ax + t * dx - x, ay + t * dy - y
                if px * px + py * py <= r2:
                    return True
            return False

        xs, ys = [p[0] for p in points], [p[1] for p in points]
        m = width / 2 + 1
        return self.shape(inside, threshold, (min(xs) - m, min(ys) - m, max(xs) + m, max(ys) + m))

    def arc(self, cx, cy, rx, ry, a0, a1, width=1.0, threshold=0.5, steps=24):
        """A stroke along an ellipse from angle a0 to a1 in degrees (0 = right, 90 = down)."""
        pts = []
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
        return self.line(pts, width, threshold)

    def star(self, cx, cy, r_out, r_in, points=5, rotation=-90.0, threshold=0.5):
        pts = []
        for i in range(points * 2):
            r = r_out if i % 2 == 0 else r_in
            a = math.radians(rotation + i * 180.0 / points)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return self.poly(pts, threshold)

    def mask_region(self, x, y, rows, chars="#"):
        """Pixels of a hand-drawn mask whose character is one of chars."""
        out = set()
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in chars and 0 <= x + i < self.w and 0 <= y + j < self.h:
                    out.add((x + i, y + j))
        return out

    # --- painting -----------------------------------------------------------------------------------------
    def paint(self, pixels, colour):
        """colour: an RGB triple, None for transparent, or a function (x, y) -> colour."""
        for x, y in pixels:
            if 0 <= x < self.w and 0 <= y < self.h:
                self.px[y][x] = colour(x, y) if callable(colour) else colour

    def edge(self, pixels, diagonal=False):
        """The pixels of the region that touch its outside: its one-pixel inner border."""
        out = set()
        nbrs = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            nbrs += [(1, 1), (-1, -1), (1, -1), (-1, 1)]
        for x, y in pixels:
            for dx, dy in nbrs:
                if (x + dx, y + dy) not in pixels:
                    out.add((x, y))
                    break
        return out

    def grow(self, pixels, diagonal=True):
        out = set(pixels)
        for x, y in pixels:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    if diagonal or dx == 0 or dy == 0:
                        if 0 <= x + dx < self.w and 0 <= y + dy < self.h:
                            out.add((x + dx, y + dy))
        return out

    def obj(self, pixels, base, outline, shading="diag", light=0.45, dark=0.22):
        """Fills a region with a shaded colour and draws its outline: the house style of every object."""
        pixels = set(pixels)
        if not pixels:
            return pixels
        self.paint(pixels, shaded(pixels, base, shading, light, dark))
        if outline is not None:
            self.paint(self.edge(pixels), outline)
        return pixels

    def mask(self, x, y, rows, legend):
        """Draws a hand-drawn mask: each character names a colour in legend; others leave the pixel alone."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in legend and 0 <= x + i < self.w and 0 <= y + j < self.h:
                    self.px[y + j][x + i] = legend[ch]

    def hflip(self):
        for row in self.px:
            row.reverse()

    def vflip(self):
        self.px.reverse()


def shaded(pixels, base, shading="diag", light=0.45, dark=0.22):
    """Colour function for a region: lighter towards its top left, darker towards its bottom right."""
    if shading == "flat":
        return lambda x, y: base
    xs = [p[0] for p in pixels]
    ys = [p[1] for p in pixels]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    span = max(1, (x1 - x0) + (y1 - y0))
    hi, lo = lighter(base, light), darker(base, dark)
    if shading == "round":
        cx, cy = x0 + (x1 - x0) * 0.32, y0 + (y1 - y0) * 0.3
        rr = max(1.0, min(x1 - x0, y1 - y0) * 0.22)

        def colour(x, y):
            if (x - cx) ** 2 + (y - cy) ** 2 <= rr * rr:
                return hi
            if ((x - x0) + (y - y0)) / span > 0.78:
                return lo
            return base

        return colour
    if shading == "vert":
        hgt = max(1, y1 - y0)
        return lambda x, y: hi if (y - y0) / hgt < 0.25 else (lo if (y - y0) / hgt > 0.75 else base)

    def colour(x, y):
        t = ((x - x0) + (y - y0)) / span
        return hi if t < 0.3 else (lo if t > 0.72 else base)

    return colour


def turned(points, angle, cx=9.5, cy=9.5):
    """The points turned by angle degrees (clockwise on screen) about (cx, cy)."""
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca) for x, y in points]


def to_indices(canvas, max_colours=256):
    """Palette (transparent entry first, then colours in a fixed order) and the pixel indices."""
    colours = sorted({c for row in canvas.px for c in row if c is not None})
    if len(colours) + 1 > max_colours:
        raise ValueError("too many colours: %d" % len(colours))
    palette = [(240, 240, 240)] + colours
    lookup = {c: i + 1 for i, c in enumerate(colours)}
    indices = [0 if c is None else lookup[c] for row in canvas.px for c in row]
    return palette, indices
