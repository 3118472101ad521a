"""The title logo, small shared pieces, the skip panel and the reward effects."""
import math
from kit import *


def car_front(cx, cy, w, body):
    """A car seen from the front, for pictograms (not a game car)."""
    s = w / 100.0
    out = ""
    d = (f"M{f(cx - 46 * s)},{f(cy + 20 * s)} L{f(cx - 46 * s)},{f(cy - 2 * s)} "
         f"Q{f(cx - 46 * s)},{f(cy - 14 * s)} {f(cx - 34 * s)},{f(cy - 16 * s)} "
         f"Q{f(cx - 26 * s)},{f(cy - 44 * s)} {f(cx)},{f(cy - 44 * s)} Q{f(cx + 26 * s)},{f(cy - 44 * s)} {f(cx + 34 * s)},{f(cy - 16 * s)} "
         f"Q{f(cx + 46 * s)},{f(cy - 14 * s)} {f(cx + 46 * s)},{f(cy - 2 * s)} L{f(cx + 46 * s)},{f(cy + 20 * s)} "
         f"Q{f(cx + 46 * s)},{f(cy + 28 * s)} {f(cx + 38 * s)},{f(cy + 28 * s)} L{f(cx - 38 * s)},{f(cy + 28 * s)} "
         f"Q{f(cx - 46 * s)},{f(cy + 28 * s)} {f(cx - 46 * s)},{f(cy + 20 * s)} Z")
    for wx in (-32, 32):
        out += rect(cx + wx * s - 9 * s, cy + 18 * s, 18 * s, 20 * s, 6 * s, TYRE)
    out += path(d, body)
    out += path(f"M{f(cx - 24 * s)},{f(cy - 16 * s)} Q{f(cx - 18 * s)},{f(cy - 36 * s)} {f(cx)},{f(cy - 36 * s)} "
                f"Q{f(cx + 18 * s)},{f(cy - 36 * s)} {f(cx + 24 * s)},{f(cy - 16 * s)} Z", SKY, OL3)
    for ex in (-10, 10):
        out += circle(cx + ex * s, cy - 25 * s, 3.2 * s, NAVY, stroke="")
    for hx in (-30, 30):
        out += circle(cx + hx * s, cy + 2 * s, 8 * s, YELLOW, OL3)
    out += path(f"M{f(cx - 14 * s)},{f(cy + 6 * s)} Q{f(cx)},{f(cy + 16 * s)} {f(cx + 14 * s)},{f(cy + 6 * s)}", "none", OL3)
    out += highlight(cx - 28 * s, cy - 8 * s, 8 * s, 3 * s, -20, 0.6)
    return out


def sponge(cx, cy, w, rot=0):
    h = w * 0.66
    out = rect(cx - w / 2, cy - h / 2, w, h, h * 0.3, PINK)
    for hx, hy, r in ((-0.25, -0.15, 0.07), (0.1, -0.2, 0.05), (0.28, 0.05, 0.07), (-0.05, 0.15, 0.06), (-0.3, 0.18, 0.04)):
        out += circle(cx + hx * w, cy + hy * w, r * w, mix(PINK, RED_SH, 0.4), stroke="")
    out += highlight(cx - w * 0.22, cy - h * 0.3, w * 0.16, h * 0.08, -10, 0.6)
    return f'<g transform="rotate({f(rot)} {f(cx)} {f(cy)})">\n{out}</g>\n' if rot else out


def shower_head(cx, cy, s, drops=True):
    """A hand shower, head centre at (cx, cy), pointing down-left."""
    out = stroked_line([(cx + 18 * s, cy - 8 * s), (cx + 40 * s, cy - 30 * s)], 12 * s, STEEL)
    out += f'<g transform="rotate(40 {f(cx)} {f(cy)})">\n'
    out += path(f"M{f(cx - 22 * s)},{f(cy + 6 * s)} Q{f(cx - 22 * s)},{f(cy - 16 * s)} {f(cx)},{f(cy - 16 * s)} "
                f"Q{f(cx + 22 * s)},{f(cy - 16 * s)} {f(cx + 22 * s)},{f(cy + 6 * s)} Z", STEEL)
    out += "</g>\n"
    if drops:
        for dx, dy in ((-26, 22), (-10, 30), (-34, 6), (-18, 44), (-38, 30)):
            x, y = cx + dx * s, cy + dy * s
            out += path(f"M{f(x)},{f(y - 7 * s)} Q{f(x + 5 * s)},{f(y + 1 * s)} {f(x)},{f(y + 4 * s)} "
                        f"Q{f(x - 5 * s)},{f(y + 1 * s)} {f(x)},{f(y - 7 * s)} Z", AQUA, OL3)
    return out


def hand(cx, cy, s):
    """An open hand in Peach with the brown outline."""
    parts = []
    for fx, top in ((-18, -34), (-6, -40), (6, -38), (18, -30)):
        parts.append(lambda c, st, fx=fx, top=top: rect(cx + (fx - 5.5) * s, cy + top * s, 11 * s, 40 * s, 5.5 * s, c, st))
    parts.append(lambda c, st: rect(cx - 24 * s, cy - 10 * s, 48 * s, 40 * s, 16 * s, c, st))
    parts.append(lambda c, st: rect(cx - 40 * s, cy - 4 * s, 30 * s, 11 * s, 5.5 * s, c, st,
                                    f'transform="rotate(35 {f(cx - 24 * s)} {f(cy)})"'))
    out = union(parts, PEACH, outline=BROWN)
    out += highlight(cx - 10 * s, cy + 2 * s, 8 * s, 4 * s, -20, 0.5)
    return out


def bow(cx, cy, s, color=PINK):
    out = path(f"M{f(cx)},{f(cy)} Q{f(cx - 26 * s)},{f(cy - 22 * s)} {f(cx - 30 * s)},{f(cy - 4 * s)} "
               f"Q{f(cx - 30 * s)},{f(cy + 16 * s)} {f(cx)},{f(cy)} Z", color)
    out += path(f"M{f(cx)},{f(cy)} Q{f(cx + 26 * s)},{f(cy - 22 * s)} {f(cx + 30 * s)},{f(cy - 4 * s)} "
                f"Q{f(cx + 30 * s)},{f(cy + 16 * s)} {f(cx)},{f(cy)} Z", color)
    out += path(f"M{f(cx - 4 * s)},{f(cy + 2 * s)} L{f(cx - 12 * s)},{f(cy + 22 * s)} M{f(cx + 4 * s)},{f(cy + 2 * s)} "
                f"L{f(cx + 12 * s)},{f(cy + 22 * s)}", "none", line_attrs(6 * s + 10, NAVY))
    out += path(f"M{f(cx - 4 * s)},{f(cy + 2 * s)} L{f(cx - 12 * s)},{f(cy + 22 * s)} M{f(cx + 4 * s)},{f(cy + 2 * s)} "
                f"L{f(cx + 12 * s)},{f(cy + 22 * s)}", "none", line_attrs(6 * s, color))
    out += circle(cx, cy, 7 * s, mix(color, RED_SH, 0.3))
    return out


# --- the title logo --------------------------------------------------------------------------

def logo():
    body = ""
    foam = [(-150, 40, 62), (-70, 0, 80), (30, -20, 92), (130, 10, 74), (190, 60, 50), (-200, 80, 40),
            (-100, 84, 56), (20, 74, 70), (120, 84, 56)]
    body += union([(lambda c, s, x=x, y=y, r=r: circle(x, y, r, c, s)) for x, y, r in foam], WHITE)
    for x, y, r in foam[:5]:
        body += highlight(x - r * 0.35, y - r * 0.45, r * 0.25, r * 0.1, -30, 0.0)
        body += path(f"M{f(x - r * 0.6)},{f(y - r * 0.3)} Q{f(x - r * 0.45)},{f(y - r * 0.62)} {f(x - r * 0.1)},{f(y - r * 0.68)}",
                     "none", line_attrs(5, SKY), 'opacity="0.7"')
    body += car_glyph(0, 30, 250, RED)
    for x, y, r in ((-160, 110, 26), (-110, 122, 18), (130, 120, 24), (172, 100, 16), (-40, 130, 14), (70, 132, 16)):
        body += bubble(x, y, r, 0.8)
    for x, y, r in ((-200, -60, 22), (210, -50, 28), (-130, -110, 14), (150, -118, 16), (0, -150, 18)):
        body += bubble(x, y, r, 0.55)
    write("logo.svg", doc(-250, -180, 500, 340, g("logo", body),
                          "Title picture: a happy car in a cloud of foam; registration at the centre."))


# --- small shared pieces, each drawn at the origin ------------------------------------------------

def common():
    body = g("bubble", bubble(0, 0, 30, 0.5))
    body += g("sparkle", sparkle(0, 0, 24, YELLOW, OL4))
    body += g("sparkle_white", sparkle(0, 0, 22, WHITE))
    body += g("star", star(0, 0, 28, YELLOW))
    body += g("star_pink", star(0, 0, 24, PINK))
    body += g("star_aqua", star(0, 0, 24, AQUA))
    body += g("coin", coin(0, 0, 26))
    body += g("heart", path("M0,18 C-30,-2 -22,-26 0,-12 C22,-26 30,-2 0,18 Z", RED))
    write("pieces.svg", doc(-40, -40, 80, 80, body, "Small pieces, each group drawn at the origin."))


def drop(x, y, r, fill=AQUA):
    """A water drop, point up, its round bottom centred at (x, y)."""
    return path(f"M{f(x)},{f(y - 2.2 * r)} Q{f(x + r * 1.1)},{f(y - r * 0.6)} {f(x + r)},{f(y)} "
                f"A{f(r)},{f(r)} 0 0 1 {f(x - r)},{f(y)} Q{f(x - r * 1.1)},{f(y - r * 0.6)} {f(x)},{f(y - 2.2 * r)} Z", fill, OL3)


def towel(cx, cy):
    """A towel hanging over a rail."""
    out = stroked_line([(cx - 44, cy - 30), (cx + 44, cy - 30)], 6, STEEL)
    out += circle(cx - 44, cy - 30, 6, STEEL, OL3) + circle(cx + 44, cy - 30, 6, STEEL, OL3)
    out += rect(cx - 30, cy - 40, 60, 16, 7, mix(PINK, RED_SH, 0.3))
    out += rect(cx - 32, cy - 30, 64, 74, 12, PINK)
    out += path(f"M{f(cx - 32)},{f(cy + 22)} L{f(cx + 32)},{f(cy + 22)}", "none", line_attrs(7, WHITE))
    out += path(f"M{f(cx - 32)},{f(cy + 32)} L{f(cx + 32)},{f(cy + 32)}", "none", line_attrs(5, AQUA))
    out += rect(cx - 32, cy - 30, 64, 74, 12, "none")
    out += highlight(cx - 14, cy - 14, 10, 4, -10, 0.6)
    return out


# --- skip panel: board and nine step pictograms ---------------------------------------------------

def skip_panel():
    # Panel space: x centred on 0; the board's ink runs from y 40 to 507.5 (shown at y = -100, the
    # panel hangs from above the top edge down to stage y 407; at y = -510 it is all above the stage).
    board = ""
    for x in (-150, 150):
        board += stroked_line([(x, -260), (x, 60)], 10, light(MUD, 0.2), BROWN)
    board += rect(-208, 42.5, 416, 462.5, 30, light(YELLOW, 0.55))
    board += rect(-196, 480, 392, 14, 7, NAVY, stroke="", extra='opacity="0.12"')
    board += rect(-190, 50, 380, 12, 6, WHITE, stroke="", extra='opacity="0.6"')
    board += rect(-208, 42.5, 416, 462.5, 30, "none")
    for x in (-150, 150):
        board += circle(x, 62, 9, light(MUD, 0.2), line_attrs(4, BROWN))
    write("skip_panel.svg", doc(-220, -270, 440, 780, g("board", board), "Skip panel board with its ropes."))

    tile = rect(-54, -54, 108, 108, 24, WHITE, stroke="")
    tile += rect(-50, 28, 100, 22, 11, NAVY, stroke="", extra='opacity="0.1"')
    tile += rect(-54, -54, 108, 108, 24, "none")
    icons = {}
    icons["p1"] = car_glyph(0, -18, 50, YELLOW, False) + car_glyph(-24, 22, 50, RED, False) + car_glyph(24, 22, 50, OCEAN, False)
    icons["p2"] = sponge(-4, 6, 66, -12) + bubble(-26, -28, 12, 0.7) + bubble(26, -22, 9, 0.7) + bubble(30, 30, 13, 0.7)
    icons["p3"] = (shower_head(8, -12, 1.0, drops=False) +
                   "".join(drop(x, y, r) for x, y, r in ((-14, 16, 6.5), (2, 26, 6), (-30, 6, 6), (-24, 38, 6.5), (-6, 46, 5.5),
                                                         (-40, 30, 5.5))))
    icons["p4"] = towel(0, 0) + sparkle(36, -8, 10, YELLOW, OL3)
    icons["p5"] = car_front(0, 10, 88, RED) + sponge(20, -26, 40, 20) + bubble(-30, -30, 9, 0.7)
    icons["p6"] = (car_front(-4, 22, 74, OCEAN) + shower_head(22, -30, 0.62, drops=False) +
                   drop(-4, -16, 4.5) + drop(10, -8, 4) + drop(-16, -4, 4))
    icons["p7"] = hand(2, 10, 0.95) + sparkle(30, -30, 15, YELLOW, OL3) + sparkle(38, -2, 8, YELLOW, OL3)
    icons["p8"] = (path("M-46,44 L-10,-14 L10,-14 L46,44 Z", TYRE) + path("M0,-8 L0,4 M0,16 L0,34", "none", line_attrs(6, WHITE)) +
                   stroked_line([(18, -6), (18, -44)], 4, NAVY, NAVY, 0.5) +
                   rect(20, -44, 28, 20, 4, WHITE) + rect(20, -44, 14, 10, 2, NAVY, stroke="") + rect(34, -34, 14, 10, 2, NAVY, stroke="") +
                   rect(20, -44, 28, 20, 4, "none", OL3) +
                   path("M-46,44 L-30,18 Q-44,10 -48,24 Z", GREEN, OL3))
    icons["p9"] = star(4, 8, 40, YELLOW) + bow(-20, -28, 0.75)
    body = g("tile", tile) + "".join(g(k, v) for k, v in icons.items())
    write("skip_items.svg", doc(-60, -60, 120, 120, body, "Skip panel items: the tile and nine step pictograms, at the origin."))


# --- reward effects --------------------------------------------------------------------------------

def effects():
    # padlock: body centred on the origin, shackle's right foot at (39, -42)
    k = 1.5
    body = rect(-50 * k, -32 * k, 100 * k, 82 * k, 22 * k, YELLOW, stroke="")
    body += rect(-46 * k, 20 * k, 92 * k, 26 * k, 14 * k, ORANGE, stroke="")
    body += highlight(-24 * k, -18 * k, 16 * k, 7 * k, -15, 0.7)
    body += rect(-50 * k, -32 * k, 100 * k, 82 * k, 22 * k, "none")
    body += circle(0, 2 * k, 11 * k, NAVY, stroke="") + rect(-5 * k, 4 * k, 10 * k, 22 * k, 5 * k, NAVY, stroke="")
    shackle = stroked_d(f"M{f(-26 * k)},{f(-28 * k)} L{f(-26 * k)},{f(-56 * k)} A{f(26 * k)},{f(26 * k)} 0 0 1 {f(26 * k)},{f(-56 * k)} "
                        f"L{f(26 * k)},{f(-28 * k)}", 14 * k, STEEL)
    shackle += path(f"M{f(-30 * k)},{f(-60 * k)} A{f(30 * k)},{f(30 * k)} 0 0 1 {f(-4 * k)},{f(-84 * k)}", "none",
                    line_attrs(4, WHITE), 'opacity="0.7"')
    ring = circle(0, 0, 60, "none", stroke=line_attrs(14, YELLOW))
    ring += circle(0, 0, 60, "none", stroke=line_attrs(5, WHITE))
    rays = ""
    for i in range(12):
        a0 = math.radians(i * 30 - 6)
        a1 = math.radians(i * 30 + 6)
        # strong, warm rays: on the light backdrops pale ones vanish
        rays += path(poly([(0, 0), (148 * math.cos(a0), 148 * math.sin(a0)), (148 * math.cos(a1), 148 * math.sin(a1))]),
                     YELLOW if i % 2 else light(ORANGE, 0.3), stroke="", extra='fill-opacity="0.85"')
    glow = circle(0, 0, 70, WHITE, stroke="", extra='opacity="0.6"') + circle(0, 0, 46, light(YELLOW, 0.5), stroke="")
    big_coin = coin(0, 0, 48)
    halo = circle(0, 0, 100, WHITE, stroke="", extra='opacity="0.7"') + circle(0, 0, 93, "none", stroke=line_attrs(6, YELLOW))
    body_ = (g("lock_body", body) + g("lock_shackle", shackle) + g("ring", ring) + g("rays", rays) + g("glow", glow) +
             g("big_coin", big_coin) + g("halo", halo))
    write("effects.svg", doc(-150, -150, 300, 300, body_, "Reward effect parts, each at the origin (shackle: see manifest origin)."))


if __name__ == "__main__":
    logo(); common(); skip_panel(); effects()
