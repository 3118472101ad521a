"""Detail views of the hand-part step: detail{N}.svg, (0,0) = centre, 640 x 440.
Per area a "base" (the dirty part on the car's paint) and a "clean" look that the
rubbing fades in over it: wheel, headlight, bumper."""
import random

from svgkit import *

VIEW = (-320, -220, 640, 440)


def panel(color, shade, n, area):
    d = "M-280,-200 L280,-200 Q310,-200 310,-170 L310,170 Q310,200 280,200 L-280,200 Q-310,200 -310,170 L-310,-170 Q-310,-200 -280,-200 Z"
    cid = f"detail{n}-{area}-panel"
    op = "0.28" if shade == NAVY else "1"
    return (clip_def(cid, [d]) + path(d, color)
            + clipped(cid, f'<rect x="-310" y="160" width="620" height="40" fill="{shade}" opacity="{op}"/>\n')
            + path(d, "none") + highlight(-200, -170, 70, 10, -4, 0.55))


def mud(rng, cx, cy, sx, sy, count):
    """Funny mud splats: flat blobs with a few drops flying off."""
    out = ""
    for _ in range(count):
        x = cx + rng.uniform(-sx, sx)
        y = cy + rng.uniform(-sy, sy)
        r = rng.uniform(18, 30)
        out += ellipse(x, y, r * 1.4, r * 0.8, MUD, BROWN, 4)
        for a in (rng.uniform(0, 360), rng.uniform(0, 360)):
            dx, dy = arc_pt(x, y, r * 1.9, a)
            out += circle(dx, dy, r * 0.28, MUD, BROWN, 3)
        out += highlight(x - r * 0.5, y - r * 0.35, r * 0.45, r * 0.15, -10, 0.35)
    return out


def sparkles(points):
    out = ""
    for x, y, r in points:
        out += path(star_path(x, y, r, r * 0.35, 4, -90), WHITE, NAVY, 3.5)
    return out


def wheel_area(n, car, rng):
    r = 150 if not car.get("treads") else 165
    base = panel(car["color"], car["shade"], n, "wheel") + arch(0, 20, r + 24, 196)
    clean = wheel(0, 20, r, car.get("treads", False))
    dirt = mud(rng, 0, 20, r * 0.55, r * 0.55, 8)
    return base, clean, dirt, sparkles([(-110, -110, 26), (120, -70, 20), (110, 120, 18)])


def light_area(n, car, rng):
    base = panel(car["color"], car["shade"], n, "light")
    clean = (circle(0, -10, 150, CLOUD, sw=6) + circle(0, -10, 112, YELLOW, sw=5)
             + circle(0, -10, 70, "none", ORANGE, 4) + highlight(-42, -58, 34, 20, -35, 0.75)
             + highlight(50, 40, 10, 7, -35, 0.6))
    dirt = mud(rng, 0, -10, 80, 80, 7)
    return base, clean, dirt, sparkles([(-130, -140, 24), (140, -120, 20), (130, 110, 18)])


def bumper_area(n, car, rng):
    base = panel(car["color"], car["shade"], n, "bumper") + open_smile(-150, -120, 150, -120, 44, f"detail{n}-mouth")
    bar = "M-260,30 L260,30 Q300,30 300,70 L300,110 Q300,150 260,150 L-260,150 Q-300,150 -300,110 L-300,70 Q-300,30 -260,30 Z"
    clean = (path(bar, STEEL, sw=6) + line("M-240,90 L240,90", 4) + highlight(-150, 50, 90, 9, 0, 0.7)
             + rrect(-70, 60, 140, 60, 14, WHITE, sw=4.5))
    dirt = mud(rng, 0, 90, 220, 36, 8)
    return base, clean, dirt, sparkles([(-200, 10, 22), (190, 20, 24), (20, 180, 16)])


AREAS = (("wheel", wheel_area), ("light", light_area), ("bumper", bumper_area))


def detail_svg(car, n):
    rng = random.Random(n * 7)
    body = ""
    for area, build in AREAS:
        base, clean, dirt, shine = build(n, car, rng)
        body += group(f"{area}_base", base, clean, dirt)
        body += group(f"{area}_clean", clean, shine)
    return doc(VIEW, body, f"Detail areas of car {n}; (0,0) = centre. *_base is dirty, *_clean fades in over it.")
