"""Writes the promotion server's art: one icon per game of server/data/games.json and
the two version-1 banner backgrounds, as plain SVG in the house style (the shell kit's
palette and helpers). Run it after changing a drawing; the build renders the SVGs.

    python3 server/art/tools/make_promo_art.py
"""
import math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "assets", "art", "shell", "tools"))
from kit import *  # noqa: E402,F401

ART = os.path.normpath(os.path.join(HERE, ".."))
S = 256          # icons are drawn at 256 x 256
OW = 7           # outline width at that size (about 3.5 units at the catalogue's 128)
O = line_attrs(OW)
O4 = line_attrs(4.5)


def save(name, text):
    with open(os.path.join(ART, name), "w") as fh:
        fh.write(flat_opacity(text))


def tile(bg, body, comment):
    """A rounded-square icon: background with a soft top light, the picture, the frame."""
    inner = rect(6, 6, S - 12, S - 12, 52, bg, stroke="")
    inner += ellipse(S / 2, 40, 108, 60, WHITE, stroke="", extra='opacity="0.22"')
    inner += body
    out = '<clipPath id="tile">\n  ' + rect(6, 6, S - 12, S - 12, 52, "#000", stroke="") + '</clipPath>\n'
    out += g("", inner, 'clip-path="url(#tile)"')
    out += rect(6, 6, S - 12, S - 12, 52, "none", O)
    return doc(0, 0, S, S, out, comment)


def face(cx, cy, k=1.0, look=0.0):
    """Two big eyes with glints, a smile and pink cheeks; k scales it."""
    out = ""
    for dx in (-18, 18):
        ex = cx + dx * k
        out += ellipse(ex, cy, 9 * k, 12 * k, NAVY, stroke="")
        out += circle(ex + (look - 2.5) * k, cy - 4.5 * k, 3.6 * k, WHITE, stroke="")
    out += circle(cx - 33 * k, cy + 14 * k, 7 * k, PINK, stroke="", extra='opacity="0.7"')
    out += circle(cx + 33 * k, cy + 14 * k, 7 * k, PINK, stroke="", extra='opacity="0.7"')
    out += path(f"M{f(cx - 14 * k)},{f(cy + 16 * k)} Q{f(cx)},{f(cy + 30 * k)} {f(cx + 14 * k)},{f(cy + 16 * k)}",
                "none", line_attrs(4.5 * min(1, k + 0.2)))
    return out


def wheel(cx, cy, r):
    return circle(cx, cy, r, TYRE, O) + circle(cx, cy, r * 0.45, CLOUD, O4)


def ground(color=GREEN, y=200):
    return path(f"M6,{y} Q128,{y - 16} 250,{y} L250,198 L250,250 L6,250 Z", color, stroke="")


def bubble_bath():
    b = ground(SKY, 196)
    b += path("M40,138 L216,138 Q214,206 164,212 L92,212 Q42,206 40,138 Z", WHITE, O)
    b += rect(30, 126, 196, 22, 11, CLOUD, O)
    b += path("M76,212 L68,232 M180,212 L188,232", "none", line_attrs(9))
    # puppy head with floppy ears above the rim
    b += ellipse(98, 96, 16, 30, MUD, O, 'transform="rotate(20 98 96)"')
    b += ellipse(162, 96, 16, 30, MUD, O, 'transform="rotate(-20 162 96)"')
    b += circle(130, 100, 40, ORANGE, O)
    b += highlight(114, 80, 12, 7, -30, 0.6)
    b += face(130, 98, 0.8)
    b += ellipse(130, 112, 7, 5, NAVY, stroke="")
    for x, y, r in ((52, 122, 16), (80, 130, 14), (190, 124, 18), (214, 132, 12), (150, 132, 13), (60, 70, 12),
                    (206, 66, 15), (186, 38, 9)):
        b += bubble(x, y, r, 0.8, 4)
    return tile(SKY, b, "Bubble Bath Pets: a puppy in a bubble bath")


def tractor_farm():
    b = ground(GREEN, 196)
    b += rect(58, 112, 130, 62, 18, GREEN, O)
    b += rect(120, 60, 64, 62, 14, LEAF, O)
    b += rect(132, 72, 40, 36, 9, SKY, O4)
    b += rect(196, 84, 12, 34, 5, STEEL, O4)
    b += face(88, 140, 0.7)
    b += wheel(160, 178, 38)
    b += wheel(76, 190, 24)
    b += highlight(80, 122, 18, 6, -10, 0.6)
    return tile(YELLOW, b, "Tractor Farm Friends: a smiling tractor")


def rocket_moon():
    b = ""
    b += circle(196, 64, 34, YELLOW, O)
    b += circle(212, 52, 28, OCEAN, stroke="")
    for x, y, r in ((48, 52, 10), (90, 34, 7), (214, 150, 9), (36, 140, 7)):
        b += star(x, y, r, YELLOW, O4)
    g_ = ""
    g_ += path("M-18,64 Q0,104 18,64 Z", ORANGE, O)
    g_ += path("M-10,64 Q0,88 10,64 Z", YELLOW, stroke="")
    g_ += path("M-34,46 L-22,20 L-22,60 Z", RED, O)
    g_ += path("M34,46 L22,20 L22,60 Z", RED, O)
    g_ += path("M-26,64 L-26,-30 Q0,-92 26,-30 L26,64 Z", WHITE, O)
    g_ += path("M-21,-40 Q0,-86 21,-40 Z", RED, O4)
    g_ += circle(0, 4, 19, SKY, O4)
    g_ += face(0, 2, 0.42)
    b += f'<g transform="translate(118 142) rotate(28)">\n{indent(g_)}</g>\n'
    return tile(OCEAN, b, "Rocket to the Moon: a smiling rocket flying past the moon")


def pizza_chef():
    b = ""
    b += circle(128, 146, 78, ORANGE, O)
    b += circle(128, 146, 64, YELLOW, stroke="")
    b += circle(128, 146, 64, RED, stroke="", extra='opacity="0.35"')
    for x, y in ((84, 128), (172, 128), (100, 188), (160, 186), (128, 196)):
        b += circle(x, y, 11, RED_SH, O4)
    b += face(128, 140, 0.8)
    # chef's hat
    b += rect(92, 52, 72, 26, 10, WHITE, O)
    b += union([lambda c, s: circle(102, 44, 20, c, s), lambda c, s: circle(128, 32, 24, c, s),
                lambda c, s: circle(154, 44, 20, c, s)], WHITE, ow=OW / 2)
    return tile(GREEN, b, "Little Pizza Chef: a happy pizza in a chef's hat")


def fire_truck():
    b = ground(STEEL, 200)
    b += rect(30, 96, 140, 84, 16, RED, O)
    b += rect(160, 110, 66, 70, 16, RED, O)
    b += rect(172, 122, 40, 28, 8, SKY, O4)
    b += face(194, 137, 0.45)
    b += rect(40, 70, 116, 14, 6, STEEL, O4)
    for x in range(52, 152, 20):
        b += path(f"M{x},70 L{x},84", "none", O4)
    b += rect(96, 54, 26, 16, 6, ORANGE, O4)
    b += rect(48, 112, 96, 14, 6, WHITE, stroke="", extra='opacity="0.7"')
    b += wheel(72, 186, 24) + wheel(192, 186, 24)
    return tile(SKY, b, "Fire Truck Rescue: a smiling fire engine with its ladder")


def dino_dig():
    b = ground(MUD, 200)
    b += ellipse(128, 176, 70, 44, CLOUD, O)
    b += circle(128, 108, 50, GREEN, O)
    for x, y in ((104, 60), (128, 52), (152, 60)):
        b += path(f"M{x - 10},{y + 8} L{x},{y - 10} L{x + 10},{y + 8} Z", ORANGE, O4)
    b += highlight(110, 84, 14, 8, -30, 0.6)
    b += face(128, 104, 0.8)
    b += path("M58,166 L82,150 L100,170 L128,148 L156,170 L176,150 L198,166 Q200,226 128,222 Q56,226 58,166 Z",
              WHITE, O)
    b += circle(96, 194, 8, YELLOW, stroke="") + circle(160, 200, 6, PINK, stroke="")
    return tile(YELLOW, b, "Dino Egg Dig: a little dinosaur hatching")


def ice_cream():
    b = ""
    b += path("M86,130 L128,236 L170,130 Z", ORANGE, O)
    b += path("M100,150 L150,190 M110,130 L160,166 M96,170 L140,206", "none", line_attrs(4, BROWN))
    b += circle(104, 112, 34, YELLOW, O)
    b += circle(152, 112, 34, PINK, O)
    b += circle(128, 74, 40, WHITE, O)
    b += circle(128, 30, 12, RED, O)
    b += face(128, 74, 0.75)
    b += highlight(110, 56, 12, 6, -30, 0.7)
    return tile(AQUA, b, "Ice Cream Van: a smiling cone of three scoops")


def choo_choo():
    b = ground(GREEN, 204)
    b += path("M20,214 L236,214", "none", line_attrs(8, BROWN))
    b += rect(38, 80, 70, 100, 14, RED, O)
    b += rect(50, 94, 46, 36, 8, SKY, O4)
    b += rect(96, 118, 110, 62, 28, OCEAN, O)
    b += rect(160, 72, 26, 48, 8, TYRE, O)
    for x, y, r in ((176, 52, 14), (198, 34, 11), (216, 20, 8)):
        b += circle(x, y, r, WHITE, O4)
    b += circle(206, 150, 30, PURPLE, O)
    b += face(206, 146, 0.5)
    b += wheel(66, 190, 20) + wheel(118, 192, 18) + wheel(168, 192, 18)
    return tile(YELLOW, b, "Choo-Choo Train Ride: a steam engine with a smiling front")


def flower_garden():
    b = ground(GREEN, 196)
    b += path("M128,150 L128,236", "none", line_attrs(10, LEAF))
    b += ellipse(100, 200, 26, 12, GREEN, O, 'transform="rotate(-30 100 200)"')
    b += ellipse(156, 192, 26, 12, GREEN, O, 'transform="rotate(30 156 192)"')
    for i in range(10):
        a = math.radians(i * 36)
        b += ellipse(128 + 56 * math.cos(a), 104 + 56 * math.sin(a), 24, 14, YELLOW, O,
                     f'transform="rotate({f(i * 36)} {f(128 + 56 * math.cos(a))} {f(104 + 56 * math.sin(a))})"')
    b += circle(128, 104, 42, ORANGE, O)
    b += face(128, 100, 0.75)
    return tile(SKY, b, "Sunny Flower Garden: a sunflower with a happy face")


def fish_friends():
    b = ""
    b += path("M40,250 Q30,200 50,170 Q62,140 46,110", "none", line_attrs(10, LEAF))
    b += path("M214,250 Q226,206 206,180", "none", line_attrs(10, GREEN))
    b += path("M174,128 L226,92 L222,168 Z", ORANGE, O)
    b += ellipse(120, 130, 74, 56, ORANGE, O)
    b += path("M96,78 Q120,52 146,78", YELLOW, O4)
    b += path("M100,88 Q96,132 100,176", "none", line_attrs(5, YELLOW))
    b += highlight(94, 100, 20, 9, -25, 0.6)
    b += face(112, 128, 0.7)
    for x, y, r in ((196, 54, 12), (176, 30, 8), (60, 60, 9)):
        b += bubble(x, y, r, 0.7, 4)
    return tile(OCEAN, b, "Fish Friends Deep Sea: a smiling fish among bubbles")


def teddy_dress():
    b = ""
    b += circle(76, 70, 28, MUD, O) + circle(76, 70, 14, PEACH, stroke="")
    b += circle(180, 70, 28, MUD, O) + circle(180, 70, 14, PEACH, stroke="")
    b += circle(128, 124, 70, MUD, O)
    b += ellipse(128, 148, 34, 26, PEACH, stroke="")
    b += face(128, 118, 0.85)
    b += ellipse(128, 136, 9, 6, NAVY, stroke="")
    b += path("M92,212 L128,200 L92,188 Z M164,212 L128,200 L164,188 Z", PURPLE, O4)
    b += circle(128, 200, 9, PINK, O4)
    b += highlight(98, 84, 16, 8, -30, 0.5)
    return tile(PINK, b, "Teddy Dress-Up: a teddy bear with a bow tie")


def balloon_pop():
    b = ""
    for x, y, c, k in ((76, 104, RED, 0.55), (180, 96, PURPLE, 0.55), (128, 78, YELLOW, 0.6)):
        b += path(f"M{x},{y + 48} Q{x + 10},{y + 100} 128,236", "none", line_attrs(3.5))
        b += ellipse(x, y, 42, 50, c, O)
        b += path(f"M{x - 7},{y + 56} L{x + 7},{y + 56} L{x},{y + 47} Z", c, O4)
        b += highlight(x - 16, y - 24, 11, 6, -30, 0.7)
        b += face(x, y, k)
    return tile(SKY, b, "Balloon Pop Party: three smiling balloons")


def bus_town():
    b = ground(STEEL, 200)
    b += rect(24, 70, 210, 116, 24, YELLOW, O)
    for x in (40, 82, 124):
        b += rect(x, 90, 34, 34, 8, SKY, O4)
    b += rect(170, 90, 48, 44, 10, SKY, O4)
    b += face(194, 110, 0.42)
    b += rect(24, 146, 210, 12, 6, ORANGE, stroke="")
    b += rect(24, 70, 210, 116, 24, "none", O)
    b += wheel(70, 188, 24) + wheel(186, 188, 24)
    return tile(GREEN, b, "Busy Bus Town: a smiling yellow bus")


def puppy_doctor():
    b = ""
    b += ellipse(76, 118, 22, 44, MUD, O, 'transform="rotate(18 76 118)"')
    b += ellipse(180, 118, 22, 44, MUD, O, 'transform="rotate(-18 180 118)"')
    b += circle(128, 124, 64, PEACH, O)
    b += ellipse(128, 154, 30, 20, WHITE, stroke="")
    b += face(128, 116, 0.8)
    b += ellipse(128, 142, 10, 7, NAVY, stroke="")
    # a head mirror on a band, and a heart plaster
    b += path("M70,78 Q128,40 186,78", "none", line_attrs(8, STEEL))
    b += circle(128, 56, 18, CLOUD, O4) + circle(128, 56, 7, WHITE, stroke="")
    b += path("M170,176 C170,166 184,164 186,174 C188,164 202,166 202,176 C202,188 186,196 186,198 "
              "C186,196 170,188 170,176 Z", RED, O4)
    return tile(AQUA, b, "Puppy Doctor: a puppy with a head mirror and a heart plaster")


ICONS = [bubble_bath, tractor_farm, rocket_moon, pizza_chef, fire_truck, dino_dig, ice_cream, choo_choo,
         flower_garden, fish_friends, teddy_dress, balloon_pop, bus_town, puppy_doctor]


def banner(w, h, name, comment):
    """A version-1 banner background: sky, rolling grass, clouds and sparkles round a
    lighter panel where the three game icons stand."""
    out = rect(3, 3, w - 6, h - 6, 36, SKY, stroke="")
    out += ellipse(w / 2, 0, w * 0.6, h * 0.3, WHITE, stroke="", extra='opacity="0.25"')
    horizontal = w > h
    if horizontal:
        out += path(f"M3,{h - 70} Q{w * 0.3},{h - 110} {w * 0.55},{h - 72} Q{w * 0.8},{h - 40} {w - 3},{h - 86} "
                    f"L{w - 3},{h - 3} L3,{h - 3} Z", GREEN, stroke="")
        out += cloud(120, 90, 120) + cloud(650, 86, 140)
        for x, y in ((300, 40), (480, 30), (740, 120), (40, 150)):
            out += sparkle(x, y, 14)
    else:
        out += path(f"M3,{h - 120} Q{w * 0.5},{h - 170} {w - 3},{h - 110} L{w - 3},{h - 3} L3,{h - 3} Z", GREEN,
                    stroke="")
        out += cloud(90, 96, 110) + cloud(200, 330, 100)
        for x, y in ((250, 40), (40, 400), (270, 560), (150, 760)):
            out += sparkle(x, y, 14)
    out += rect(14, 14, w - 28, h - 28, 28, WHITE, stroke="", extra='opacity="0.35"')
    clip = '<clipPath id="frame">\n  ' + rect(3, 3, w - 6, h - 6, 36, "#000", stroke="") + '</clipPath>\n'
    out = clip + g("", out, 'clip-path="url(#frame)"') + rect(3, 3, w - 6, h - 6, 36, "none", line_attrs(6))
    save(name, doc(0, 0, w, h, out, comment))


def main():
    for fn in ICONS:
        save(fn.__name__ + ".svg", fn())
    banner(780, 300, "banner_h.svg", "Version-1 banner background, horizontal")
    banner(300, 780, "banner_v.svg", "Version-1 banner background, vertical")


if __name__ == "__main__":
    main()
