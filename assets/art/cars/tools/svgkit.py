"""Small helpers for writing the car drawings as plain SVG in the house style."""
import math
import re

NAVY = "#2B3A67"
BROWN = "#5A3A22"
RED = "#EF476F"
RED_SHADE = "#C2185B"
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

LINE = 'stroke-linejoin="round" stroke-linecap="round"'


def _no_group_opacity(body):
    # Element `opacity` makes librsvg draw through an offscreen group, which fails when the
    # drawing is turned far round; one shape says the same with fill/stroke opacity.
    def fix(m):
        tag = m.group(0)
        kind = "stroke-opacity" if 'fill="none"' in tag else "fill-opacity"
        return tag.replace(' opacity="', f' {kind}="')
    return re.sub(r"<[a-z]+ [^>]*opacity=\"[^>]*>", fix, body)


def doc(view, body, comment=""):
    """A whole SVG file; view = (x, y, w, h) in user units, (0, 0) is the registration point.
    Clipped content must stay inside the bounding box of its clip: bounds ignore clips."""
    body = _no_group_opacity(body)
    x, y, w, h = view
    note = f"  <!-- {comment} -->\n" if comment else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" '
            f'viewBox="{x:g} {y:g} {w:g} {h:g}">\n{note}{body}</svg>\n')


def group(gid, *parts, extra=""):
    inner = "".join(parts)
    return f'<g id="{gid}"{(" " + extra) if extra else ""}>\n{inner}</g>\n'


def path(d, fill, stroke=NAVY, sw=5, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw:g}" {LINE}' if stroke else ""
    return f'<path d="{d}" fill="{fill}"{s}{(" " + extra) if extra else ""}/>\n'


def line(d, sw=3, color=NAVY, extra=""):
    return path(d, "none", color, sw, extra)


def circle(cx, cy, r, fill, stroke=NAVY, sw=5, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw:g}" {LINE}' if stroke else ""
    return f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{fill}"{s}{(" " + extra) if extra else ""}/>\n'


def ellipse(cx, cy, rx, ry, fill, stroke=NAVY, sw=5, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw:g}" {LINE}' if stroke else ""
    return (f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="{fill}"{s}'
            f'{(" " + extra) if extra else ""}/>\n')


def rrect(x, y, w, h, r, fill, stroke=NAVY, sw=5, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw:g}" {LINE}' if stroke else ""
    return (f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{r:g}" fill="{fill}"{s}'
            f'{(" " + extra) if extra else ""}/>\n')


def highlight(cx, cy, rx, ry, rot=0, opacity=0.6):
    """The one soft highlight of a shape: white, no outline, top-left."""
    t = f' transform="rotate({rot:g} {cx:g} {cy:g})"' if rot else ""
    return f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="{WHITE}" opacity="{opacity:g}"{t}/>\n'


def ground_shadow(cx, cy, rx, ry=12):
    return f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="{NAVY}" opacity="0.25"/>\n'


def path_box(d):
    """The box of a path's points (control points included), absolute commands only."""
    nums = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", re.sub(r"A[^A-Za-z]*", "", d))]
    xs, ys = nums[0::2], nums[1::2]
    return min(xs), min(ys), max(xs), max(ys)


def clip_def(cid, shapes):
    """A clip path made of the union of the given path data."""
    inner = "".join(f'<path d="{d}"/>' for d in shapes)
    return f'<defs><clipPath id="{cid}">{inner}</clipPath></defs>\n'


def clipped(cid, *parts):
    return f'<g clip-path="url(#{cid})">\n{"".join(parts)}</g>\n'


def eye(cx, cy, rx, ry, look=(-1, 0.2)):
    """A big friendly eye: white, navy pupil turned to `look`, one glint."""
    px = cx + look[0] * rx * 0.32
    py = cy + look[1] * ry * 0.3
    pr = min(rx, ry) * 0.56
    return (ellipse(cx, cy, rx, ry, WHITE, sw=4.5)
            + circle(px, py, pr, NAVY, stroke=None)
            + circle(px - pr * 0.35, py - pr * 0.4, max(pr * 0.36, 4), WHITE, stroke=None))


def smile(x0, y0, x1, y1, depth, sw=4.5):
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy) or 1
    # the bulge goes to the left of the direction x0 -> x1 (down when drawn left to right)
    cx, cy = mx - dy / n * depth, my + dx / n * depth
    return line(f"M{x0:g},{y0:g} Q{cx:g},{cy:g} {x1:g},{y1:g}", sw)


def open_smile(x0, y0, x1, y1, depth, cid):
    """A happy open mouth: navy, with a pink tongue, its straight edge from (x0,y0) to (x1,y1)."""
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy) or 1
    cx, cy = mx - dy / n * depth * 2, my + dx / n * depth * 2  # control point: twice the depth
    d = f"M{x0:g},{y0:g} Q{cx:.1f},{cy:.1f} {x1:g},{y1:g} Z"
    tx, ty = mx - dy / n * depth * 1.05, my + dx / n * depth * 1.05
    return (clip_def(cid, [d]) + path(d, NAVY, sw=4)
            + clipped(cid, ellipse(tx, ty + depth * 0.1, n * 0.34, depth * 0.6, PINK, stroke=None)))


def cheek(cx, cy, r=11):
    # Strong enough to stay pink on green, blue and purple paint (faint, it reads as mud).
    return circle(cx, cy, r, PINK, stroke=None, extra='opacity="0.85"')


def arc_pt(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def wheel(cx, cy, r, treads=False):
    """A big round wheel: grey tyre, light hub, one highlight on the tyre."""
    out = circle(cx, cy, r, TYRE)
    if treads:
        c = 2 * math.pi * (r - 9)
        n = 18
        dash = c / n
        out += (f'<circle cx="{cx:g}" cy="{cy:g}" r="{r - 9:g}" fill="none" stroke="{NAVY}" '
                f'stroke-width="12" stroke-dasharray="{dash * 0.35:.2f} {dash * 0.65:.2f}" opacity="0.55"/>\n')
    hub = r * (0.42 if not treads else 0.46)
    out += circle(cx, cy, hub, CLOUD, sw=4.5)
    out += circle(cx, cy, hub * 0.38, STEEL, sw=3)
    x0, y0 = arc_pt(cx, cy, r - 8, 200)
    x1, y1 = arc_pt(cx, cy, r - 8, 245)
    out += line(f"M{x0:.1f},{y0:.1f} A{r - 8:g},{r - 8:g} 0 0 1 {x1:.1f},{y1:.1f}", 6, WHITE, 'opacity="0.55"')
    out += highlight(cx - hub * 0.3, cy - hub * 0.35, hub * 0.3, hub * 0.18, -30, 0.7)
    return out


def arch(cx, cy, r, y_cut):
    """The dark wheel arch above a wheel, cut by the body's bottom line."""
    dy = y_cut - cy
    dx = math.sqrt(max(r * r - dy * dy, 0))
    d = f"M{cx - dx:.1f},{y_cut:g} A{r:g},{r:g} 0 0 1 {cx + dx:.1f},{y_cut:g} Z"
    return path(d, NAVY, stroke=None, extra='opacity="0.4"') + line(
        f"M{cx - dx:.1f},{y_cut:g} A{r:g},{r:g} 0 0 1 {cx + dx:.1f},{y_cut:g}", 4)


def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    """A star with rounded tips (drawn with round joins and a thick outline)."""
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts) + " Z"
