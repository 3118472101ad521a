"""The twelve door stickers (Item1 frames 1..12), centred on (0, 0), about 100 across.
1..5 are free and plain; 6..8 cost a little and have more colours; 9..11 stand in a gold
badge ring; 12, the dearest, is a jewelled crown badge with sparkles."""
from svgkit import *


def sparkle(cx, cy, s, fill=WHITE, outline=True):
    k = 0.22 * s
    d = (f"M{cx:g},{cy - s:g} Q{cx + k:g},{cy - k:g} {cx + s:g},{cy:g} Q{cx + k:g},{cy + k:g} {cx:g},{cy + s:g} "
         f"Q{cx - k:g},{cy + k:g} {cx - s:g},{cy:g} Q{cx - k:g},{cy - k:g} {cx:g},{cy - s:g} Z")
    return path(d, fill, sw=3) if outline else path(d, fill, stroke=None)


def heart_path(cx, cy, s):
    """A round heart about 2 s wide, its middle at (cx, cy)."""
    return (f"M{cx:g},{cy + s * 0.95:g} C{cx - s * 0.2:g},{cy + s * 0.75:g} {cx - s * 1.05:g},{cy + s * 0.15:g} "
            f"{cx - s * 1.0:g},{cy - s * 0.35:g} C{cx - s * 0.95:g},{cy - s * 0.95:g} {cx - s * 0.2:g},{cy - s * 1.05:g} "
            f"{cx:g},{cy - s * 0.5:g} C{cx + s * 0.2:g},{cy - s * 1.05:g} {cx + s * 0.95:g},{cy - s * 0.95:g} "
            f"{cx + s * 1.0:g},{cy - s * 0.35:g} C{cx + s * 1.05:g},{cy + s * 0.15:g} {cx + s * 0.2:g},{cy + s * 0.75:g} "
            f"{cx:g},{cy + s * 0.95:g} Z")


def s_star():
    return path(star_path(0, 4, 44, 20), YELLOW) + highlight(-11, -10, 11, 6, -30, 0.7)


def s_heart():
    return (path(heart_path(0, 2, 44), RED) + highlight(-20, -14, 10, 6, -35, 0.7))


def s_flower():
    petals = "".join(circle(*arc_pt(0, 0, 26, a), 20, PINK, sw=4.5) for a in range(-90, 270, 72))
    return petals + circle(0, 0, 17, YELLOW, sw=4.5) + highlight(-6, -7, 6, 3.5, -30, 0.7)


def s_sun():
    rays = ""
    for i in range(10):
        a = i * 36
        x0, y0 = arc_pt(0, 0, 34, a - 9)
        x1, y1 = arc_pt(0, 0, 50, a)
        x2, y2 = arc_pt(0, 0, 34, a + 9)
        rays += path(f"M{x0:.1f},{y0:.1f} L{x1:.1f},{y1:.1f} L{x2:.1f},{y2:.1f} Z", ORANGE, sw=4)
    face = (circle(0, 0, 34, YELLOW) + circle(-11, -6, 4.5, NAVY, stroke=None) + circle(11, -6, 4.5, NAVY, stroke=None)
            + smile(-12, 8, 12, 8, 7, 3.5) + circle(-20, 6, 5, PINK, stroke=None, extra='opacity="0.8"')
            + circle(20, 6, 5, PINK, stroke=None, extra='opacity="0.8"') + highlight(-14, -18, 8, 4, -30, 0.7))
    return rays + face


def s_bolt():
    d = "M10,-48 L-30,6 L-4,6 L-14,48 L30,-10 L4,-10 L16,-48 Z"
    return path(d, YELLOW) + path("M4,-10 L30,-10 L-14,48 L-4,6 Z", ORANGE, stroke=None) + path(d, "none") \
        + highlight(-2, -24, 6, 12, 35, 0.7)


def s_rainbow():
    out = ""
    for i, c in enumerate((RED, ORANGE, YELLOW, GREEN, OCEAN)):
        r = 46 - i * 8
        out += path(f"M{-r},10 A{r},{r} 0 0 1 {r},10 L{r - 8},10 A{r - 8},{r - 8} 0 0 0 {-(r - 8)},10 Z", c, sw=3)
    for cx in (-38, 38):
        out += (circle(cx - 10, 16, 12, WHITE, sw=4) + circle(cx + 8, 14, 14, WHITE, sw=4)
                + ellipse(cx, 24, 22, 9, WHITE, sw=4))
        out += ellipse(cx - 10, 16, 10, 8, WHITE, stroke=None) + ellipse(cx + 8, 14, 12, 10, WHITE, stroke=None)
    return out + highlight(-26, -18, 8, 4, -45, 0.6)


def s_butterfly():
    wings = ""
    for sx in (-1, 1):
        wings += ellipse(sx * 24, -16, 26, 24, PURPLE, extra=f'transform="rotate({sx * -20} {sx * 24} -16)"')
        wings += ellipse(sx * 20, 20, 18, 18, PINK)
        wings += circle(sx * 26, -18, 8, YELLOW, sw=3) + circle(sx * 20, 22, 6, WHITE, sw=3)
    body = (rrect(-7, -30, 14, 62, 7, NAVY, stroke=None)
            + line("M-3,-30 Q-12,-46 -20,-48", 3.5) + line("M3,-30 Q12,-46 20,-48", 3.5)
            + circle(-20, -48, 4, NAVY, stroke=None) + circle(20, -48, 4, NAVY, stroke=None))
    return wings + body + highlight(-30, -26, 9, 5, -30, 0.6) + sparkle(40, 34, 8, YELLOW)


def s_rocket():
    body = ("M0,-50 Q22,-30 22,4 L22,24 L-22,24 L-22,4 Q-22,-30 0,-50 Z")
    flame = (path("M-12,26 Q0,58 12,26 Z", ORANGE, sw=4) + path("M-6,26 Q0,44 6,26 Z", YELLOW, stroke=None))
    fins = (path("M-22,0 L-38,22 L-38,34 L-22,24 Z", RED, sw=4) + path("M22,0 L38,22 L38,34 L22,24 Z", RED, sw=4))
    return (flame + fins + path(body, WHITE) + path("M-22,12 L22,12 L22,24 L-22,24 Z", RED, sw=4)
            + path("M0,-50 Q14,-38 18,-26 L-18,-26 Q-14,-38 0,-50 Z", RED, sw=4)
            + circle(0, -6, 10, SKY, sw=4) + highlight(-10, -16, 4, 10, 0, 0.7)
            + sparkle(-40, -30, 8, YELLOW) + sparkle(38, -40, 6, YELLOW))


def badge(inner, ring=YELLOW, sparkles=1):
    """A round sticker badge: gold ring with an orange inner line, white face."""
    out = (circle(0, 0, 50, ring) + circle(0, 0, 41, "none", ORANGE, 3) + circle(0, 0, 38, WHITE, sw=4)
           + inner + highlight(-28, -32, 10, 5, -40, 0.8))
    for i, (x, y, s) in enumerate(((38, -40, 11), (-44, 34, 8), (46, 30, 7))[:sparkles]):
        out += sparkle(x, y, s, WHITE if i else YELLOW)
    return out


def s_cat():
    ears = path("M-28,-10 L-26,-36 L-8,-22 Z", ORANGE, sw=4) + path("M28,-10 L26,-36 L8,-22 Z", ORANGE, sw=4)
    face = (ellipse(0, 2, 30, 26, ORANGE, sw=4) + circle(-11, -2, 4.5, NAVY, stroke=None)
            + circle(11, -2, 4.5, NAVY, stroke=None) + path("M-4,8 L4,8 L0,13 Z", PINK, sw=2.5)
            + line("M0,13 Q-6,19 -10,16 M0,13 Q6,19 10,16", 3)
            + line("M-14,10 L-32,6 M-14,14 L-32,16 M14,10 L32,6 M14,14 L32,16", 2.5))
    return badge(ears + face, sparkles=1)


def s_dino():
    spikes = "".join(path(f"M{x - 7},{y + 4} L{x},{y - 8} L{x + 7},{y + 4} Z", ORANGE, sw=3)
                     for x, y in ((-10, -20), (4, -22), (18, -16)))
    body = path("M-30,18 Q-22,-20 10,-16 Q30,-14 28,8 Q26,24 8,24 L-26,24 Q-34,24 -30,18 Z", GREEN, sw=4)
    tail = path("M-30,16 Q-40,12 -42,2 Q-30,6 -24,4 Z", GREEN, sw=3.5)
    legs = rrect(-20, 20, 10, 12, 4, GREEN, sw=3) + rrect(4, 20, 10, 12, 4, GREEN, sw=3)
    face = circle(14, -4, 4.5, NAVY, stroke=None) + smile(8, 10, 22, 8, 4, 3)
    return badge(spikes + tail + legs + body + face, sparkles=2)


def s_planet():
    ring_back = path("M-36,4 Q0,-14 36,4", "none", ORANGE, 6)
    globe = circle(0, 0, 22, PURPLE, sw=4) + path("M-18,-10 Q0,-4 18,-10", "none", PINK, 4) \
        + highlight(-8, -10, 6, 3.5, -30, 0.7)
    ring_front = path("M-36,4 Q0,22 36,4", "none", NAVY, 9) + path("M-36,4 Q0,22 36,4", "none", YELLOW, 4)
    stars = sparkle(-24, -24, 5, YELLOW) + sparkle(26, -22, 4, YELLOW) + sparkle(18, 28, 4, YELLOW)
    return badge(ring_back + globe + ring_front + stars, sparkles=2)


def s_crown():
    crown = (path("M-28,14 L-32,-20 L-15,-4 L0,-28 L15,-4 L32,-20 L28,14 Z", YELLOW, sw=4)
             + path("M-28,14 L28,14 L29,4 L-29,4 Z", ORANGE, sw=3.5)
             + circle(0, -4, 6, RED, sw=3) + circle(-32, -20, 4.5, AQUA, sw=2.5) + circle(32, -20, 4.5, AQUA, sw=2.5)
             + circle(0, -28, 4.5, PINK, sw=2.5) + circle(-15, 9, 3, WHITE, stroke=None)
             + circle(15, 9, 3, WHITE, stroke=None) + highlight(-14, -8, 5, 3, -20, 0.7))
    ring = circle(0, 0, 50, ORANGE) + circle(0, 0, 44, YELLOW, stroke=None)
    gems = "".join(circle(*arc_pt(0, 0, 46, a), 4.5, c, sw=2.5)
                   for a, c in ((-90, RED), (-30, AQUA), (30, PINK), (90, RED), (150, AQUA), (210, PINK)))
    out = ring + gems + circle(0, 0, 38, PURPLE, sw=4) + crown + highlight(-28, -32, 10, 5, -40, 0.8)
    return out + sparkle(42, -44, 12, YELLOW) + sparkle(-48, 36, 9) + sparkle(50, 34, 8) + sparkle(-44, -40, 7)


STICKERS = [s_star, s_heart, s_flower, s_sun, s_bolt, s_rainbow, s_butterfly, s_rocket,
            s_cat, s_dino, s_planet, s_crown]


def stickers_svg():
    body = "".join(group(f"s{k}", f()) for k, f in enumerate(STICKERS, 1))
    return doc((-64, -64, 128, 128), body, "Door stickers s1..s12; (0,0) = centre.")
