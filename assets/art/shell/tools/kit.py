"""Small helpers that write plain, hand-readable SVG in the house style."""
import math, os

OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

NAVY = "#2B3A67"
BROWN = "#5A3A22"
RED = "#EF476F"
RED_SH = "#C2185B"
YELLOW = "#FFD93B"
ORANGE = "#FF9F1C"
GREEN = "#6FCF4F"
LEAF = "#2FA84F"
SKY = "#6EC6FF"
OCEAN = "#2F80ED"
AQUA = "#4FD1D9"
PINK = "#FF7EB9"
PURPLE = "#9B5DE5"
WHITE = "#FFFFFF"
CLOUD = "#E8EEF5"
STEEL = "#9AA8B8"
TYRE = "#4A4A5A"
PEACH = "#FFD1A8"
MUD = "#8B5A3C"


def mix(c1, c2, t):
    """c1 blended towards c2 by t (0..1)."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def light(c, t=0.25):
    return mix(c, WHITE, t)


def f(v):
    """A number, short."""
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def line_attrs(width=5, color=NAVY):
    return f'stroke="{color}" stroke-width="{f(width)}" stroke-linejoin="round" stroke-linecap="round"'


OL = line_attrs()
OL3 = line_attrs(3)
OL4 = line_attrs(4)


def doc(x, y, w, h, body, comment=""):
    c = f"  <!-- {comment} -->\n" if comment else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(w)}" height="{f(h)}" '
            f'viewBox="{f(x)} {f(y)} {f(w)} {f(h)}">\n{c}{body}</svg>\n')


def flat_opacity(text):
    """Element opacity makes the renderer draw through an offscreen group; a single shape
    says the same with fill-opacity (or stroke-opacity for a bare line)."""
    out = []
    for ln in text.splitlines(keepends=True):
        s = ln.lstrip()
        if s.startswith("<g") or " opacity=" not in ln:
            out.append(ln)
            continue
        if 'fill="none"' in ln:
            ln = ln.replace(" opacity=", " stroke-opacity=")
        elif "stroke=" not in ln:
            ln = ln.replace(" opacity=", " fill-opacity=")
        out.append(ln)
    return "".join(out)


def write(name, text):
    text = flat_opacity(text)
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name), "w") as fh:
        fh.write(text)


def g(id_, body, extra=""):
    idattr = f' id="{id_}"' if id_ else ""
    return f"  <g{idattr}{(' ' + extra) if extra else ''}>\n{indent(body)}  </g>\n"


def indent(body):
    return "".join("  " + ln + "\n" for ln in body.splitlines() if ln.strip())


def circle(cx, cy, r, fill, stroke=OL, extra=""):
    s = f" {stroke}" if stroke else ""
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"{s}{(" " + extra) if extra else ""}/>\n'


def ellipse(cx, cy, rx, ry, fill, stroke=OL, extra=""):
    s = f" {stroke}" if stroke else ""
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}"{s}'
            f'{(" " + extra) if extra else ""}/>\n')


def rect(x, y, w, h, rx, fill, stroke=OL, extra=""):
    s = f" {stroke}" if stroke else ""
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(rx)}" fill="{fill}"{s}'
            f'{(" " + extra) if extra else ""}/>\n')


def path(d, fill, stroke=OL, extra=""):
    s = f" {stroke}" if stroke else ""
    return f'<path d="{d}" fill="{fill}"{s}{(" " + extra) if extra else ""}/>\n'


def poly(points, close=True):
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in points)
    return d + (" Z" if close else "")


def highlight(cx, cy, rx, ry, rot=-30, op=0.6):
    return ellipse(cx, cy, rx, ry, WHITE, stroke="",
                   extra=f'opacity="{f(op)}" transform="rotate({f(rot)} {f(cx)} {f(cy)})"')


def stroked_line(points, width, color=WHITE, outline=NAVY, ow=5, close=False):
    """A thick line with an outline: the outline colour drawn wider underneath."""
    d = poly(points, close)
    return (path(d, "none", line_attrs(width + 2 * ow, outline)) +
            path(d, "none", line_attrs(width, color)))


def stroked_d(d, width, color=WHITE, outline=NAVY, ow=5):
    return (path(d, "none", line_attrs(width + 2 * ow, outline)) +
            path(d, "none", line_attrs(width, color)))


def union(shapes, fill, ow=5, outline=NAVY, extra_fill=""):
    """Shapes that read as one outlined blob: outlines first, fills over them.

    shapes: list of functions (fill, stroke) -> svg text."""
    out = "".join(s(outline, line_attrs(2 * ow, outline)) for s in shapes)
    out += "".join(s(fill, "") for s in shapes)
    return out


def disc(r, fill, shade=None, op_shade=0.22):
    """A round button body: shade crescent bottom-right, base, highlight, outline."""
    o = r * 0.07 / math.sqrt(2)
    out = ""
    if shade:
        out += circle(0, 0, r, shade, stroke="")
    else:
        out += circle(0, 0, r, fill, stroke="")
        out += circle(0, 0, r, NAVY, stroke="", extra=f'opacity="{f(op_shade)}"')
    out += circle(-o, -o, r * 0.93, fill, stroke="")
    out += highlight(-r * 0.38, -r * 0.45, r * 0.34, r * 0.17, -35, 0.6)
    out += circle(0, 0, r, "none")
    return out


def star_points(cx, cy, R, r, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        rad = R if i % 2 == 0 else r
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return pts


def star(cx, cy, R, fill=YELLOW, stroke=OL, inner=0.5, rot=-90, hl=True):
    out = path(poly(star_points(cx, cy, R, R * inner, 5, rot)), fill, stroke)
    if hl:
        out += highlight(cx - R * 0.22, cy - R * 0.25, R * 0.18, R * 0.1, -35, 0.7)
    return out


def sparkle(cx, cy, s, fill=WHITE, stroke="", rot=0):
    k = 0.18 * s
    d = (f"M{f(cx)},{f(cy - s)} Q{f(cx + k)},{f(cy - k)} {f(cx + s)},{f(cy)} "
         f"Q{f(cx + k)},{f(cy + k)} {f(cx)},{f(cy + s)} Q{f(cx - k)},{f(cy + k)} {f(cx - s)},{f(cy)} "
         f"Q{f(cx - k)},{f(cy - k)} {f(cx)},{f(cy - s)} Z")
    t = f'transform="rotate({f(rot)} {f(cx)} {f(cy)})"' if rot else ""
    return path(d, fill, stroke, t)


def bubble(cx, cy, r, op=0.55, sw=4):
    out = circle(cx, cy, r, WHITE, stroke=line_attrs(sw), extra=f'fill-opacity="{f(op)}"')
    out += highlight(cx - r * 0.35, cy - r * 0.38, r * 0.28, r * 0.15, -35, 0.9)
    out += circle(cx + r * 0.42, cy + r * 0.2, r * 0.08, WHITE, stroke="", extra='opacity="0.9"')
    return out


def cloud(cx, cy, w, fill=WHITE):
    """A puffy cloud: a flat-bottomed blob of circles, outlined as one shape."""
    h = w * 0.32
    parts = [
        lambda c, s: rect(cx - w / 2, cy - h * 0.5, w, h, h * 0.5, c, s),
        lambda c, s: circle(cx - w * 0.2, cy - h * 0.45, h * 0.62, c, s),
        lambda c, s: circle(cx + w * 0.12, cy - h * 0.62, h * 0.8, c, s),
    ]
    out = union(parts, fill)
    out += highlight(cx - w * 0.05, cy - h * 0.95, w * 0.14, h * 0.16, -15, 0.8)
    return out


def coin(cx, cy, r):
    out = circle(cx, cy, r, ORANGE, stroke="")
    o = r * 0.1 / math.sqrt(2)
    out += circle(cx - o, cy - o, r * 0.9, YELLOW, stroke="")
    out += circle(cx - o, cy - o, r * 0.62, "none", stroke=line_attrs(max(2.5, r * 0.09), ORANGE))
    out += star(cx - o, cy - o, r * 0.36, ORANGE, stroke="", inner=0.5, hl=False)
    out += highlight(cx - r * 0.4, cy - r * 0.45, r * 0.28, r * 0.13, -40, 0.7)
    out += circle(cx, cy, r, "none")
    return out


def car_glyph(cx, cy, w, body, face=True):
    """A little side-view car for pictograms and the logo (not a game car)."""
    h = w * 0.42
    s = w / 100.0
    out = ""
    # body: a rounded lower box and a cabin bubble
    d = (f"M{f(cx - 48 * s)},{f(cy + 4 * s)} "
         f"Q{f(cx - 50 * s)},{f(cy - 14 * s)} {f(cx - 30 * s)},{f(cy - 16 * s)} "
         f"L{f(cx - 22 * s)},{f(cy - 16 * s)} Q{f(cx - 10 * s)},{f(cy - 42 * s)} {f(cx + 10 * s)},{f(cy - 40 * s)} "
         f"Q{f(cx + 26 * s)},{f(cy - 40 * s)} {f(cx + 32 * s)},{f(cy - 16 * s)} "
         f"Q{f(cx + 50 * s)},{f(cy - 14 * s)} {f(cx + 49 * s)},{f(cy + 4 * s)} "
         f"Q{f(cx + 49 * s)},{f(cy + 14 * s)} {f(cx + 40 * s)},{f(cy + 14 * s)} "
         f"L{f(cx - 40 * s)},{f(cy + 14 * s)} Q{f(cx - 48 * s)},{f(cy + 14 * s)} {f(cx - 48 * s)},{f(cy + 4 * s)} Z")
    sw = 5 if w >= 70 else 4
    out += path(d, body, line_attrs(sw))
    # window
    wd = (f"M{f(cx - 14 * s)},{f(cy - 17 * s)} Q{f(cx - 6 * s)},{f(cy - 34 * s)} {f(cx + 9 * s)},{f(cy - 33 * s)} "
          f"Q{f(cx + 21 * s)},{f(cy - 32 * s)} {f(cx + 25 * s)},{f(cy - 17 * s)} Z")
    out += path(wd, SKY, line_attrs(max(3, sw - 2)))
    if face and w >= 60:
        out += circle(cx + 3 * s, cy - 24 * s, 2.6 * s, NAVY, stroke="")
        out += circle(cx + 15 * s, cy - 24 * s, 2.6 * s, NAVY, stroke="")
        out += path(f"M{f(cx + 2 * s)},{f(cy - 3 * s)} Q{f(cx + 10 * s)},{f(cy + 4 * s)} {f(cx + 18 * s)},{f(cy - 3 * s)}",
                    "none", line_attrs(max(3, sw - 2)))
    out += highlight(cx - 30 * s, cy - 8 * s, 9 * s, 3.5 * s, -10, 0.6)
    # wheels
    for wx in (-27, 27):
        out += circle(cx + wx * s, cy + 14 * s, 12 * s, TYRE, line_attrs(sw))
        out += circle(cx + wx * s, cy + 14 * s, 5 * s, CLOUD, stroke="")
    return out
