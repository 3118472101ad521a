"""Writes side{N}.svg (groups shadow, paint, details), and the skin patterns dots, stripes
and flames that skins.py clips to the paint of car N."""
from svgkit import *

VIEW = (-280, -320, 560, 340)


def paint_group(car, n):
    cid = f"side{n}-body"
    half = car["length"] / 2
    shade_y = car.get("shade_y", car["bottom"] - 30)
    parts = [clip_def(cid, car["paint"])]
    for d in car["paint"]:
        parts.append(path(d, car["color"]))
    shade = car["shade"]
    op = "0.28" if shade == NAVY else "1"
    x0, y0, x1, y1 = body_box(car)
    parts.append(clipped(cid,
        f'<rect x="{x0}" y="{shade_y}" width="{x1 - x0}" height="{y1 - shade_y}" fill="{shade}" opacity="{op}"/>\n',
        f'<rect x="{x1 - 22}" y="{y0}" width="22" height="{y1 - y0}" fill="{shade}" opacity="{op}"/>\n'))
    for d in car["paint"]:
        parts.append(path(d, "none"))
    parts.append(highlight(*car["hl"][:4], rot=car["hl"][4], opacity=0.65))
    return group("paint", *parts)


def body_box(car):
    boxes = [path_box(d) for d in car["paint"]]
    return (min(b[0] for b in boxes), min(b[1] for b in boxes),
            max(b[2] for b in boxes), max(b[3] for b in boxes))


def window(d, n, i):
    """Glass with one shine stripe, kept inside the window's box (bounds ignore clips)."""
    cid = f"side{n}-win{i}"
    x0, y0, x1, y1 = path_box(d)
    sx = x0 + (x1 - x0) * (0.55 if i == 0 else 0.25)
    h = y1 - y0
    shine = (f'<path d="M{sx:.1f},{y1:g} L{sx + 22:.1f},{y1:g} L{min(sx + 22 + h * 0.7, x1):.1f},{y0:g} '
             f'L{min(sx + h * 0.7, x1):.1f},{y0:g} Z" fill="#FFFFFF" opacity="0.5"/>\n')
    return clip_def(cid, [d]) + path(d, SKY) + clipped(cid, shine) + path(d, "none")


def details_group(car, n):
    out = list(car.get("under", []))
    if car.get("arches", True):
        cut = car.get("arches_cut", car["bottom"])
        for x, r in car["wheels"]:
            out.append(arch(x, -r, r + 13, cut))
    for i, d in enumerate(car["windows"]):
        out.append(window(d, n, i))
    for d in car["seams"]:
        out.append(line(d, 3))
    for x, y in car["handles"]:
        out.append(rrect(x, y - 4, 26, 9, 4.5, CLOUD, sw=3))
    out += car["extras"]
    for x, y, w, h in car["bumpers"]:
        out.append(rrect(x, y, w, h, 11, STEEL, sw=4.5))
    lamp = car["lamp"]
    if lamp[0] == "round":
        out.append(circle(lamp[1], lamp[2], lamp[3], YELLOW, sw=4))
    else:
        out.append(rrect(lamp[1], lamp[2], lamp[3], lamp[4], 8, YELLOW, sw=4))
    out += car.get("top", [])
    for x, r in car["wheels"]:
        out.append(wheel(x, -r, r, car.get("treads", False)))
    for ex, ey, rx, ry in car["eyes"]:
        out.append(eye(ex, ey, rx, ry))
    out.append(cheek(*car["cheek"]))
    out.append(open_smile(*car["mouth"], cid=f"side{n}-mouth"))
    return group("details", *out)


def side_svg(car, n):
    half = car["length"] / 2
    body = group("shadow", ground_shadow(0, -2, half + 10, 12)) + paint_group(car, n) + details_group(car, n)
    return doc(VIEW, body, f"Car {n}, side view facing left; (0,0) = middle of the length on the ground line.")


def _bbox(car):
    return body_box(car)


def dots(car):
    x0, y0, x1, y1 = _bbox(car)
    out, row, y = [], 0, y0 + 16
    while y < y1 - 8:
        x = x0 + 16 + (32 if row % 2 else 0)
        while x < x1 - 14:
            out.append(circle(x, y, 14, WHITE, sw=3))
            x += 64
        y += 52
        row += 1
    return "".join(out)


def stripes(car, color):
    x0, _, x1, _ = _bbox(car)
    yc = (car["belt"] + car["bottom"]) / 2
    return (rrect(x0, yc - 28, x1 - x0, 20, 0, color, sw=3)
            + rrect(x0, yc + 2, x1 - x0, 20, 0, color, sw=3))


def flames(car, outer, inner):
    x0 = -car["length"] / 2
    top, bot = car["belt"] + 8, car["bottom"]
    h = bot - top
    out = []
    for frac_y, frac_len, tip in ((0.3, 0.56, -0.5), (0.62, 0.44, -0.4), (0.9, 0.3, -0.3)):
        for color, k, sw in ((outer, 1.0, 3), (inner, 0.62, 0)):
            yc = top + frac_y * h
            hh = h * 0.34 * k
            ln = car["length"] * frac_len * k
            d = (f"M{x0:.1f},{yc - hh:.1f} C{x0 + ln * 0.5:.1f},{yc - hh:.1f} {x0 + ln * 0.8:.1f},{yc - hh * 0.2:.1f} "
                 f"{x0 + ln:.1f},{yc + hh * tip:.1f} C{x0 + ln * 0.78:.1f},{yc + hh * 0.5:.1f} {x0 + ln * 0.5:.1f},{yc + hh:.1f} "
                 f"{x0:.1f},{yc + hh:.1f} Z")
            out.append(path(d, color, sw=sw) if sw else path(d, color, stroke=None))
    return "".join(out)
