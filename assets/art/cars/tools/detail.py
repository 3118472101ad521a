"""Detail views of the hand-part step: detail{N}.svg, (0,0) = centre, 640 x 440.
Per area a "base" (the dirty part on the car's paint) and a "clean" look that the
rubbing fades in over it: wheel, headlight, bumper with its star badge.

The dirt lies only on the part itself (clipped to its outline), and the clean look
redraws the whole part opaque: at full opacity nothing of the dirt shows, and half-way
the mud is a see-through smear over a part that is getting its colour back."""
import math
import random

from svgkit import *

VIEW = (-320, -220, 640, 440)
PANEL = ("M-280,-200 L280,-200 Q310,-200 310,-170 L310,170 Q310,200 280,200 L-280,200 "
         "Q-310,200 -310,170 L-310,-170 Q-310,-200 -280,-200 Z")


def panel(color, shade, n, area):
    cid = f"detail{n}-{area}-panel"
    op = "0.28" if shade == NAVY else "1"
    return (clip_def(cid, [PANEL]) + path(PANEL, color)
            + clipped(cid, f'<rect x="-310" y="160" width="620" height="40" fill="{shade}" opacity="{op}"/>\n')
            + path(PANEL, "none") + highlight(-200, -170, 70, 10, -4, 0.55))


def circle_d(cx, cy, r):
    return f"M{cx - r:g},{cy:g} A{r:g},{r:g} 0 1 0 {cx + r:g},{cy:g} A{r:g},{r:g} 0 1 0 {cx - r:g},{cy:g} Z"


def splat_d(cx, cy, r, rng):
    """A cartoon mud splat: a round blob with soft bumps all round."""
    lobes = rng.randint(6, 8)
    turn = rng.uniform(0, 360)
    pts = []
    for i in range(lobes):
        a = math.radians(turn + i * 360 / lobes)
        b = math.radians(turn + (i + 0.5) * 360 / lobes)
        inner = r * rng.uniform(0.72, 0.82)
        outer = r * rng.uniform(1.15, 1.4)
        pts.append(((cx + inner * math.cos(a), cy + inner * math.sin(a)),
                    (cx + outer * math.cos(b), cy + outer * math.sin(b))))
    d = f"M{pts[0][0][0]:.1f},{pts[0][0][1]:.1f}"
    for i, (_, ctrl) in enumerate(pts):
        end = pts[(i + 1) % lobes][0]
        d += f" Q{ctrl[0]:.1f},{ctrl[1]:.1f} {end[0]:.1f},{end[1]:.1f}"
    return d + " Z"


def dirt(rng, cid, shape_d, spots):
    """Mud on a part: a dull brown film over the whole part and splats with drops, all
    clipped to the part's outline. spots: (x, y, r) of the splats."""
    out = path(shape_d, MUD, stroke=None, extra='opacity="0.42"')
    for x, y, r in spots:
        out += path(splat_d(x, y, r, rng), MUD, BROWN, 4)
        out += highlight(x - r * 0.35, y - r * 0.35, r * 0.32, r * 0.14, -25, 0.35)
        a = rng.uniform(0, 360)
        for k, (da, dr, s) in enumerate(((0, 1.75, 0.24), (38, 1.55, 0.16))):
            dx, dy = arc_pt(x, y, r * dr, a + da)
            out += circle(dx, dy, max(r * s, 5), MUD, BROWN, 3)
    return clip_def(cid, [shape_d]) + clipped(cid, out)


def sparkles(points):
    out = ""
    for x, y, r in points:
        out += path(star_path(x, y, r, r * 0.35, 4, -90), WHITE, NAVY, 3.5)
    return out


def rays(cx, cy, r0, r1, angles):
    """Short light rays: yellow strokes with a navy rim, as the lamp shines when clean."""
    out = ""
    for a in angles:
        x0, y0 = arc_pt(cx, cy, r0, a)
        x1, y1 = arc_pt(cx, cy, r1, a)
        d = f"M{x0:.1f},{y0:.1f} L{x1:.1f},{y1:.1f}"
        out += line(d, 22, NAVY) + line(d, 12, YELLOW)
    return out


# ------------------------------------------------------------------------------ wheel

def wheel_area(n, car, rng):
    treads = car.get("treads", False)
    r = 165 if treads else 150
    cy = 20
    well = clip_def(f"detail{n}-well", [PANEL]) + clipped(
        f"detail{n}-well", circle(0, cy, r + 22, NAVY, stroke=None, extra='opacity="0.35"'))
    base = panel(car["color"], car["shade"], n, "wheel") + well
    clean = wheel(0, cy, r, treads)
    spots = [(-60, cy - 70, 34), (70, cy - 40, 28), (-20, cy + 80, 30), (95, cy + 70, 22), (-100, cy + 20, 22)]
    mud = dirt(rng, f"detail{n}-wheel-mud", circle_d(0, cy, r), spots)
    # The clean tyre shines: a second glint on its far side.
    shine = (line(f"M{r * 0.55:.1f},{cy + r * 0.62:.1f} A{r - 10:g},{r - 10:g} 0 0 0 {r * 0.8:.1f},{cy + r * 0.3:.1f}",
                  6, WHITE, 'opacity="0.5"')
             + sparkles([(-118, -128, 28), (126, -86, 22), (132, 128, 20), (-150, 120, 16)]))
    return base, clean, mud, shine


# ------------------------------------------------------------------------------ headlight

def lamp_shapes(square):
    """Outline of the lamp's rim and of its glass: round, or a rounded square (pickup)."""
    if square:
        rim = "M-120,-150 L120,-150 Q150,-150 150,-120 L150,100 Q150,130 120,130 L-120,130 Q-150,130 -150,100 L-150,-120 Q-150,-150 -120,-150 Z"
        glass = "M-88,-118 L88,-118 Q112,-118 112,-94 L112,74 Q112,98 88,98 L-88,98 Q-112,98 -112,74 L-112,-94 Q-112,-118 -88,-118 Z"
        return rim, glass
    return circle_d(0, -10, 150), circle_d(0, -10, 112)


def light_area(n, car, rng):
    square = car["lamp"][0] == "rect"
    rim, glass = lamp_shapes(square)
    base = panel(car["color"], car["shade"], n, "light")
    clean = (path(rim, CLOUD, sw=6) + path(glass, YELLOW, sw=5)
             + circle(0, -10, 70, "none", ORANGE, 4)
             + highlight(-42, -58, 34, 20, -35, 0.75) + highlight(50, 40, 10, 7, -35, 0.6))
    spots = [(-40, -50, 36), (46, -20, 30), (-10, 60, 32), (-96, 40, 22), (90, 70, 20)]
    mud = dirt(rng, f"detail{n}-light-mud", rim, spots)
    shine = (rays(0, -10, 168, 200, (-150, -120, -60, -30, 30, 150))
             + sparkles([(-150, -160, 24), (150, -150, 20), (150, 120, 18), (-160, 120, 16)]))
    return base, clean, mud, shine


# ------------------------------------------------------------------------------ bumper and badge

BAR = "M-260,30 L260,30 Q300,30 300,70 L300,110 Q300,150 260,150 L-260,150 Q-300,150 -300,110 L-300,70 Q-300,30 -260,30 Z"


def bumper_area(n, car, rng):
    face = (open_smile(-120, -120, 120, -120, 40, f"detail{n}-mouth")
            + cheek(-170, -104, 22) + cheek(170, -104, 22))
    base = panel(car["color"], car["shade"], n, "bumper") + face
    clean = (path(BAR, STEEL, sw=6) + line("M-240,122 L-110,122 M110,122 L240,122", 4)
             + highlight(-170, 50, 80, 9, 0, 0.7)
             + rrect(-90, 48, 180, 84, 18, WHITE, sw=4.5)
             + path(star_path(0, 93, 34, 15), YELLOW, NAVY, 4.5)
             + highlight(-9, 80, 8, 5, -30, 0.7))
    spots = [(-190, 80, 30), (-40, 70, 34), (60, 110, 30), (190, 90, 28), (250, 60, 18)]
    mud = dirt(rng, f"detail{n}-bumper-mud", BAR, spots)
    shine = sparkles([(-230, 0, 24), (226, 6, 26), (0, 178, 16), (120, 24, 16)])
    return base, clean, mud, shine


AREAS = (("wheel", wheel_area), ("light", light_area), ("bumper", bumper_area))


def detail_svg(car, n):
    rng = random.Random(n * 7)
    body = ""
    for area, build in AREAS:
        base, clean, mud, shine = build(n, car, rng)
        body += group(f"{area}_base", base, clean, mud)
        body += group(f"{area}_clean", clean, shine)
    return doc(VIEW, body, f"Detail areas of car {n}; (0,0) = centre. *_base is dirty, *_clean fades in over it.")
