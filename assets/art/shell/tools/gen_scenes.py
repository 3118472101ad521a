"""Backdrops, 1024 x 680, registration at the top-left corner."""
import math, random
from kit import *

W, H = 1024, 680


def full(fill):
    return rect(-10, -10, W + 20, H + 20, 0, fill, stroke="")


def sun(cx, cy, r):
    out = ""
    for i in range(10):
        a = math.radians(i * 36 + 18)
        p1 = (cx + (r + 14) * math.cos(a), cy + (r + 14) * math.sin(a))
        p2 = (cx + (r + 36) * math.cos(a), cy + (r + 36) * math.sin(a))
        out += stroked_line([p1, p2], 10, YELLOW)
    out += circle(cx, cy, r, ORANGE, stroke="")
    out += circle(cx - 3, cy - 3, r * 0.93, YELLOW, stroke="")
    out += highlight(cx - r * 0.4, cy - r * 0.45, r * 0.3, r * 0.15, -35, 0.7)
    out += circle(cx, cy, r, "none")
    out += circle(cx - r * 0.3, cy - r * 0.1, r * 0.09, NAVY, stroke="")
    out += circle(cx + r * 0.3, cy - r * 0.1, r * 0.09, NAVY, stroke="")
    out += circle(cx - r * 0.5, cy + r * 0.2, r * 0.12, PINK, stroke="", extra='opacity="0.8"')
    out += circle(cx + r * 0.5, cy + r * 0.2, r * 0.12, PINK, stroke="", extra='opacity="0.8"')
    out += path(f"M{f(cx - r * 0.28)},{f(cy + r * 0.2)} Q{f(cx)},{f(cy + r * 0.48)} {f(cx + r * 0.28)},{f(cy + r * 0.2)}",
                "none", OL3)
    return out


def hills(y, amp, fill, seed=1, n=4):
    rnd = random.Random(seed)
    xs = [-40 + i * (W + 80) / n for i in range(n + 1)]
    d = f"M-40,{f(H + 20)} L-40,{f(y)}"
    for i in range(n):
        x0, x1 = xs[i], xs[i + 1]
        top = y - amp * (0.6 + 0.4 * rnd.random())
        d += f" Q{f((x0 + x1) / 2)},{f(top)} {f(x1)},{f(y)}"
    d += f" L{f(W + 40)},{f(H + 20)} Z"
    return path(d, fill)


def grass(y, fill=GREEN, wave=14):
    d = f"M-20,{f(H + 20)} L-20,{f(y)}"
    n = 8
    for i in range(n):
        x0 = -20 + i * (W + 40) / n
        x1 = x0 + (W + 40) / n
        d += f" Q{f((x0 + x1) / 2)},{f(y - wave * (1 if i % 2 else -0.4))} {f(x1)},{f(y)}"
    d += f" L{f(W + 20)},{f(H + 20)} Z"
    return path(d, fill)


def flower(cx, cy, color):
    out = ""
    for i in range(5):
        a = math.radians(i * 72 - 90)
        out += circle(cx + 8 * math.cos(a), cy + 8 * math.sin(a), 7, color, stroke=OL3)
    out += circle(cx, cy, 6, YELLOW, stroke=OL3)
    return out


def bunting(x0, x1, y, sag, colors, n):
    d = f"M{f(x0)},{f(y)} Q{f((x0 + x1) / 2)},{f(y + 2 * sag)} {f(x1)},{f(y)}"
    out = path(d, "none", OL3)
    for i in range(n):
        t = (i + 0.5) / n
        x = x0 + (x1 - x0) * t
        yy = (1 - t) ** 2 * y + 2 * (1 - t) * t * (y + 2 * sag) + t * t * y
        c = colors[i % len(colors)]
        out += path(poly([(x - 20, yy - 2), (x + 20, yy - 2), (x, yy + 36)]), c, OL4)
    return out


def tree(cx, base, r, fill=GREEN):
    out = rect(cx - 9, base - r * 1.2, 18, r * 1.2, 6, MUD)
    out += union([lambda c, s: circle(cx, base - r * 1.5, r, c, s),
                  lambda c, s: circle(cx - r * 0.6, base - r * 1.1, r * 0.7, c, s),
                  lambda c, s: circle(cx + r * 0.6, base - r * 1.1, r * 0.7, c, s)], fill)
    out += highlight(cx - r * 0.35, base - r * 1.85, r * 0.3, r * 0.14, -30, 0.5)
    return out


def scattered_bubbles(spots):
    return "".join(bubble(x, y, r, 0.45, 4) for x, y, r in spots)


# --- the title: a sunny car wash ------------------------------------------------------

def car_wash_building(ox, oy):
    """The car-wash house, its entrance bottom at (ox, oy), 320 wide."""
    out = ""
    out += rect(ox - 150, oy - 300, 300, 300, 18, CLOUD)
    out += rect(ox - 146, oy - 150, 292, 30, 0, PINK, stroke="", extra='opacity="0.5"')
    # the entrance with its brush curtain
    arch = f"M{f(ox - 95)},{f(oy)} L{f(ox - 95)},{f(oy - 140)} A95,95 0 0 1 {f(ox + 95)},{f(oy - 140)} L{f(ox + 95)},{f(oy)} Z"
    out += f'<clipPath id="archClip"><path d="{arch}"/></clipPath>\n'
    out += path(arch, mix(OCEAN, NAVY, 0.35), stroke="")
    strips = ""
    for i, x in enumerate(range(int(ox - 84), int(ox + 90), 21)):
        c = PINK if i % 2 == 0 else AQUA
        strips += path(f"M{x},{f(oy - 250)} L{x},{f(oy - 38 - (i % 3) * 10)}", "none", line_attrs(15, c))
    out += f'<g clip-path="url(#archClip)">\n{strips}</g>\n'
    out += path(arch, "none")
    out += rect(ox - 150, oy - 300, 300, 300, 18, "none")
    # roof and sign: a big bubble with a water drop
    out += rect(ox - 162, oy - 330, 324, 52, 26, RED)
    out += rect(ox - 140, oy - 322, 280, 10, 5, WHITE, stroke="", extra='opacity="0.5"')
    out += circle(ox, oy - 380, 58, SKY)
    out += highlight(ox - 22, oy - 405, 20, 10, -35, 0.8)
    drop = (f"M{f(ox)},{f(oy - 418)} Q{f(ox + 28)},{f(oy - 382)} {f(ox + 24)},{f(oy - 366)} "
            f"A24,24 0 0 1 {f(ox - 24)},{f(oy - 366)} Q{f(ox - 28)},{f(oy - 382)} {f(ox)},{f(oy - 418)} Z")
    out += path(drop, WHITE)
    out += highlight(ox - 8, oy - 372, 6, 9, 0, 0.0)
    out += circle(ox - 9, oy - 372, 5, AQUA, stroke="", extra='opacity="0.7"')
    out += bubble(ox + 62, oy - 420, 16)
    out += bubble(ox - 70, oy - 428, 12)
    # side windows
    for wx in (ox - 128, ox + 104):
        out += rect(wx, oy - 262, 24, 60, 10, SKY, OL4)
    return out


# The title's sun is a symbol of its own (it giggles when tapped), clear of the privacy link.
def title_sun():
    write("title_sun.svg", doc(-92, -92, 184, 184, g("sun", sun(0, 0, 52)), "The title's sun; (0, 0) is its middle."))


def title():
    title_sun()
    body = full(light(SKY, 0.15))
    body += cloud(360, 96, 150) + cloud(640, 150, 110) + cloud(930, 210, 120)
    body += hills(470, 90, light(GREEN, 0.4), seed=3)
    body += grass(520)
    body += path("M-30,575 L760,575 L760,660 L-30,660 Z", CLOUD)
    body += path("M40,618 L120,618 M220,618 L300,618 M400,618 L480,618", "none", line_attrs(8, WHITE))
    body += car_wash_building(846, 600)
    # the drive, light and wide, leading into the wash
    body += flower(60, 545, PINK) + flower(470, 550, PURPLE) + flower(990, 640, YELLOW)
    body += scattered_bubbles([(600, 430, 18), (660, 370, 12), (980, 330, 14)])
    write("bg_title.svg", doc(0, 0, W, H, g("title", body), "Title backdrop: a sunny car wash."))


# --- car selection: a bright showroom ---------------------------------------------------

def showroom():
    body = full(light(SKY, 0.55))
    for x in (70, 392, 714):
        body += rect(x, 120, 240, 250, 24, WHITE)
        body += rect(x + 16, 136, 208, 218, 14, light(SKY, 0.1), OL3)
        body += path(poly([(x + 40, 350), (x + 120, 140), (x + 160, 140), (x + 80, 350)]), WHITE, stroke="",
                     extra='opacity="0.45"')
        body += path(poly([(x + 150, 350), (x + 210, 180), (x + 222, 180), (x + 222, 230), (x + 176, 350)]), WHITE,
                     stroke="", extra='opacity="0.35"')
    # spotlights from the ceiling
    for x in (240, 512, 784):
        body += path(poly([(x - 14, 30), (x + 14, 30), (x + 150, 520), (x - 150, 520)]), WHITE, stroke="",
                     extra='opacity="0.25"')
        body += rect(x - 24, 6, 48, 32, 12, STEEL)
    body += rect(-10, 440, W + 20, 260, 0, mix(CLOUD, STEEL, 0.25))
    for x in range(-40, W + 80, 128):
        body += path(f"M{x},440 L{f(512 + (x - 512) * 1.8)},690", "none", line_attrs(3, NAVY), 'opacity="0.15"')
    body += bunting(-20, W + 20, 8, 18, [RED, YELLOW, AQUA, GREEN, PINK, ORANGE], 16)
    write("bg_showroom.svg", doc(0, 0, W, H, g("showroom", body), "Car selection backdrop: a showroom."))


# --- wash bay (foam, and with shower pipes for the rinse) -------------------------------

def washbay():
    tile = light(SKY, 0.35)
    defs = (f'<defs><pattern id="tiles" width="64" height="64" patternUnits="userSpaceOnUse">'
            f'<rect x="3" y="3" width="58" height="58" rx="12" fill="{tile}" stroke="{mix(SKY, NAVY, 0.12)}" '
            f'stroke-width="3"/><ellipse cx="18" cy="15" rx="9" ry="4" fill="#FFFFFF" fill-opacity="0.6"/></pattern></defs>\n')
    bay = defs + full(SKY)
    bay += rect(-10, -10, W + 20, 550, 0, "url(#tiles)", stroke="")
    bay += rect(-10, 382, W + 20, 44, 0, OCEAN, stroke="")
    bay += path("M-10,382 L1034,382 M-10,426 L1034,426", "none", OL)
    bay += rect(-10, 540, W + 20, 160, 0, mix(CLOUD, SKY, 0.25))
    for x in range(-60, W + 120, 120):
        bay += path(f"M{x},540 L{f(512 + (x - 512) * 1.7)},690", "none", line_attrs(3, NAVY), 'opacity="0.18"')
    for dx in (150, 874):
        bay += ellipse(dx, 640, 44, 12, STEEL, OL4)
        bay += path(f"M{dx - 26},640 L{dx + 26},640", "none", line_attrs(3, NAVY))
    bay += scattered_bubbles([(60, 500, 26), (100, 520, 16), (36, 470, 12), (970, 505, 24),
                              (940, 525, 14), (1000, 470, 12), (200, 300, 14), (840, 270, 18), (880, 320, 10)])
    pipes = ""
    pipes += stroked_line([(60, 196), (964, 196)], 24, STEEL)
    pipes += path("M66,190 L958,190", "none", line_attrs(5, WHITE), 'opacity="0.6"')
    # The pipes come out of the blue band through steel flanges: nothing on them looks like
    # a button (red valves with a "+" did, and a tap on them did nothing).
    pipes += stroked_line([(60, 196), (60, 372)], 24, STEEL)
    pipes += stroked_line([(964, 196), (964, 372)], 24, STEEL)
    for x in (60, 964):
        pipes += rect(x - 26, 364, 52, 18, 7, mix(STEEL, NAVY, 0.15))
        pipes += circle(x - 15, 373, 3.5, NAVY, stroke="") + circle(x + 15, 373, 3.5, NAVY, stroke="")
    for x in (260, 512, 764):
        pipes += stroked_line([(x, 196), (x, 222)], 16, STEEL)
        pipes += path(f"M{x - 46},252 Q{x - 46},216 {x},216 Q{x + 46},216 {x + 46},252 Z", STEEL)
        pipes += highlight(x - 20, 228, 14, 5, -10, 0.6)
        for hx in (-28, -10, 10, 28):
            pipes += circle(x + hx, 246, 3.5, NAVY, stroke="")
        for i, (hx, hy) in enumerate([(-30, 276), (0, 290), (30, 276), (-14, 318), (16, 320)]):
            pipes += path(f"M{x + hx},{hy - 12} Q{x + hx + 8},{hy + 2} {x + hx},{hy + 6} Q{x + hx - 8},{hy + 2} {x + hx},{hy - 12} Z",
                          AQUA, OL3)
    write("bg_washbay.svg", doc(0, 0, W, H, g("bay", bay) + g("pipes", pipes),
                                "Wash bay: blue tiles (bay); shower pipes drawn over it for the rinse (pipes)."))


# --- towel: a sunny drying yard ----------------------------------------------------------

def yard():
    body = full(light(SKY, 0.2))
    body += sun(190, 170, 50)
    # The clouds keep clear of the gold counter and the progress bar along the top.
    body += cloud(590, 218, 100) + cloud(840, 200, 150)
    body += hills(420, 70, light(GREEN, 0.45), seed=7, n=3)
    # the washing line with little cloths
    body += stroked_line([(70, 240), (70, 470)], 14, MUD, BROWN)
    body += stroked_line([(954, 240), (954, 470)], 14, MUD, BROWN)
    body += path("M70,250 Q512,330 954,250", "none", OL3)
    for i, (x, c) in enumerate([(200, PINK), (330, YELLOW), (700, AQUA), (830, PURPLE)]):
        t = (x - 70) / 884
        y = (1 - t) ** 2 * 250 + 2 * (1 - t) * t * 330 + t * t * 250
        body += rect(x - 34, y - 2, 68, 84, 12, c)
        body += rect(x - 30, y + 56, 60, 10, 4, WHITE, stroke="", extra='opacity="0.6"')
        body += rect(x - 6, y - 12, 12, 22, 4, light(MUD, 0.3), line_attrs(3, BROWN))
    # the fence
    for x in range(10, W, 56):
        body += path(f"M{x},540 L{x},430 Q{x},410 {x + 20},410 Q{x + 40},410 {x + 40},430 L{x + 40},540 Z", WHITE)
    body += rect(-10, 450, W + 20, 16, 6, WHITE) + rect(-10, 500, W + 20, 16, 6, WHITE)
    body += grass(530)
    for x, c in ((60, PINK), (240, YELLOW), (420, PURPLE), (640, RED), (860, PINK), (990, YELLOW)):
        body += flower(x, 600 + (x % 3) * 20, c)
    write("bg_yard.svg", doc(0, 0, W, H, g("yard", body), "Towel backdrop: a sunny drying yard."))


# --- detail: a garage wall ---------------------------------------------------------------

def garage():
    wall = light(ORANGE, 0.68)
    body = full(wall)
    body += rect(-10, 420, W + 20, 120, 0, light(ORANGE, 0.45))
    body += path("M-10,420 L1034,420", "none", OL)
    # tool board
    body += rect(60, 150, 290, 220, 20, light(STEEL, 0.45))
    for ix in range(8):
        for iy in range(5):
            body += circle(88 + ix * 34, 176 + iy * 40, 3.5, NAVY, stroke="", extra='opacity="0.3"')
    wrench = ("M110,190 A22,22 0 1 0 130,222 L196,306 A14,14 0 0 0 218,288 L150,206 A22,22 0 0 0 110,190 Z")
    body += path(wrench, RED)
    body += circle(118, 207, 7, light(STEEL, 0.45), OL3)
    body += rect(240, 190, 22, 130, 10, MUD, line_attrs(5, BROWN))
    body += rect(214, 180, 74, 34, 12, STEEL)
    body += path("M300,200 Q330,195 330,230 L330,300 Q330,325 310,325 Q292,325 292,300 Z", YELLOW)
    # window
    body += rect(670, 150, 290, 220, 24, WHITE)
    body += rect(686, 166, 258, 188, 14, light(SKY, 0.1), OL3)
    body += cloud(760, 250, 90)
    body += path("M815,166 L815,354 M686,260 L944,260", "none", line_attrs(12, WHITE))
    body += path(poly([(700, 340), (780, 176), (810, 176), (730, 340)]), WHITE, stroke="", extra='opacity="0.35"')
    # floor with a yellow stripe
    body += rect(-10, 540, W + 20, 160, 0, mix(CLOUD, STEEL, 0.35))
    body += path("M-10,610 L1034,610", "none", line_attrs(14, YELLOW))
    # tyres in the corner
    for x, y in ((24, 620), (24, 576), (24, 532), (140, 620)):
        body += rect(x, y, 104, 44, 18, TYRE)
        body += rect(x + 14, y + 14, 76, 16, 8, STEEL, OL3)
    write("bg_garage.svg", doc(0, 0, W, H, g("garage", body), "Detail backdrop: a garage wall."))


# --- drive: sky and road -----------------------------------------------------------------

def road():
    """Sky and hills behind the drive's road clip, which draws the verge, curb and lanes from
    y 286 down; the sun stands clear of the steering controls on the right, the clouds clear
    of the counters and the run indicator."""
    body = full(light(SKY, 0.2))
    body += sun(770, 226, 34)
    body += cloud(150, 200, 120) + cloud(600, 236, 96)
    body += hills(320, 110, light(GREEN, 0.5), seed=11, n=3)
    body += hills(340, 60, light(GREEN, 0.25), seed=5, n=5)
    write("bg_road.svg", doc(0, 0, W, H, g("road", body), "Drive backdrop: sky and hills."))


# --- decoration: a sparkly showroom --------------------------------------------------------

def sparkle_room():
    body = full(light(PURPLE, 0.62))
    rnd = random.Random(4)
    for i in range(26):
        x, y = rnd.uniform(20, 1000), rnd.uniform(90, 470)
        if i % 3 == 0:
            body += star(x, y, rnd.uniform(10, 15), YELLOW, OL3, hl=False)
        else:
            body += sparkle(x, y, rnd.uniform(10, 18), WHITE, stroke="")
    # the curtain valance along the top
    d = "M-10,-10 L1034,-10 L1034,50"
    for i in range(16):
        x1 = 1034 - (i + 1) * 1044 / 16
        d += f" A{f(1044 / 32)},{f(1044 / 32)} 0 0 1 {f(x1)},50"
    d += " Z"
    body += path(d, PINK)
    body += rect(-10, -10, W + 20, 30, 0, RED, stroke="")
    body += path("M-10,20 L1034,20", "none", OL)
    for x in (250, 774):
        body += path(poly([(x - 12, 30), (x + 12, 30), (512 + (x - 512) * 0.2 + 200, 600), (512 + (x - 512) * 0.2 - 200, 600)]),
                     WHITE, stroke="", extra='opacity="0.22"')
    body += rect(-10, 520, W + 20, 180, 0, light(PURPLE, 0.38))
    # the stage the car stands on, left of the decoration panel
    cx = 372
    body += ellipse(cx, 590, 320, 62, PINK)
    body += ellipse(cx, 580, 312, 52, light(PINK, 0.35), stroke="")
    body += highlight(cx - 110, 565, 120, 12, 0, 0.55)
    body += ellipse(cx, 580, 312, 52, "none", OL3)
    write("bg_sparkle.svg", doc(0, 0, W, H, g("sparkle", body), "Decoration backdrop: a sparkly showroom."))


# --- final: a festive photo frame with confetti ---------------------------------------------

CONFETTI_COLORS = [RED, YELLOW, AQUA, GREEN, PINK, PURPLE, ORANGE, OCEAN]

# The photo frame stands left of the middle: the buttons on the right get room of their own.
FX0, FY0, FW, FH = 120, 128, 660, 490


def confetti_pieces():
    """One strip and one dot per colour, each drawn round its own middle: the confetti clip
    (gen_manifest.py) lets them fall and spin."""
    out = ""
    for i, c in enumerate(CONFETTI_COLORS):
        out += g(f"strip{i}", rect(-14, -7, 28, 14, 6, c, OL3))
        out += g(f"dot{i}", circle(0, 0, 9, c, OL3))
    return out


def final():
    # The wall: confetti falls in front of it and behind the picture.
    wall = full(light(YELLOW, 0.62))
    wall += bunting(-20, 512, 6, 22, [RED, AQUA, YELLOW, PURPLE, GREEN], 9)
    wall += bunting(512, W + 20, 6, 22, [PINK, YELLOW, OCEAN, ORANGE, GREEN], 9)
    # The picture, framed: what the print button prints, with the dressed car.
    x0, y0, x1, y1 = FX0, FY0, FX0 + FW, FY0 + FH
    pic = rect(x0, y0, FW, FH, 30, ORANGE)
    pic += rect(x0 + 4, y0 + 4, FW - 8, 14, 7, WHITE, stroke="", extra='opacity="0.45"')
    pic += rect(x0 + 30, y0 + 30, FW - 60, FH - 60, 18, light(SKY, 0.35))
    pic += path(f"M{x0 + 32},500 Q{(x0 + x1) / 2},440 {x1 - 32},500 L{x1 - 32},570 Q{x1 - 32},586 {x1 - 48},586 "
                f"L{x0 + 48},586 Q{x0 + 32},586 {x0 + 32},570 Z", light(GREEN, 0.2), OL3)
    pic += cloud(x0 + 138, 230, 90) + cloud(x1 - 122, 260, 70)
    for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
        pic += star(x, y, 26, YELLOW)
    pic += sparkle(x0 + 78, 330, 14) + sparkle(x1 - 72, 360, 18) + sparkle(x1 - 192, 200, 12)
    write("bg_final.svg", doc(0, 0, W, H, g("wall", wall) + g("picture", pic),
                              "Final backdrop: a festive wall, and the photo frame the car stands in."))
    write("confetti.svg", doc(-20, -20, 40, 40, confetti_pieces(), "Confetti: strips and dots, one per colour."))


# --- loading screen ------------------------------------------------------------------------------

def loading():
    defs = (f'<defs><linearGradient id="skyGrad" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{SKY}"/><stop offset="1" stop-color="{light(SKY, 0.55)}"/>'
            f'</linearGradient></defs>\n')
    body = defs + full("url(#skyGrad)")
    for x, y, r in ((90, 120, 40), (200, 300, 24), (930, 110, 34), (850, 330, 22), (120, 470, 18),
                    (960, 460, 28), (330, 90, 16), (700, 70, 20)):
        body += bubble(x, y, r, 0.35)
    d = "M-20,700 L-20,610"
    for i in range(9):
        x0 = -20 + i * 130
        d += f" Q{x0 + 32},{580 if i % 2 == 0 else 640} {x0 + 65},610 Q{x0 + 97},{640 if i % 2 == 0 else 580} {x0 + 130},610"
    d += " L1044,700 Z"
    body += path(d, AQUA)
    body += path("M-20,640 L1044,640", "none", line_attrs(6, WHITE), 'opacity="0.5"')
    write("bg_loading.svg", doc(0, 0, W, H, g("loading", body), "Loading backdrop: sky, bubbles and water."))


if __name__ == "__main__":
    title(); showroom(); washbay(); yard(); garage(); road(); sparkle_room(); final(); loading()
