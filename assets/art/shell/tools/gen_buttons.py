"""Round buttons: one SVG per button with the looks up, over and down."""
import math
from kit import *


def icon_play(r):
    return path(poly([(-0.24 * r, -0.4 * r), (0.44 * r, 0), (-0.24 * r, 0.4 * r)]), WHITE)


def icon_arrow(r):
    pts = [(-0.46 * r, -0.15 * r), (0.02 * r, -0.15 * r), (0.02 * r, -0.4 * r), (0.5 * r, 0),
           (0.02 * r, 0.4 * r), (0.02 * r, 0.15 * r), (-0.46 * r, 0.15 * r)]
    return path(poly(pts), WHITE)


def icon_chevron(direction):
    def make(r):
        s = 1 if direction == "right" else -1
        pts = [(-0.12 * r * s, -0.36 * r), (0.2 * r * s, 0), (-0.12 * r * s, 0.36 * r)]
        return stroked_line(pts, 0.26 * r)
    return make


def icon_replay(r):
    ra, w = 0.36 * r, 0.16 * r
    a0, a1 = math.radians(15), math.radians(-75)
    p0 = (ra * math.cos(a0), ra * math.sin(a0))
    p1 = (ra * math.cos(a1), ra * math.sin(a1))
    d = f"M{f(p0[0])},{f(p0[1])} A{f(ra)},{f(ra)} 0 1 1 {f(p1[0])},{f(p1[1])}"
    t = (-math.sin(a1) * -1, math.cos(a1))  # direction of travel (clockwise)
    t = (math.sin(-a1), math.cos(a1))
    n = (math.cos(a1), math.sin(a1))
    hs = 0.24 * r
    tip = (p1[0] + t[0] * hs * 1.1, p1[1] + t[1] * hs * 1.1)
    b1 = (p1[0] + n[0] * hs - t[0] * hs * 0.2, p1[1] + n[1] * hs - t[1] * hs * 0.2)
    b2 = (p1[0] - n[0] * hs - t[0] * hs * 0.2, p1[1] - n[1] * hs - t[1] * hs * 0.2)
    out = path(d, "none", line_attrs(w + 10))
    out += path(poly([tip, b1, b2]), WHITE)
    out += path(d, "none", line_attrs(w, WHITE))
    return out


def icon_printer(r):
    out = rect(-0.28 * r, -0.5 * r, 0.56 * r, 0.4 * r, 0.06 * r, WHITE)
    out += rect(-0.5 * r, -0.2 * r, r, 0.46 * r, 0.14 * r, WHITE)
    out += circle(0.3 * r, -0.04 * r, 0.06 * r, AQUA, stroke=OL3)
    out += rect(-0.3 * r, 0.08 * r, 0.6 * r, 0.44 * r, 0.05 * r, WHITE)
    # the printed picture: a little sun over a hill
    out += circle(-0.12 * r, 0.23 * r, 0.07 * r, YELLOW, stroke="")
    out += path(f"M{f(-0.22 * r)},{f(0.44 * r)} Q{f(0)},{f(0.26 * r)} {f(0.22 * r)},{f(0.44 * r)} Z", GREEN, stroke="")
    return out


def icon_grid(r):
    s, gap = 0.34 * r, 0.1 * r
    out = ""
    for ix in (-1, 1):
        for iy in (-1, 1):
            x = -s - gap / 2 if ix < 0 else gap / 2
            y = -s - gap / 2 if iy < 0 else gap / 2
            out += rect(x, y, s, s, 0.1 * r, WHITE)
    return out


def icon_list(r):
    out = ""
    for y in (-0.28 * r, 0, 0.28 * r):
        out += stroked_line([(-0.34 * r, y), (-0.33 * r, y)], 0.15 * r)
        out += stroked_line([(-0.1 * r, y), (0.36 * r, y)], 0.13 * r)
    return out


def note_shapes(r):
    hx1, hy1, hx2, hy2 = -0.26 * r, 0.3 * r, 0.22 * r, 0.2 * r
    rx, ry = 0.17 * r, 0.13 * r
    sw = 0.09 * r
    s1x, s2x = hx1 + rx * 0.85, hx2 + rx * 0.85
    top1, top2 = -0.36 * r, -0.46 * r
    bh = 0.15 * r

    def head(x, y):
        return lambda c, s: ellipse(x, y, rx, ry, c, s, extra=f'transform="rotate(-20 {f(x)} {f(y)})"')
    return [
        lambda c, s: rect(s1x - sw, top1, sw, hy1 - top1, 0, c, s),
        lambda c, s: rect(s2x - sw, top2, sw, hy2 - top2, 0, c, s),
        lambda c, s: path(poly([(s1x - sw, top1), (s2x, top2), (s2x, top2 + bh), (s1x - sw, top1 + bh)]), c, s),
        head(hx1, hy1), head(hx2, hy2),
    ]


def icon_note(r, color=WHITE):
    return union(note_shapes(r), color)


def icon_note_off(r):
    return icon_note(r, CLOUD) + stroked_line([(-0.46 * r, -0.46 * r), (0.46 * r, 0.46 * r)], 0.13 * r, RED)


def icon_sticker(r):
    """Stickers: a star sticker with its corner peeling."""
    out = star(0, 0.04 * r, 0.5 * r, YELLOW, inner=0.48)
    out += path(f"M{f(0.2 * r)},{f(0.36 * r)} Q{f(0.4 * r)},{f(0.3 * r)} {f(0.44 * r)},{f(0.5 * r)} Z", WHITE, OL3)
    return out


def icon_paint(r):
    """Skins: a brush painting a rainbow stroke."""
    out = ""
    for i, c in enumerate((RED, YELLOW, AQUA)):
        y = 0.22 * r + i * 0.13 * r
        out += path(f"M{f(-0.52 * r)},{f(y)} Q{f(-0.1 * r)},{f(y - 0.16 * r)} {f(0.3 * r)},{f(y)}", "none",
                    line_attrs(0.14 * r, c))
    out += path(poly([(0.3 * r, -0.52 * r), (0.46 * r, -0.4 * r), (0.06 * r, 0.02 * r), (-0.06 * r, -0.1 * r)]), WHITE)
    out += path(poly([(-0.06 * r, -0.1 * r), (0.06 * r, 0.02 * r), (-0.1 * r, 0.2 * r), (-0.26 * r, 0.24 * r),
                      (-0.22 * r, 0.08 * r)]), YELLOW)
    return out


def icon_crown(r):
    """Toppers: a crown with three gems."""
    pts = [(-0.46 * r, 0.3 * r), (-0.52 * r, -0.3 * r), (-0.22 * r, -0.04 * r), (0, -0.44 * r),
           (0.22 * r, -0.04 * r), (0.52 * r, -0.3 * r), (0.46 * r, 0.3 * r)]
    out = path(poly(pts), YELLOW)
    out += rect(-0.48 * r, 0.16 * r, 0.96 * r, 0.2 * r, 0.08 * r, WHITE)
    for x, c in ((-0.52, PINK), (0, AQUA), (0.52, PINK)):
        out += circle(x * r, (-0.44 if x == 0 else -0.3) * r, 0.08 * r, c, stroke=OL3)
    return out


def icon_show(r):
    """Finish dressing: the framed picture of the car with a sparkle."""
    out = rect(-0.5 * r, -0.4 * r, r, 0.8 * r, 0.12 * r, WHITE)
    out += rect(-0.38 * r, -0.28 * r, 0.76 * r, 0.56 * r, 0.06 * r, light(SKY, 0.2), stroke=OL3)
    out += car_glyph(0, 0.06 * r, 0.56 * r, RED, face=False)
    out += sparkle(0.46 * r, -0.42 * r, 0.2 * r, YELLOW, OL3)
    return out


BUTTONS = {
    # name: (radius, fill, shade or None, down fill, icon)
    "play": (82, GREEN, LEAF, LEAF, icon_play),
    "next": (64, GREEN, LEAF, LEAF, icon_arrow),
    "replay": (57, GREEN, LEAF, LEAF, icon_replay),
    "arrow_left": (54, ORANGE, None, mix(ORANGE, NAVY, 0.15), icon_chevron("left")),
    "arrow_right": (54, ORANGE, None, mix(ORANGE, NAVY, 0.15), icon_chevron("right")),
    "print": (57, OCEAN, None, mix(OCEAN, NAVY, 0.25), icon_printer),
    "more": (57, RED, RED_SH, RED_SH, icon_grid),
    "more_small": (50, RED, RED_SH, RED_SH, icon_grid),
    "skip": (46, PINK, None, mix(PINK, NAVY, 0.18), icon_list),
    "show": (64, GREEN, LEAF, LEAF, icon_show),
}
# The decoration types: one look each (the step springs them itself).
TYPE_BUTTONS = {1: (PINK, icon_sticker), 2: (OCEAN, icon_paint), 3: (PURPLE, icon_crown)}


def looks(r, fill, shade, down, icon):
    up = disc(r, fill, shade) + icon(r)
    over = disc(r * 1.07, light(fill, 0.22), shade and light(shade, 0.2)) + icon(r * 1.07)
    dn = disc(r * 0.95, down, None, 0.25) + icon(r * 0.95)
    return up, over, dn


def main():
    for name, (r, fill, shade, down, icon) in BUTTONS.items():
        up, over, dn = looks(r, fill, shade, down, icon)
        s = r * 1.07 + 6
        body = g("up", up) + g("over", over) + g("down", dn)
        write(f"btn_{name}.svg", doc(-s, -s, 2 * s, 2 * s, body,
                                     "Three looks of one round button, one group each; registration at the centre."))
    for k, (fill, icon) in TYPE_BUTTONS.items():
        r = 48
        s = r + 6
        write(f"btn_type{k}.svg", doc(-s, -s, 2 * s, 2 * s, g("up", disc(r, fill, None) + icon(r)),
                                      "A decoration type button; registration at the centre."))
    # The music button: on, and off (grey, with a slash).
    r = 46
    on = disc(r, OCEAN, None) + icon_note(r)
    off = disc(r, STEEL, None) + icon_note_off(r)
    s = r + 6
    write("btn_music.svg", doc(-s, -s, 2 * s, 2 * s, g("on", on) + g("off", off),
                               "Music on and music off; registration at the centre."))


if __name__ == "__main__":
    main()
