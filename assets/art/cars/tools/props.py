"""Padlock, price tag, turntable and the rubbing hand."""
from svgkit import *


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
