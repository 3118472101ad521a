"""The ten skins of each car (CarSkinN frames 1..10), drawn over that car's paint, clipped
to its body and outlined again, under its windows and wheels. Car coordinates (the car's
registration point); the symbol's registration is the body's centre (`skin_centre`).
1 is the factory paint; 2..5 free patterns; 6..7 cost a little; 8..10, the dearest,
cover the whole body: rainbow, starry night, gold with sparkles."""
from side import body_box, dots, flames, stripes
from stickers import heart_path, sparkle
from svgkit import *

VIEW = (-280, -320, 560, 340)


def skin_centre(car):
    x0, y0, x1, y1 = body_box(car)
    return round((x0 + x1) / 2), round((y0 + y1) / 2)


def shading(car, shade, op):
    """The paint's own shade band and highlight, for looks that cover the whole body."""
    x0, y0, x1, y1 = body_box(car)
    shade_y = car.get("shade_y", car["bottom"] - 30)
    o = f'opacity="{op}"'
    return (f'<rect x="{x0}" y="{shade_y}" width="{x1 - x0}" height="{y1 - shade_y}" fill="{shade}" {o}/>\n'
            f'<rect x="{x1 - 22}" y="{y0}" width="22" height="{y1 - y0}" fill="{shade}" {o}/>\n')


def cover(car, fill):
    x0, y0, x1, y1 = body_box(car)
    return f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" fill="{fill}"/>\n'


def factory(car):
    return cover(car, car["color"]) + shading(car, car["shade"], "0.28" if car["shade"] == NAVY else "1")


def grid(car, step_x, step_y, inset=18):
    x0, y0, x1, y1 = body_box(car)
    row, y = 0, y0 + inset
    while y < y1 - inset * 0.5:
        x = x0 + inset + (step_x / 2 if row % 2 else 0)
        while x < x1 - inset * 0.6:
            yield row, x, y
            x += step_x
        y += step_y
        row += 1


def waves(car):
    x0, _, x1, _ = body_box(car)
    yc = (car["belt"] + car["bottom"]) / 2 + 6
    out = ""
    for dy, c, h in ((-16, AQUA, 18), (10, WHITE, 14)):
        d = f"M{x0},{yc + dy}"
        x, up = x0, True
        while x < x1:
            d += f" Q{x + 20},{yc + dy + (-12 if up else 12)} {x + 40},{yc + dy}"
            x += 40
            up = not up
        d += f" L{x1 + 40},{yc + dy + h} L{x0},{yc + dy + h} Z"
        out += path(d, c, sw=3)
    return out


def hearts(car):
    colors = (PINK, WHITE, RED)
    return "".join(path(heart_path(x, y, 13), colors[(row + int(x)) % 3], sw=3)
                   for row, x, y in grid(car, 56, 44))


def stars(car):
    colors = (YELLOW, WHITE)
    return "".join(path(star_path(x, y, 16, 7.5, rot=-90 + row * 12), colors[row % 2], sw=3)
                   for row, x, y in grid(car, 58, 46))


def rainbow(car):
    x0, y0, x1, y1 = body_box(car)
    bands = (RED, ORANGE, YELLOW, GREEN, SKY, PURPLE)
    h = (y1 - y0) / len(bands)
    return "".join(f'<rect x="{x0}" y="{y0 + i * h:.1f}" width="{x1 - x0}" height="{h + 0.5:.1f}" fill="{c}"/>\n'
                   for i, c in enumerate(bands)) + shading(car, NAVY, "0.18") + "".join(
        sparkle(x, y, 10) for _, x, y in list(grid(car, 150, 70, 40))[::2])


def night(car):
    out = cover(car, NAVY) + shading(car, PURPLE, "0.45")
    for row, x, y in grid(car, 64, 46, 16):
        k = (row * 7 + int(x)) % 5
        if k == 0:
            out += circle(x, y, 9, PINK, sw=3) + path(f"M{x - 14},{y + 2} Q{x},{y - 6} {x + 14},{y + 2}", "none", YELLOW, 3)
        elif k == 2:
            out += circle(x, y, 6, AQUA, stroke=None)
        else:
            out += path(star_path(x, y, 10, 4.5), YELLOW if k != 4 else WHITE, stroke=None)
    return out


def gold(car):
    x0, y0, x1, y1 = body_box(car)
    out = cover(car, YELLOW) + shading(car, ORANGE, "1")
    for sx in range(int(x0) + 40, int(x1), 120):
        out += (f'<path d="M{sx},{y1} L{sx + 26},{y1} L{min(sx + 26 + (y1 - y0) * 0.6, x1):.1f},{y0} '
                f'L{min(sx + (y1 - y0) * 0.6, x1):.1f},{y0} Z" fill="{WHITE}" opacity="0.45"/>\n')
    for i, (_, x, y) in enumerate(grid(car, 96, 60, 30)):
        out += sparkle(x, y, 9 if i % 2 else 13, WHITE)
    return out


def looks(car):
    stripe = YELLOW if car["color"] in (RED, ORANGE) else WHITE
    outer = RED if car["color"] in (ORANGE, YELLOW) else ORANGE
    inner = ORANGE if car["color"] == YELLOW else YELLOW
    return [factory(car), dots(car), stripes(car, stripe), flames(car, outer, inner), waves(car),
            hearts(car), stars(car), rainbow(car), night(car), gold(car)]


def skin_svg(car, n):
    body = ""
    hl = car["hl"]
    for k, pattern in enumerate(looks(car), 1):
        parts = []
        for i, d in enumerate(car["paint"]):
            cid = f"skin{n}-{k}-{i}"
            parts.append(clip_def(cid, [d]) + clipped(cid, pattern) + path(d, "none"))
        if k in (1, 8, 9, 10):  # the whole body is covered: its highlight again
            parts.append(highlight(*hl[:4], rot=hl[4], opacity=0.65 if k != 9 else 0.35))
        body += group(f"k{k}", *parts)
    return doc(VIEW, body, f"Skins k1..k10 of car {n}, in the car's coordinates.")
