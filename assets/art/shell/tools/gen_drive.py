"""The drive-through screen: the road (tiles, roadside pieces, obstacles, the finish), the
start light, the run indicator and the two steering controls. Writes drive_road.svg and
drive_ui.svg; drive_symbols() gives their manifest symbols.

Road space: the road clip's x runs from 0 (its left end) to ROAD_LENGTH; its y is the main
clip's (the road is placed at y 0). Cars and obstacles stand on three lane ground lines,
where the car's wheels touch the road when the car stands at y -131, 0 and 131: the car
symbol draws the car CAR_GROUND below its registration point."""
import math
import os
import random
import sys

from kit import *
from mf import svg, sym

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
import gamedata  # noqa: E402  (assets/game.json: the lanes, the obstacles, the cars)

DRIVE = gamedata.STEPS["drive"]

S = "shell/"
ROAD = S + "drive_road.svg"
UI = S + "drive_ui.svg"

TILE = 1024
TILES = 6
ROAD_LENGTH = TILE * TILES
# The curb stands well above the far lane's ground line (404): a car or an obstacle there
# stands on the asphalt, in front of the curb, not on it.
VERGE_TOP = 286
CURB_TOP, CURB_BOTTOM = 322, 338
CAR_GROUND = 535
CAR_SCALE = 0.38
LANES = {"U": CAR_GROUND - DRIVE["lane"], "M": CAR_GROUND, "D": CAR_GROUND + DRIVE["lane"]}
# Obstacles of the far lane stand a little further back than a car's wheels there: a car is
# taller than the gap between lanes, so this evens the way out of the far lane with the way
# out of the near one.
STANDS = {"U": LANES["U"] - 12, "M": LANES["M"], "D": LANES["D"]}
DIVIDERS = (470, 600)
FINISH_X = 540

# The obstacles a1..a15: (road x of their middle, lane, kind). Gates of one lane at a time,
# each far enough after the last that a child who only watches what is right in front of
# the car, and answers half a second late, has time to move over; the middle lane is
# closed twice, so a car left where it starts does not get through.
OBSTACLES = [tuple(o) for o in DRIVE["obstacles"]]


# ----------------------------------------------------------------------------- road tile

def road_tile():
    """One 1024-long piece of road that repeats seamlessly: verge, curb, three lanes."""
    out = ""
    # the grass verge: a gentle wave with a period that divides the tile
    edge = f"M0,{VERGE_TOP}" + "".join(f" Q{i * 128 + 64},{VERGE_TOP - 10} {i * 128 + 128},{VERGE_TOP}" for i in range(8))
    out += path(f"M-2,{CURB_TOP + 4} L-2,{VERGE_TOP} L0,{VERGE_TOP}" + edge[len(f"M0,{VERGE_TOP}"):]
                + f" L1026,{VERGE_TOP} L1026,{CURB_TOP + 4} Z", GREEN, stroke="")
    out += path(edge, "none")
    for i in range(16):
        x = i * 64 + 20
        out += path(f"M{x},{VERGE_TOP + 22} q4,-10 8,0 M{x + 26},{VERGE_TOP + 12} q4,-10 8,0", "none",
                    line_attrs(3, LEAF))
    # the asphalt, a little darker at its far edge
    out += rect(-2, CURB_BOTTOM, TILE + 4, 700 - CURB_BOTTOM, 0, TYRE, stroke="")
    out += rect(-2, CURB_BOTTOM, TILE + 4, 16, 0, NAVY, stroke="", extra='opacity="0.25"')
    # the curb: red and white blocks
    for i in range(16):
        out += rect(i * 64, CURB_TOP, 64, CURB_BOTTOM - CURB_TOP, 0, RED if i % 2 == 0 else WHITE, stroke="")
    out += path(f"M0,{CURB_TOP} L{TILE},{CURB_TOP} M0,{CURB_BOTTOM} L{TILE},{CURB_BOTTOM}", "none")
    # lane dashes
    for y in DIVIDERS:
        for i in range(8):
            out += rect(i * 128 + 28, y - 6, 72, 12, 6, WHITE, stroke="", extra='opacity="0.85"')
    return out


# ----------------------------------------------------------------------------- roadside pieces

def tree(cx, base, r, fill=GREEN):
    out = rect(cx - 9, base - r * 1.2, 18, r * 1.2 + 4, 6, MUD, line_attrs(5, BROWN))
    out += union([lambda c, s: circle(cx, base - r * 1.5, r, c, s),
                  lambda c, s: circle(cx - r * 0.6, base - r * 1.1, r * 0.7, c, s),
                  lambda c, s: circle(cx + r * 0.6, base - r * 1.1, r * 0.7, c, s)], fill)
    out += highlight(cx - r * 0.35, base - r * 1.85, r * 0.3, r * 0.14, -30, 0.5)
    return out


def bush(cx, base, w, fill=GREEN):
    h = w * 0.5
    out = union([lambda c, s: ellipse(cx, base - h * 0.5, w * 0.5, h * 0.55, c, s),
                 lambda c, s: circle(cx - w * 0.2, base - h * 0.7, h * 0.5, c, s),
                 lambda c, s: circle(cx + w * 0.18, base - h * 0.8, h * 0.55, c, s)], fill)
    return out + highlight(cx - w * 0.15, base - h * 1.05, w * 0.12, h * 0.1, -20, 0.5)


def flower(cx, cy, color):
    out = ""
    for i in range(5):
        a = math.radians(i * 72 - 90)
        out += circle(cx + 8 * math.cos(a), cy + 8 * math.sin(a), 7, color, stroke=OL3)
    return out + circle(cx, cy, 6, YELLOW, stroke=OL3)


def house(cx, base, color):
    out = rect(cx - 60, base - 96, 120, 96, 12, light(color, 0.45))
    out += path(poly([(cx - 74, base - 92), (cx, base - 150), (cx + 74, base - 92)]), color, line_attrs(5))
    out += rect(cx - 18, base - 52, 36, 52, 10, light(MUD, 0.2), OL4)
    out += rect(cx - 48, base - 78, 24, 24, 6, SKY, OL4) + rect(cx + 24, base - 78, 24, 24, 6, SKY, OL4)
    return out + highlight(cx - 30, base - 112, 18, 5, -30, 0.5)


def car_wash(cx, base):
    """The car wash the car has just left: a small building with its brush curtain."""
    out = rect(cx - 130, base - 210, 260, 210, 18, CLOUD)
    arch = f"M{cx - 80},{base} L{cx - 80},{base - 100} A80,80 0 0 1 {cx + 80},{base - 100} L{cx + 80},{base} Z"
    out += path(arch, mix(OCEAN, NAVY, 0.35), stroke="")
    for i, x in enumerate(range(cx - 70, cx + 76, 20)):
        out += path(f"M{x},{base - 168} L{x},{base - 30 - (i % 3) * 10}", "none", line_attrs(13, PINK if i % 2 else AQUA))
    out += path(arch, "none")
    out += rect(cx - 144, base - 238, 288, 46, 23, RED)
    out += rect(cx - 124, base - 230, 248, 9, 4.5, WHITE, stroke="", extra='opacity="0.5"')
    return out + bubble(cx - 96, base - 190, 14) + bubble(cx + 100, base - 176, 10)


def road_sign(cx, base):
    """A round sign on a post: a car and a wavy road, read without words."""
    out = rect(cx - 5, base - 110, 10, 112, 5, STEEL, OL4)
    out += circle(cx, base - 140, 38, WHITE, line_attrs(5))
    out += circle(cx, base - 140, 30, "none", line_attrs(6, OCEAN))
    out += car_glyph(cx, base - 144, 40, RED, False)
    return out


def balloons(cx, base):
    out = ""
    for dx, top, c in ((-24, 150, PINK), (0, 176, YELLOW), (24, 146, AQUA)):
        out += path(f"M{cx},{base - 40} Q{cx + dx * 0.5},{base - top * 0.6} {cx + dx},{base - top + 30}", "none", OL3)
        out += ellipse(cx + dx, base - top, 22, 28, c) + highlight(cx + dx - 8, base - top - 10, 6, 9, 25, 0.65)
    return out


def scenery():
    """Roadside pieces along the verge, each its own drawing: (id, svg) pairs."""
    return [
        ("tree", tree(0, 0, 44)), ("tree_small", tree(0, 0, 32, light(GREEN, 0.15))),
        ("bush", bush(0, 0, 110)), ("flowers", flower(-26, -14, PINK) + flower(4, -20, YELLOW) + flower(32, -12, PURPLE)),
        ("house_red", house(0, 0, RED)), ("house_blue", house(0, 0, OCEAN)),
        ("car_wash", car_wash(0, 0)), ("sign", road_sign(0, 0)), ("balloons", balloons(0, 0)),
        ("finish_flag", finish_flag()),
    ]


# The tall pieces drawn smaller, so that every piece stands under the run indicator as the
# road carries it past (at most about 112 high from the verge).
SIDE_SCALE = {"car_wash": 0.47, "house_red": 0.75, "house_blue": 0.75, "sign": 0.63, "balloons": 0.55,
              "finish_flag": 0.5}


def roadside_plan():
    """Where the roadside pieces stand (road x, piece), seeded: the same road every build."""
    rnd = random.Random(8)
    plan = [(5700, "car_wash"), (5420, "sign"), (FINISH_X, "finish_flag"), (FINISH_X + 200, "balloons"),
            (FINISH_X - 130, "balloons")]
    x = 5300
    kinds = ["tree", "bush", "flowers", "tree_small", "house_red", "bush", "tree", "flowers", "house_blue"]
    i = 0
    while x > 300:
        plan.append((round(x), kinds[i % len(kinds)]))
        x -= rnd.uniform(190, 320)
        i += 1
    return sorted(plan)


# ----------------------------------------------------------------------------- obstacles (origin: bottom middle)

def shadow(w):
    return ellipse(0, 0, w, 7, NAVY, stroke="", extra='opacity="0.25"')


def cone():
    out = shadow(42) + rect(-40, -12, 80, 14, 7, ORANGE)
    out += path("M-28,-12 L-8,-70 Q0,-76 8,-70 L28,-12 Z", ORANGE)
    out += path("M-21,-32 L21,-32 L16,-46 L-16,-46 Z", WHITE, stroke="")
    out += path("M-28,-12 L-8,-70 Q0,-76 8,-70 L28,-12 Z", "none")
    return out + highlight(-9, -52, 4, 12, 18, 0.6)


def ball():
    out = shadow(38)
    cid = "ballClip"
    out += f'<clipPath id="{cid}"><circle cx="0" cy="-37" r="34"/></clipPath>\n'
    stripes = ""
    for i, c in enumerate((RED, WHITE, YELLOW, WHITE, OCEAN, WHITE)):
        a0, a1 = math.radians(-90 + i * 60), math.radians(-30 + i * 60)
        stripes += path(f"M0,-37 L{f(60 * math.cos(a0))},{f(-37 + 60 * math.sin(a0))} "
                        f"L{f(60 * math.cos(a1))},{f(-37 + 60 * math.sin(a1))} Z", c, stroke="")
    out += f'<g clip-path="url(#{cid})">\n{stripes}</g>\n'
    out += circle(0, -37, 9, WHITE, OL3) + circle(0, -37, 34, "none")
    return out + highlight(-13, -52, 9, 5, -35, 0.7)


def crate():
    out = shadow(44) + rect(-40, -70, 80, 70, 10, mix(ORANGE, MUD, 0.45), line_attrs(5, BROWN))
    out += path("M-40,-47 L40,-47 M-40,-23 L40,-23", "none", line_attrs(3, BROWN))
    out += path("M-30,-62 L30,-8", "none", line_attrs(8, BROWN))
    out += path(poly(star_points(22, -58, 9, 4.5)), YELLOW, OL3)
    return out + highlight(-24, -60, 9, 3, -10, 0.5)


def barrier():
    out = shadow(46)
    for x in (-34, 34):
        out += rect(x - 5, -56, 10, 56, 4, STEEL, OL4) + rect(x - 14, -8, 28, 10, 5, STEEL, OL4)
    board = "M-44,-72 L44,-72 Q48,-72 48,-68 L48,-44 Q48,-40 44,-40 L-44,-40 Q-48,-40 -48,-44 L-48,-68 Q-48,-72 -44,-72 Z"
    out += f'<clipPath id="boardClip"><path d="{board}"/></clipPath>\n'
    stripes = path(board, WHITE, stroke="")
    for x in range(-60, 60, 28):
        stripes += path(f"M{x},-40 L{x + 14},-40 L{x + 40},-72 L{x + 26},-72 Z", RED, stroke="")
    out += f'<g clip-path="url(#boardClip)">\n{stripes}</g>\n' + path(board, "none")
    return out + highlight(-26, -66, 12, 2.5, 0, 0.6)


KINDS = {"cone": cone, "ball": ball, "crate": crate, "barrier": barrier}


# ----------------------------------------------------------------------------- the finish (origin: the line's middle x, road y)

def checks(x0, y0, cols, rows, size):
    out = rect(x0, y0, cols * size, rows * size, 0, WHITE, stroke="")
    for i in range(cols):
        for j in range(rows):
            if (i + j) % 2 == 0:
                out += rect(x0 + i * size, y0 + j * size, size, size, 0, NAVY, stroke="")
    return out


def finish():
    """The finish line across the road: what the car must reach (endMC)."""
    top, bottom = CURB_BOTTOM, 690
    rows = math.ceil((bottom - top) / 22)
    return checks(-22, top, 2, rows, 22) + path(f"M-22,{top} L-22,{top + rows * 22} M22,{top} L22,{top + rows * 22}", "none")


def finish_flag():
    """The flag post on the verge beside the line (origin: foot of the post), its flag
    flying back over the road the car has come; a roadside piece, so it is no finish."""
    out = rect(-6, -212, 12, 214, 6, STEEL, OL4) + circle(0, -216, 10, YELLOW, OL4)
    flag = "M6,-204 Q40,-216 70,-202 Q100,-188 128,-200 L128,-136 Q100,-124 70,-138 Q40,-152 6,-140 Z"
    out += f'<clipPath id="flagClip"><path d="{flag}"/></clipPath>\n'
    out += f'<g clip-path="url(#flagClip)">\n{checks(4, -222, 6, 5, 22)}</g>\n' + path(flag, "none")
    return out


# ----------------------------------------------------------------------------- start light (origin: foot of its post)

LAMPS = (("red", RED, -268), ("yellow", YELLOW, -194), ("green", GREEN, -120))


def start_light():
    housing = rect(-8, -80, 16, 82, 6, STEEL, OL4)
    housing += rect(-52, -310, 104, 232, 30, TYRE)
    housing += rect(-40, -300, 22, 212, 11, WHITE, stroke="", extra='opacity="0.12"')
    for _, color, y in LAMPS:
        housing += circle(0, y, 31, mix(color, NAVY, 0.55), OL4)
        housing += highlight(-10, y - 12, 9, 5, -35, 0.35)
    lit = {}
    for name, color, y in LAMPS:
        face = (circle(-10, y - 4, 4.5, NAVY, stroke="") + circle(10, y - 4, 4.5, NAVY, stroke="")
                + path(f"M-11,{y + 8} Q0,{y + 18} 11,{y + 8}", "none", OL3))
        lit[name] = (circle(0, y, 44, light(color, 0.5), stroke="", extra='opacity="0.6"')
                     + circle(0, y, 31, color, OL4) + highlight(-11, y - 13, 9, 5, -35, 0.8) + face)
    return housing, lit


# ----------------------------------------------------------------------------- run indicator (origin: middle)

TRACK = 420


def progress_track():
    h = 40
    out = rect(-TRACK / 2 - 20, -h / 2, TRACK + 40, h, h / 2, WHITE)
    out += rect(-TRACK / 2 - 12, 2, TRACK + 24, 12, 6, NAVY, stroke="", extra='opacity="0.12"')
    out += path(f"M{-TRACK / 2 + 20},0 L{TRACK / 2 - 10},0", "none", line_attrs(4, STEEL) + ' stroke-dasharray="14 16"')
    # the finish flag at the left end, the car wash's bubble at the right (where the car starts)
    out += rect(-TRACK / 2 - 4, -52, 7, 60, 3.5, STEEL, OL3)
    flag = f"M{-TRACK / 2 - 1},-50 L{-TRACK / 2 - 45},-42 L{-TRACK / 2 - 45},-16 L{-TRACK / 2 - 1},-24 Z"
    out += f'<clipPath id="miniFlag"><path d="{flag}"/></clipPath>\n'
    out += f'<g clip-path="url(#miniFlag)">\n{checks(-TRACK / 2 - 46, -52, 4, 3, 12)}</g>\n' + path(flag, "none", OL3)
    out += bubble(TRACK / 2 + 4, -2, 15, 0.7, 3.5)
    return out


def progress_fill():
    # Grows from the right end (where the car starts) to the left: registration at its right end.
    return (rect(-TRACK, -9, TRACK, 18, 9, GREEN, stroke="") + rect(-TRACK + 8, -6, TRACK - 16, 5, 2.5, WHITE, stroke="",
                                                                     extra='opacity="0.5"'))


def progress_car():
    # car_glyph faces right; the manifest mirrors it to drive left like the car.
    return car_glyph(0, -6, 64, YELLOW)


# ----------------------------------------------------------------------------- steering controls (origin: centre)

def control(direction):
    r = 68
    out = disc(r, OCEAN, mix(OCEAN, NAVY, 0.3))
    s = -1 if direction == "up" else 1
    pts = [(0, s * 40), (-36, s * 2), (-15, s * 2), (-15, -s * 36), (15, -s * 36), (15, s * 2), (36, s * 2)]
    return out + path(poly(pts), WHITE)


def write_svgs():
    road = g("tile", road_tile())
    road += "".join(g(pid, body) for pid, body in scenery())
    road += "".join(g(k, fn()) for k, fn in KINDS.items())
    road += g("finish", finish())
    write("drive_road.svg", doc(-150, -700, 1320, 1400, road,
                                "Drive road pieces, each at its own origin: the road tile (x 0..1024, road y), "
                                "roadside pieces and obstacles (bottom middle), the finish (line middle, road y)."))
    housing, lit = start_light()
    ui = g("light", housing) + "".join(g(f"lamp_{k}", v) for k, v in lit.items())
    ui += g("track", progress_track()) + g("fill", progress_fill()) + g("mini_car", progress_car())
    ui += g("up", control("up")) + g("down", control("down"))
    write("drive_ui.svg", doc(-300, -340, 600, 400, ui,
                              "Drive screen controls: start light (foot of its post), run indicator (middle), "
                              "up and down controls (centre)."))


# ----------------------------------------------------------------------------- symbols

INTRO = 60
LIT = {"red": [8, 23], "yellow": [24, 39], "green": [40, INTRO]}


def intro_symbol():
    """Red, yellow, green: the light pops up on the verge, each lamp lights with a bounce,
    and the run begins on the last frame, green still lit."""
    kids = [svg(UI, "light", scaleX=0.01, scaleY=0.01, tween="backOut", keys=[{"frame": 7, "scaleX": 1, "scaleY": 1}])]
    for name, _, y in LAMPS:
        a, b = LIT[name]
        bounce = [{"frame": a + 4, "scaleX": 1.12, "scaleY": 1.12, "tween": "sineInOut"},
                  {"frame": a + 8, "scaleX": 1, "scaleY": 1}]
        if name == "green":
            bounce += [{"frame": a + 12, "tween": "sineInOut"}, {"frame": a + 16, "scaleX": 1.12, "scaleY": 1.12,
                                                                 "tween": "sineInOut"}, {"frame": a + 20, "scaleX": 1, "scaleY": 1}]
        kids.append(svg(UI, f"lamp_{name}", span=[a, b], origin=[0, y], y=y, scaleX=0.5, scaleY=0.5, tween="backOut",
                        keys=bounce))
    return {"frames": INTRO, "stop": [INTRO], "sounds": {"8": "pop", "24": "pop", "40": "hyfx"}, "children": kids}


def progress_symbol(first, last, frames=100):
    """One frame per per cent covered; the car runs from the right end at frame `first` to
    the flag at frame `last` (the shares the road gives at the start and at the finish)."""
    def share(fr):
        return min(max((fr - first) / (last - first), 0), 1)
    right, left = TRACK / 2 - 6, -TRACK / 2 + 14
    car_keys = [{"frame": fr, "x": round(right - share(fr) * (right - left), 1)} for fr in range(2, frames + 1)]
    fill_keys = [{"frame": fr, "scaleX": round(max(share(fr), 0.01), 3)} for fr in range(2, frames + 1)]
    return {"frames": frames, "stop": True, "children": [
        svg(UI, "track", name="track"),
        svg(UI, "fill", name="fill", x=right, scaleX=0.01, keys=fill_keys),
        svg(UI, "mini_car", name="car", x=right, scaleX=-1, keys=car_keys)]}


def drive_symbols(progress_first, progress_last):
    s = {}
    s["DriveRoadTile"] = {"kind": "graphic", "svg": ROAD, "id": "tile"}
    for pid, _ in scenery():
        s["DriveSide_" + pid] = {"kind": "graphic", "svg": ROAD, "id": pid}
    for k in KINDS:
        s["DriveObstacle_" + k] = {"children": [svg(ROAD, k)]}
    s["DriveFinish"] = {"children": [svg(ROAD, "finish")]}
    kids = [sym("DriveRoadTile", x=i * TILE) for i in range(TILES)]
    for x, pid in roadside_plan():
        k = SIDE_SCALE.get(pid, 1)
        kids.append(sym("DriveSide_" + pid, x=x, y=VERGE_TOP + 24, **({"scaleX": k, "scaleY": k} if k != 1 else {})))
    kids.append(sym("DriveFinish", name="endMC", x=FINISH_X))
    for n, (x, lane, kind) in enumerate(OBSTACLES, 1):
        kids.append(sym("DriveObstacle_" + kind, name=f"a{n}", x=x, y=STANDS[lane]))
    s["DriveRoad"] = {"children": kids}
    s["DriveIntro"] = intro_symbol()
    s["DriveProgress"] = progress_symbol(progress_first, progress_last)
    s["DriveUp"] = {"children": [svg(UI, "up")]}
    s["DriveDown"] = {"children": [svg(UI, "down")]}
    return s


def car_drive_symbol():
    """The car on the road: one frame per car, drawn CAR_GROUND below its registration
    point (so that y -131..131 keeps it on the road) at CAR_SCALE."""
    kids = []
    for n in gamedata.CARS:
        for part in ("shadow", "paint", "details"):
            kids.append(svg(f"cars/side{n}.svg", part, name=part, span=n, y=CAR_GROUND,
                            scaleX=CAR_SCALE, scaleY=CAR_SCALE))
    return {"frames": len(gamedata.CARS), "stop": True, "children": kids}


if __name__ == "__main__":
    write_svgs()
