"""Decorations, toppers, padlock, price tag, turntable and the rubbing hand."""
from svgkit import *


def sticker_svg():
    star = group("star", path(star_path(0, 4, 40, 18), YELLOW, sw=5), highlight(-10, -10, 10, 6, -30, 0.7))
    petals = "".join(circle(*arc_pt(0, 0, 22, a), 17, PINK, sw=4.5) for a in range(-90, 270, 72))
    flower = group("flower", petals, circle(0, 0, 15, YELLOW, sw=4.5), highlight(-5, -6, 5, 3, -30, 0.7))
    stripe = group("stripe",
                   path("M-110,-22 L96,-22 Q110,-22 110,-8 L110,-8 Q110,0 96,0 L-110,0 Z", YELLOW, sw=4),
                   path("M-110,6 L84,6 Q98,6 98,18 Q98,26 84,26 L-110,26 Z", AQUA, sw=4))
    return doc((-120, -50, 240, 100), star + flower + stripe, "Stickers; (0,0) = centre.")


def topper_svg():
    crown = group("crown",
                  path("M-52,0 L-58,-62 L-30,-36 L0,-74 L30,-36 L58,-62 L52,0 Z", YELLOW, sw=5),
                  path("M-52,0 L52,0 L54,-16 L-54,-16 Z", ORANGE, sw=4),
                  circle(0, -30, 9, RED, sw=3.5), circle(-58, -62, 7, PINK, sw=3), circle(58, -62, 7, PINK, sw=3),
                  circle(0, -74, 7, AQUA, sw=3), highlight(-28, -30, 10, 5, -20, 0.65))
    balloon = group("balloon",
                    line("M0,0 C-14,-24 14,-46 0,-72", 3.5),
                    path("M-6,-70 L6,-70 L0,-80 Z", PINK, sw=3.5),
                    ellipse(0, -128, 40, 50, PINK, sw=5), highlight(-14, -146, 10, 16, 25, 0.65))
    prop = group("propeller",
                 path("M-52,0 Q-52,-54 0,-54 Q52,-54 52,0 Z", OCEAN, sw=5),
                 path("M-18,-51 Q0,-54 18,-51 L14,0 L-14,0 Z", YELLOW, stroke=None),
                 path("M-52,0 Q-52,-54 0,-54 Q52,-54 52,0 Z", "none", sw=5),
                 rrect(-60, -10, 120, 16, 8, RED, sw=4),
                 rrect(-4, -82, 8, 30, 4, STEEL, sw=3),
                 path("M0,-84 Q-24,-98 -50,-90 Q-54,-84 -50,-80 Q-24,-74 0,-84 Z", RED, sw=4),
                 path("M0,-84 Q24,-98 50,-90 Q54,-84 50,-80 Q24,-74 0,-84 Z", YELLOW, sw=4),
                 circle(0, -84, 7, OCEAN, sw=3), highlight(-26, -36, 10, 6, -35, 0.6))
    return doc((-70, -190, 140, 200), crown + balloon + prop, "Roof toppers; (0,0) = where they sit on the roof.")


def coin(cx, cy, r):
    return (circle(cx, cy, r, YELLOW, sw=5)
            + path(f"M{cx + r * 0.2:g},{cy + r * 0.9:g} A{r:g},{r:g} 0 0 0 {cx + r * 0.9:g},{cy + r * 0.25:g} "
                   f"A{r * 0.95:g},{r * 0.95:g} 0 0 1 {cx + r * 0.2:g},{cy + r * 0.9:g} Z", ORANGE, stroke=None)
            + circle(cx, cy, r * 0.62, "none", ORANGE, 3.5)
            + path(star_path(cx, cy + 1, r * 0.4, r * 0.18), ORANGE, ORANGE, 3)
            + highlight(cx - r * 0.45, cy - r * 0.45, r * 0.2, r * 0.12, -40, 0.7))


def padlock_svg():
    body = (path("M-40,-34 L-40,-62 Q-40,-102 0,-102 Q40,-102 40,-62 L40,-34", "none", NAVY, 26)
            + path("M-40,-34 L-40,-62 Q-40,-102 0,-102 Q40,-102 40,-62 L40,-34", "none", STEEL, 16)
            + rrect(-62, -40, 124, 104, 22, ORANGE)
            + path("M-62,34 L62,34 L62,42 Q62,64 40,64 L-40,64 Q-62,64 -62,42 Z", NAVY, stroke=None, extra='opacity="0.25"')
            + rrect(-62, -40, 124, 104, 22, "none")
            + highlight(-30, -24, 20, 8, -10, 0.6)
            + circle(-20, 10, 10, NAVY, stroke=None) + rrect(-25, 12, 10, 22, 5, NAVY, stroke=None)
            + coin(32, 48, 32))
    return doc((-70, -118, 146, 202), group("padlock", body), "Padlock with a gold coin; (0,0) = centre of the lock body.")


def pricetag_svg():
    tag = (rrect(-96, -30, 192, 60, 30, WHITE) + highlight(-30, -18, 40, 5, 0, 0.6) + coin(-66, 0, 24))
    return doc((-100, -34, 200, 68), group("tag", tag), "Price tag; the digits are a text child in the manifest.")


def pedestal_svg():
    top = (path("M-320,0 L-320,26 A320,46 0 0 0 320,26 L320,0 Z", STEEL)
           + ellipse(0, 0, 320, 46, CLOUD)
           + ellipse(0, 0, 250, 30, "none", STEEL, 3)
           + highlight(-150, -20, 70, 8, -4, 0.8))
    return doc((-326, -50, 652, 128), group("turntable", top), "Turntable; (0,0) = centre of its top, where the wheels stand.")


def hand_svg():
    fingers = ""
    for x, top, h in ((-38, -92, 70), (-13, -108, 84), (12, -104, 80), (36, -88, 66)):
        fingers += rrect(x - 12, top, 24, h, 12, PEACH, BROWN, 5)
    palm = (fingers
            + path("M-50,-40 Q-52,36 0,44 Q50,40 50,-40 Z", PEACH, BROWN, 5)
            + path("M-50,-10 Q-76,-32 -84,-12 Q-80,6 -48,28", PEACH, BROWN, 5)
            + path("M-44,-36 Q0,-30 44,-36", PEACH, stroke=None)
            + line("M-26,-24 L-26,-40 M-1,-24 L-1,-42 M24,-24 L24,-40", 3, BROWN)
            + highlight(-20, 6, 14, 8, -30, 0.55))
    return doc((-92, -116, 150, 168), group("hand", palm), "A child's hand; (0,0) = middle of the palm.")
