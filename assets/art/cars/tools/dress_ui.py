"""The decoration palette's pieces: item tiles (one per type and price tier), the price
board `Broad`, the palette padlock and the panel board behind the palette."""
from stickers import sparkle
from svgkit import *

TILE = 100           # half the tile's side: the palette item is 200 across
TYPE_COLORS = {1: PINK, 2: SKY, 3: PURPLE}
TIERS = ("free", "priced", "dearest")


def tile(kind, tier):
    """The tile behind a palette item; dearer tiers get a gold rim, the dearest sparkles too."""
    c = TYPE_COLORS[kind]
    h = TILE
    out = rrect(-h, -h, 2 * h, 2 * h, 30, c) + rrect(-h + 10, -h + 10, 2 * h - 20, 2 * h - 20, 22, WHITE, stroke=None)
    if tier != "free":
        out += rrect(-h + 9, -h + 9, 2 * h - 18, 2 * h - 18, 22, "none", YELLOW, 8)
        out += rrect(-h + 9, -h + 9, 2 * h - 18, 2 * h - 18, 22, "none", ORANGE, 2.5)
    out += rrect(-h, -h, 2 * h, 2 * h, 30, "none")
    out += highlight(-h + 40, -h + 20, 26, 6, -8, 0.6)
    if tier == "dearest":
        for x, y, s in ((-h + 6, -h + 6, 16), (h - 8, h - 8, 14), (-h + 8, h - 10, 10), (h - 6, -h + 40, 9)):
            out += sparkle(x, y, s, YELLOW)
    return group(f"tile{kind}_{tier}", out)


def broad():
    """The price board: a white pill with a coin; the digits are a text child."""
    from props import coin
    return group("broad", rrect(-76, -22, 152, 44, 22, WHITE, sw=4.5) + highlight(-10, -13, 36, 4, 0, 0.6)
                 + coin(-52, 0, 19))


def palette_lock():
    """A padlock for the palette: 84 wide, (0, 0) = the lock body's centre."""
    shackle = "M-24,-12 L-24,-30 Q-24,-58 0,-58 Q24,-58 24,-30 L24,-12"
    return group("lock", path(shackle, "none", NAVY, 22) + path(shackle, "none", STEEL, 12)
                 + rrect(-40, -18, 80, 66, 16, ORANGE)
                 + path("M-40,28 L40,28 L40,32 Q40,48 24,48 L-24,48 Q-40,48 -40,32 Z", NAVY, stroke=None,
                        extra='opacity="0.25"')
                 + rrect(-40, -18, 80, 66, 16, "none") + highlight(-18, -6, 12, 5, -10, 0.6)
                 + circle(0, 10, 8, NAVY, stroke=None) + rrect(-4, 12, 8, 18, 4, NAVY, stroke=None))


def panel_board(x0, y0, x1, y1):
    """The board the type buttons, the palette and the browse arrows stand on (stage units)."""
    w, h = x1 - x0, y1 - y0
    out = (rrect(x0, y0, w, h, 34, light_purple()) + rrect(x0 + 12, y0 + 12, w - 24, h - 24, 24, WHITE, stroke=None)
           + rrect(x0, y0, w, h, 34, "none") + highlight(x0 + 70, y0 + 22, 40, 6, -4, 0.7)
           + rrect(x0 + 12, y1 - 40, w - 24, 28, 14, CLOUD, stroke=None))
    return group("board", out)


def light_purple():
    return "#C9B0F2"


def ui_svg():
    body = "".join(tile(k, t) for k in (1, 2, 3) for t in TIERS) + broad() + palette_lock()
    return doc((-110, -110, 220, 220), body, "Palette tiles, price board and padlock; (0,0) = centre.")


BOARD = (652, 128, 1000, 508)


def board_svg():
    return doc((0, 0, 1024, 680), panel_board(*BOARD), "The decoration panel's board, in stage units.")
