"""Plane geometry of the car drawings: SVG path data (absolute M L Q C A Z, as svgkit
writes them) flattened to polygons, and point-in-shape tests, so that marks and layouts
can be placed on the drawn areas without rendering."""
import math
import re

_TOKEN = re.compile(r"[MLQCAZ]|-?\d+(?:\.\d+)?")


def _arc(x0, y0, rx, ry, rot, large, sweep, x1, y1, steps=24):
    """Points of an SVG elliptical arc (endpoint form), without its start point."""
    phi = math.radians(rot)
    c, s = math.cos(phi), math.sin(phi)
    dx, dy = (x0 - x1) / 2, (y0 - y1) / 2
    xp, yp = c * dx + s * dy, -s * dx + c * dy
    lam = (xp * xp) / (rx * rx) + (yp * yp) / (ry * ry)
    if lam > 1:
        rx, ry = rx * math.sqrt(lam), ry * math.sqrt(lam)
    num = rx * rx * ry * ry - rx * rx * yp * yp - ry * ry * xp * xp
    den = rx * rx * yp * yp + ry * ry * xp * xp
    k = math.sqrt(max(num / den, 0)) if den else 0
    if large == sweep:
        k = -k
    cxp, cyp = k * rx * yp / ry, -k * ry * xp / rx
    cx, cy = c * cxp - s * cyp + (x0 + x1) / 2, s * cxp + c * cyp + (y0 + y1) / 2
    a0 = math.atan2((yp - cyp) / ry, (xp - cxp) / rx)
    a1 = math.atan2((-yp - cyp) / ry, (-xp - cxp) / rx)
    da = a1 - a0
    if sweep and da < 0:
        da += 2 * math.pi
    elif not sweep and da > 0:
        da -= 2 * math.pi
    out = []
    for i in range(1, steps + 1):
        a = a0 + da * i / steps
        ex, ey = rx * math.cos(a), ry * math.sin(a)
        out.append((c * ex - s * ey + cx, s * ex + c * ey + cy))
    return out


def polygons(d, steps=12):
    """The closed rings of a path, as lists of points."""
    toks = _TOKEN.findall(d)
    rings, ring = [], []
    i, cmd = 0, None
    x = y = 0.0

    def num():
        nonlocal i
        v = float(toks[i])
        i += 1
        return v

    while i < len(toks):
        if toks[i] in "MLQCAZ":
            cmd = toks[i]
            i += 1
            if cmd == "Z":
                if ring:
                    rings.append(ring)
                ring = []
                continue
        if cmd == "M":
            if ring:
                rings.append(ring)
            x, y = num(), num()
            ring = [(x, y)]
            cmd = "L"
        elif cmd == "L":
            x, y = num(), num()
            ring.append((x, y))
        elif cmd == "Q":
            qx, qy, ex, ey = num(), num(), num(), num()
            for k in range(1, steps + 1):
                t = k / steps
                ring.append(((1 - t) ** 2 * x + 2 * (1 - t) * t * qx + t * t * ex,
                             (1 - t) ** 2 * y + 2 * (1 - t) * t * qy + t * t * ey))
            x, y = ex, ey
        elif cmd == "C":
            ax, ay, bx, by, ex, ey = (num() for _ in range(6))
            for k in range(1, steps + 1):
                t = k / steps
                u = 1 - t
                ring.append((u ** 3 * x + 3 * u * u * t * ax + 3 * u * t * t * bx + t ** 3 * ex,
                             u ** 3 * y + 3 * u * u * t * ay + 3 * u * t * t * by + t ** 3 * ey))
            x, y = ex, ey
        elif cmd == "A":
            rx, ry, rot, large, sweep, ex, ey = (num() for _ in range(7))
            ring += _arc(x, y, rx, ry, rot, int(large), int(sweep), ex, ey)
            x, y = ex, ey
        else:
            raise ValueError(f"unsupported path command in {d[:40]}")
    if ring:
        rings.append(ring)
    return rings


def in_ring(ring, px, py):
    inside = False
    n = len(ring)
    for k in range(n):
        x0, y0 = ring[k]
        x1, y1 = ring[(k + 1) % n]
        if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


class Area:
    """A union of shapes: rings (even-odd within one path), circles, ellipses, boxes."""

    def __init__(self):
        self.paths, self.circles, self.boxes = [], [], []

    def path(self, d):
        self.paths.append(polygons(d))
        return self

    def circle(self, cx, cy, r):
        self.circles.append((cx, cy, r, r))
        return self

    def ellipse(self, cx, cy, rx, ry):
        self.circles.append((cx, cy, rx, ry))
        return self

    def box(self, x, y, w, h):
        self.boxes.append((x, y, w, h))
        return self

    def contains(self, px, py):
        for rings in self.paths:
            if sum(in_ring(r, px, py) for r in rings) % 2:
                return True
        for cx, cy, rx, ry in self.circles:
            if ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1:
                return True
        return any(x <= px <= x + w and y <= py <= y + h for x, y, w, h in self.boxes)

    def holds(self, px, py, margin):
        """Inside with room around it: the point and eight points `margin` away."""
        if not self.contains(px, py):
            return False
        for k in range(8):
            a = k * math.pi / 4
            if not self.contains(px + margin * math.cos(a), py + margin * math.sin(a)):
                return False
        return True
