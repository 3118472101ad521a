"""Rebuilds the promotion art: every SVG under assets/art/promo/ and assets/art/promo.json.

    python3 assets/art/promo/tools/make_promo.py

The more-games catalogue (a 1280 x 960 screen and its 128-high row), the version-2 banner
clip (290 x 240, registration at the top centre) and the banner slot. Drawn with the shell's
kit, in the house style.
"""
import math, os, sys, json

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "shell", "tools"))
import kit  # noqa: E402
from kit import *  # noqa: E402,F401
from mf import manifest, svg, sym  # noqa: E402

kit.OUT = os.path.normpath(os.path.join(HERE, ".."))
ART = os.path.normpath(os.path.join(HERE, "..", ".."))
FONT = "Comfortaa"


def text(value, size, color, width, height, align="center", bold=True):
    return {"text": value, "font": FONT, "size": size, "bold": bold, "color": color, "align": align,
            "width": width, "height": height}


def button_looks(r, fill, shade, icon):
    up = disc(r, fill, shade) + icon(r)
    over = disc(r * 1.07, light(fill, 0.22), shade and light(shade, 0.2)) + icon(r * 1.07)
    dn = disc(r * 0.95, shade or fill, None, 0.25) + icon(r * 0.95)
    return g("up", up) + g("over", over) + g("down", dn)


def round_button(name, r, fill, shade, icon, comment):
    s = r * 1.07 + 6
    write(name, doc(-s, -s, 2 * s, 2 * s, button_looks(r, fill, shade, icon), comment))


def icon_close(r):
    a = 0.3 * r
    return stroked_line([(-a, -a), (a, a)], 0.2 * r) + stroked_line([(a, -a), (-a, a)], 0.2 * r)


def icon_chevron(direction):
    def make(r):
        s = {"up": (0, -1), "down": (0, 1), "left": (-1, 0), "right": (1, 0)}[direction]
        # a chevron pointing along s
        px, py = -s[1], s[0]
        tip = (0.22 * r * s[0], 0.22 * r * s[1])
        a = (-0.16 * r * s[0] + 0.36 * r * px, -0.16 * r * s[1] + 0.36 * r * py)
        b = (-0.16 * r * s[0] - 0.36 * r * px, -0.16 * r * s[1] - 0.36 * r * py)
        return stroked_line([a, tip, b], 0.26 * r)
    return make


def pill(x, y, w, h, fill, shade, looks=True):
    """A rounded, outlined pill with the house shading; three looks when it is a button."""
    def one(dx, dy, scale, colour):
        ww, hh = w * scale, h * scale
        xx, yy = x + (w - ww) / 2 + dx, y + (h - hh) / 2 + dy
        out = rect(xx, yy, ww, hh, hh / 2, shade, stroke="")
        out += rect(xx, yy, ww - 5, hh - 6, (hh - 6) / 2, colour, stroke="")
        out += ellipse(xx + ww * 0.3, yy + hh * 0.24, ww * 0.22, hh * 0.1, WHITE, stroke="", extra='opacity="0.55"')
        out += rect(xx, yy, ww, hh, hh / 2, "none")
        return out
    if not looks:
        return one(0, 0, 1, fill)
    return g("up", one(0, 0, 1, fill)) + g("over", one(0, 0, 1.05, light(fill, 0.2))) + g("down", one(0, 0, 0.95, shade))


def backdrop():
    """The catalogue's sky: soft blue with clouds and a grassy foot."""
    body = rect(0, 0, 1280, 960, 0, light(SKY, 0.35), stroke="")
    for cx, cy, w in ((180, 250, 260), (1010, 330, 300), (560, 620, 220), (160, 790, 240), (1120, 760, 200)):
        body += cloud(cx, cy, w, light(WHITE, 0))
    body += path("M0,905 Q320,860 640,900 Q960,940 1280,890 L1280,960 L0,960 Z", GREEN, stroke="")
    for x, y, s in ((420, 300, 18), (880, 180, 14), (300, 560, 12), (980, 560, 16), (700, 420, 10)):
        body += sparkle(x, y, s, WHITE)
    write("mg_backdrop.svg", doc(0, 0, 1280, 960, body, "The catalogue's backdrop, 1280 x 960, top-left origin."))


def head():
    body = rect(-20, -40, 1320, 156, 40, PURPLE, stroke="")
    body += rect(-20, 96, 1320, 20, 0, mix(PURPLE, NAVY, 0.25), stroke="")
    body += path("M-20,116 L1300,116", "none", line_attrs(5))
    for x in (90, 150, 1130 - 120, 1130 - 60):
        body += star(x, 56, 20, YELLOW, inner=0.5)
    write("mg_head.svg", doc(-20, -40, 1320, 162, body, "The catalogue's heading bar, 1280 wide, top at 0."))


def row():
    w, h = 1000, 116
    body = rect(0, 0, w, h, 30, light(NAVY, 0.85), stroke="")  # ground shade
    body += rect(0, 0, w - 6, h - 6, 28, WHITE, stroke="")
    body += rect(0, 0, w, h, 30, "none")
    write("mg_row.svg", doc(-6, -6, w + 12, h + 12, g("card", body), "One catalogue row, 1000 x 116 at the origin."))
    # The icon's placeholder: a rounded tile with a little game pad.
    s = 104
    ph = rect(0, 0, s, s, 24, CLOUD)
    ph += rect(22, 40, 60, 30, 15, STEEL, stroke="")
    ph += circle(38, 55, 6, WHITE, stroke="") + circle(66, 55, 6, WHITE, stroke="")
    write("mg_skeleton.svg", doc(-4, -4, s + 8, s + 8, ph, "The icon's placeholder, 104 x 104 at the origin."))
    # The spinner: eight dots, one bright; the clip turns it frame by frame.
    dots = ""
    for i in range(8):
        a = math.radians(i * 45 - 90)
        op = 0.25 + 0.75 * (i / 7)
        dots += circle(22 * math.cos(a), 22 * math.sin(a), 7, OCEAN, stroke="", extra=f'opacity="{f(op)}"')
    write("mg_spinner.svg", doc(-32, -32, 64, 64, g("dots", dots), "The loading spinner, centred."))
    # The new-game badge: a yellow pill with a star.
    bw, bh = 128, 50
    badge = pill(0, 0, bw, bh, YELLOW, ORANGE, looks=False) + star(8, 6, 16, RED, inner=0.5)
    write("mg_badge.svg", doc(-24, -16, bw + 32, bh + 24, badge, "The new-game badge, 128 x 50 at the origin."))
    # The install button: a green pill (its label is a text child).
    iw, ih = 210, 86
    looks = pill(0, 0, iw, ih, GREEN, LEAF)
    write("mg_install.svg", doc(-10, -10, iw + 20, ih + 20, looks, "The install button, 210 x 86, three looks."))


def buttons():
    round_button("mg_close.svg", 46, RED, RED_SH, icon_close, "The catalogue's close button; centre registration.")
    round_button("mg_up.svg", 48, OCEAN, mix(OCEAN, NAVY, 0.3), icon_chevron("up"), "Scroll up; centre registration.")
    round_button("mg_down.svg", 48, OCEAN, mix(OCEAN, NAVY, 0.3), icon_chevron("down"),
                 "Scroll down; centre registration.")
    round_button("qb_left.svg", 28, ORANGE, mix(ORANGE, RED_SH, 0.3), icon_chevron("left"),
                 "The banner's previous game; centre registration.")
    round_button("qb_right.svg", 28, ORANGE, mix(ORANGE, RED_SH, 0.3), icon_chevron("right"),
                 "The banner's next game; centre registration.")


def banner():
    # 290 x 240, registration at the top centre.
    body = rect(-145, 0, 290, 240, 34, mix(OCEAN, NAVY, 0.2), stroke="")
    body += rect(-145, 0, 284, 234, 32, light(SKY, 0.55), stroke="")
    body += ellipse(-70, 26, 50, 10, WHITE, stroke="", extra='opacity="0.55"')
    body += rect(-145, 0, 290, 240, 34, "none")
    body += rect(-78, 12, 156, 156, 26, WHITE)  # the icon's frame
    write("qb_card.svg", doc(-152, -6, 304, 252, body, "The version-2 banner's card, 290 x 240, top-centre origin."))
    # The effect when a game turns in: a ring of sparkles that grows and fades (frames).
    for k in range(7):
        t = k / 6
        ring = ""
        for i in range(8):
            a = math.radians(i * 45 + 10 * k)
            r = 60 + 34 * t
            ring += sparkle(70 + r * math.cos(a), 70 + r * math.sin(a), 12 * (1 - 0.6 * t), YELLOW, stroke="")
        kit.write(f"qb_osv{k + 1}.svg", doc(-40, -40, 220, 220, g("ring", ring), f"Sparkle ring, step {k + 1} of 7."))
    # The slot's size button: a faint outlined area (hidden once the slot lays its banner out).
    write("qb_slot.svg", doc(-4, -4, 788, 308, rect(0, 0, 780, 300, 30, light(SKY, 0.6), stroke="", extra='opacity="0.6"'),
                             "A banner slot's size, 780 x 300 exactly (no outline, which would add to it)."))


def manifest_file():
    P = "promo/"
    btn = lambda file: {"kind": "button", "frames": 3, "labels": {"_up": 1, "_over": 2, "_down": 3},
                        "children": [svg(P + file, "up", span=1), svg(P + file, "over", span=2),
                                     svg(P + file, "down", span=3)]}
    symbols = {}
    symbols["McMgClose"] = btn("mg_close.svg")
    symbols["McMgUp"] = btn("mg_up.svg")
    symbols["McMgDown"] = btn("mg_down.svg")
    symbols["McMgHead"] = {"children": [
        svg(P + "mg_head.svg"),
        {"name": "txt", "text": text("MORE GAMES", 60, "#FFFFFF", 760, 84), "x": 260, "y": 12},
        sym("McMgClose", name="btnClose", x=1200, y=56)]}
    symbols["McMoreGamesAppSkin"] = {"children": [
        svg(P + "mg_backdrop.svg", name="backdrop"),
        sym("McMgHead", name="mcHead"),
        sym("McMgUp", name="btnUp", x=1205, y=230),
        sym("McMgDown", name="btnDown", x=1205, y=860)]}
    symbols["McMgSkeleton"] = {"kind": "graphic", "svg": P + "mg_skeleton.svg"}
    symbols["McMgIco"] = {"children": [sym("McMgSkeleton", name="skeleton")]}
    symbols["McMgSpinner"] = {"frames": 20, "stop": True,
                              "children": [svg(P + "mg_spinner.svg", "dots", span=[1, 20], tween=True,
                                               keys=[{"frame": 20, "rotation": 342}])]}
    symbols["McMgBadge"] = {"children": [
        svg(P + "mg_badge.svg"),
        {"name": "txt", "text": text("NEW", 26, "#2B3A67", 112, 40), "x": 12, "y": 6}]}
    symbols["McMgInstall"] = {"kind": "button", "frames": 3, "labels": {"_up": 1, "_over": 2, "_down": 3},
                              "children": [svg(P + "mg_install.svg", "up", span=1),
                                           svg(P + "mg_install.svg", "over", span=2),
                                           svg(P + "mg_install.svg", "down", span=3),
                                           {"name": "txt", "text": text("INSTALL", 30, "#FFFFFF", 190, 46),
                                            "x": 10, "y": 20}]}
    symbols["McMoreGamesAppBtn"] = {"children": [
        svg(P + "mg_row.svg", "card", name="card", y=6),
        sym("McMgIco", name="ico", x=18, y=12),
        sym("McMgSpinner", name="loadingCircle", x=70, y=64),
        {"name": "txtTitle", "text": text("", 36, "#2B3A67", 470, 60, align="left"), "x": 146, "y": 34},
        sym("McMgBadge", name="featured", x=624, y=40),
        sym("McMgInstall", name="btnInstall", x=774, y=21)]}
    # The version-2 banner.
    symbols["McQbLeft"] = btn("qb_left.svg")
    symbols["McQbRight"] = btn("qb_right.svg")
    # Frame 8, where it stops, is empty: at rest nothing shows.
    symbols["McQbOsv"] = {"frames": 8, "stop": [8],
                          "children": [svg(P + f"qb_osv{k}.svg", "ring", span=k) for k in range(1, 8)]}
    symbols["McQbIcoCont"] = {"children": [sym("McQbOsv", name="osv")]}
    symbols["McQuorvelBanner"] = {"children": [
        svg(P + "qb_card.svg"),
        sym("McQbIcoCont", name="icoCont", x=-70, y=20),
        {"name": "txt", "text": text("", 15, "#2B3A67", 270, 30), "x": -135, "y": 172},
        {"name": "txtMG", "text": text("MORE GAMES", 18, "#2F80ED", 200, 30), "x": -100, "y": 204},
        sym("McQbLeft", name="btnLeft", x=-112, y=90),
        sym("McQbRight", name="btnRight", x=112, y=90)]}
    symbols["McQbSlotSize"] = {"kind": "button", "frames": 1, "labels": {"_up": 1},
                               "children": [svg(P + "qb_slot.svg")]}
    symbols["QuorvelBannerSlot"] = {"class": "QuorvelBannerSlot",
                                    "children": [sym("McQbSlotSize", name="quorvel_btn")]}
    with open(os.path.join(ART, "promo.json"), "w") as fh:
        fh.write(manifest(symbols))


if __name__ == "__main__":
    backdrop()
    head()
    row()
    buttons()
    banner()
    manifest_file()
