"""The twelve roof toppers (Item3 frames 2..13; frame 1 is nothing worn). (0, 0) is the
foot, where a topper sits on the roof; each stands at most 190 high and 150 wide.
1..5 are free; 6..8 cost a little; 9..12, the dearest, shine with gold and sparkles."""
from stickers import heart_path, sparkle
from svgkit import *


def t_party_hat():
    cone = "M-40,0 L0,-118 L40,0 Z"
    stripes = (path("M-26,-40 L26,-40 L20,-58 L-20,-58 Z", YELLOW, stroke=None)
               + path("M-12,-82 L12,-82 L7,-98 L-7,-98 Z", YELLOW, stroke=None))
    return (path(cone, PINK) + stripes + path(cone, "none") + circle(-14, -16, 5, WHITE, stroke=None)
            + circle(14, -28, 5, WHITE, stroke=None) + circle(0, -130, 14, AQUA, sw=4.5)
            + rrect(-46, -8, 92, 16, 8, PURPLE, sw=4) + highlight(-14, -70, 5, 16, 20, 0.6))


def t_balloon():
    return (line("M0,0 C-14,-24 14,-46 0,-72", 3.5) + path("M-6,-70 L6,-70 L0,-80 Z", RED, sw=3.5)
            + ellipse(0, -128, 40, 50, RED, sw=5) + highlight(-14, -146, 10, 16, 25, 0.65))


def t_propeller():
    return (path("M-52,0 Q-52,-54 0,-54 Q52,-54 52,0 Z", OCEAN, sw=5)
            + path("M-18,-51 Q0,-54 18,-51 L14,0 L-14,0 Z", YELLOW, stroke=None)
            + path("M-52,0 Q-52,-54 0,-54 Q52,-54 52,0 Z", "none", sw=5)
            + rrect(-60, -10, 120, 16, 8, RED, sw=4) + rrect(-4, -82, 8, 30, 4, STEEL, sw=3)
            + path("M0,-84 Q-24,-98 -50,-90 Q-54,-84 -50,-80 Q-24,-74 0,-84 Z", RED, sw=4)
            + path("M0,-84 Q24,-98 50,-90 Q54,-84 50,-80 Q24,-74 0,-84 Z", YELLOW, sw=4)
            + circle(0, -84, 7, OCEAN, sw=3) + highlight(-26, -36, 10, 6, -35, 0.6))


def t_daisy():
    pot = path("M-34,-40 L34,-40 L26,0 L-26,0 Z", ORANGE) + rrect(-40, -50, 80, 16, 8, ORANGE, sw=4)
    stem = line("M0,-50 Q-4,-80 0,-106", 6, LEAF) + line("M0,-50 Q-4,-80 0,-106", 2, GREEN)
    leaves = (path("M-2,-70 Q-30,-86 -36,-66 Q-18,-58 -2,-70 Z", GREEN, sw=4)
              + path("M1,-84 Q28,-100 34,-80 Q16,-72 1,-84 Z", GREEN, sw=4))
    petals = "".join(ellipse(*arc_pt(0, -130, 22, a), 13, 9, WHITE, sw=4,
                             extra=f'transform="rotate({a} {arc_pt(0, -130, 22, a)[0]:.1f} {arc_pt(0, -130, 22, a)[1]:.1f})"')
                     for a in range(0, 360, 45))
    return (stem + leaves + pot + highlight(-20, -26, 5, 10, 10, 0.6) + petals
            + circle(0, -130, 14, YELLOW, sw=4) + highlight(-4, -135, 4, 2.5, -30, 0.7))


def t_bow():
    loops = (path("M0,-40 C-30,-84 -72,-74 -66,-40 C-62,-14 -26,-20 0,-40 Z", RED)
             + path("M0,-40 C30,-84 72,-74 66,-40 C62,-14 26,-20 0,-40 Z", RED))
    tails = (path("M-6,-36 L-34,0 L-20,-2 L-12,8 L2,-30 Z", RED_SHADE, sw=4)
             + path("M6,-36 L34,0 L20,-2 L12,8 L-2,-30 Z", RED_SHADE, sw=4))
    dots = "".join(circle(x, y, 4, WHITE, stroke=None) for x, y in ((-44, -50), (-30, -60), (44, -50), (30, -60), (-52, -36), (52, -36)))
    return (tails + loops + dots + rrect(-13, -53, 26, 26, 10, RED_SHADE, sw=4)
            + highlight(-44, -58, 9, 5, -30, 0.6))


def t_duck():
    body = path("M-50,-30 Q-52,0 -10,0 L30,0 Q58,0 54,-32 Q50,-46 40,-42 Q30,-34 18,-40 Z", YELLOW)
    head = circle(-16, -70, 30, YELLOW)
    wing = path("M10,-32 Q30,-40 40,-24 Q26,-12 10,-20 Z", ORANGE, sw=3.5)
    beak = path("M-44,-68 Q-66,-64 -62,-56 Q-50,-50 -40,-58 Z", ORANGE, sw=4)
    return (body + head + wing + beak + circle(-24, -76, 5, NAVY, stroke=None) + circle(-26, -78, 1.8, WHITE, stroke=None)
            + circle(-34, -62, 5, PINK, stroke=None, extra='opacity="0.8"') + highlight(-24, -88, 9, 5, -30, 0.7)
            + highlight(-30, -20, 10, 5, -10, 0.6))


def t_icecream():
    cone = path("M-26,-58 L26,-58 L0,0 Z", ORANGE)
    grid = line("M-16,-58 L6,-12 M0,-58 L12,-30 M16,-58 L18,-54 M16,-58 L-6,-12 M0,-58 L-12,-30", 3, BROWN)
    scoops = (circle(0, -74, 28, PINK) + circle(0, -114, 24, CLOUD)
              + path("M-24,-110 Q-12,-100 0,-108 Q12,-100 24,-110", "none", PINK, 4))
    return (cone + grid + scoops + highlight(-10, -84, 8, 5, -30, 0.7) + highlight(-8, -122, 6, 4, -30, 0.8)
            + line("M0,-138 Q6,-152 16,-156", 3.5) + circle(0, -144, 10, RED, sw=4)
            + circle(-3, -147, 3, WHITE, stroke=None) + circle(-14, -80, 3, YELLOW, stroke=None)
            + circle(12, -70, 3, AQUA, stroke=None) + circle(4, -88, 3, WHITE, stroke=None))


def t_cake():
    plate = rrect(-62, -10, 124, 14, 7, CLOUD, sw=4)
    low = rrect(-54, -56, 108, 48, 12, PINK)
    icing = path("M-54,-44 Q-54,-56 -42,-56 L42,-56 Q54,-56 54,-44 Q46,-34 38,-44 Q30,-34 20,-44 Q10,-34 0,-44 "
                 "Q-10,-34 -20,-44 Q-30,-34 -38,-44 Q-46,-34 -54,-44 Z", WHITE, sw=3.5)
    top = rrect(-36, -92, 72, 38, 12, YELLOW)
    candle = rrect(-6, -124, 12, 34, 5, AQUA, sw=3.5) + line("M-6,-112 L6,-118 M-6,-102 L6,-108", 3, WHITE)
    flame = path("M0,-150 Q12,-136 6,-128 Q0,-124 -6,-128 Q-12,-136 0,-150 Z", ORANGE, sw=3.5) \
        + path("M0,-142 Q5,-134 2,-130 Q0,-129 -2,-130 Q-5,-134 0,-142 Z", YELLOW, stroke=None)
    berries = "".join(circle(x, -30, 5, RED, sw=2.5) for x in (-34, -12, 12, 34))
    return (plate + low + icing + berries + top + candle + flame + highlight(-38, -50, 8, 4, -10, 0.6)
            + highlight(-20, -84, 7, 3.5, -10, 0.7))


def t_rainbow():
    out = ""
    for i, c in enumerate((RED, ORANGE, YELLOW, GREEN, OCEAN, PURPLE)):
        r = 74 - i * 10
        out += path(f"M{-r},-24 A{r},{r} 0 0 1 {r},-24 L{r - 10},-24 A{r - 10},{r - 10} 0 0 0 {-(r - 10)},-24 Z", c, sw=3.5)
    for cx in (-56, 56):
        out += (circle(cx - 14, -24, 16, WHITE, sw=4.5) + circle(cx + 10, -28, 19, WHITE, sw=4.5)
                + rrect(cx - 32, -22, 64, 22, 11, WHITE, sw=4.5))
        out += (circle(cx - 14, -24, 13.5, WHITE, stroke=None) + circle(cx + 10, -28, 16.5, WHITE, stroke=None)
                + rrect(cx - 30, -20, 60, 17, 8, WHITE, stroke=None))
    return (out + highlight(-40, -78, 12, 5, -40, 0.6) + sparkle(0, -120, 12, YELLOW) + sparkle(-74, -92, 8)
            + sparkle(76, -100, 9, YELLOW))


def t_unicorn():
    horn = "M-24,0 L0,-150 L24,0 Z"
    swirl = "".join(line(f"M{-24 + t * 24 * 0.85:.1f},{-t * 150 * 0.85 + 4:.1f} L{24 - t * 24 * 0.7:.1f},{-t * 150 * 0.7 - 14:.1f}", 4)
                    for t in (0.15, 0.38, 0.6, 0.8))
    base = path("M-40,0 Q-40,-22 0,-22 Q40,-22 40,0 Z", PINK)
    return (path(horn, YELLOW) + path("M0,-150 L24,0 L6,0 Z", ORANGE, stroke=None) + path(horn, "none") + swirl
            + base + highlight(-6, -70, 3.5, 18, 9, 0.7)
            + sparkle(-44, -100, 12, YELLOW) + sparkle(40, -130, 10) + sparkle(46, -60, 8, PINK) + sparkle(-36, -40, 7))


def t_star_spring():
    spring = line("M0,0 " + " ".join(f"Q{(-16 if i % 2 == 0 else 16)},{-8 - i * 12} 0,{-14 - i * 12}" for i in range(6)), 5, STEEL)
    base = rrect(-24, -8, 48, 14, 7, STEEL, sw=4)
    star = path(star_path(0, -122, 56, 26), YELLOW, sw=5) + path(star_path(0, -122, 36, 17), "none", ORANGE, 3)
    face = (circle(-12, -126, 5, NAVY, stroke=None) + circle(12, -126, 5, NAVY, stroke=None)
            + smile(-9, -112, 9, -112, 5, 3.5) + highlight(-16, -142, 8, 4, -30, 0.7))
    return (line("M0,0 " + " ".join(f"Q{(-16 if i % 2 == 0 else 16)},{-8 - i * 12} 0,{-14 - i * 12}" for i in range(6)), 11, NAVY)
            + spring + base + star + face + sparkle(-58, -160, 10) + sparkle(58, -150, 11, PINK) + sparkle(52, -84, 7))


def t_crown():
    body = "M-58,0 L-66,-74 L-32,-42 L0,-92 L32,-42 L66,-74 L58,0 Z"
    return (path(body, YELLOW) + path("M0,-92 L32,-42 L66,-74 L58,0 L20,0 Z", ORANGE, stroke=None, extra='opacity="0.35"')
            + path(body, "none") + rrect(-62, -22, 124, 24, 10, ORANGE, sw=4.5)
            + "".join(circle(x, -10, 6, c, sw=3) for x, c in ((-38, AQUA), (-13, PINK), (13, AQUA), (38, PINK)))
            + circle(0, -44, 12, RED, sw=4) + highlight(-4, -48, 4, 2.5, -30, 0.8)
            + circle(-66, -74, 8, PINK, sw=3.5) + circle(66, -74, 8, PINK, sw=3.5) + circle(0, -92, 9, AQUA, sw=3.5)
            + highlight(-34, -36, 10, 5, -20, 0.65)
            + sparkle(-48, -118, 13, YELLOW) + sparkle(44, -128, 11) + sparkle(74, -28, 8) + sparkle(-76, -30, 8, YELLOW))


TOPPERS = [t_party_hat, t_balloon, t_propeller, t_daisy, t_bow, t_duck, t_icecream, t_cake,
           t_rainbow, t_unicorn, t_star_spring, t_crown]


def toppers_svg():
    body = "".join(group(f"t{k}", f()) for k, f in enumerate(TOPPERS, 1))
    return doc((-90, -180, 180, 190), body, "Roof toppers t1..t12; (0,0) = the foot, where a topper sits on the roof.")
