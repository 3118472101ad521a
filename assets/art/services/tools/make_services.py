"""Rebuilds the art of the services' screens: every SVG under assets/art/services/ and
assets/art/services.json (the ad loading overlay and the exit dialog's two faces).

    python3 assets/art/services/tools/make_services.py

It draws with the shell's kit (assets/art/shell/tools), so the look stays the house's.
"""
import math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "shell", "tools")))
import kit  # noqa: E402
from kit import *  # noqa: E402,F401
from mf import manifest, svg, sym  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, ".."))
ART = os.path.normpath(os.path.join(OUT, ".."))
S = "services/"
W, H = 1024, 680        # the stage
DW, DH = 800, 480       # the exit dialog's design size
BROWN_DOOR = "#B8743A"


def write(name, text):
    kit.OUT = OUT
    kit.write(name, text)


# ---------------------------------------------------------------- loading overlay
def overlay():
    dim = rect(0, 0, W, H, 0, NAVY, stroke="", extra='opacity="0.82"')
    card = rect(262, 170, 500, 340, 60, WHITE)
    card += rect(262, 170, 500, 340, 60, SKY, stroke="", extra='opacity="0.18"')
    card += car_glyph(512, 300, 190, RED)
    card += path("M330,372 Q512,392 694,372", "none", line_attrs(6, mix(SKY, NAVY, 0.2)), 'opacity="0.5"')
    dots = ""
    for i, c in enumerate((YELLOW, GREEN, PINK)):
        dots += g(f"dot{i + 1}", circle(0, 0, 16, c))
    trough = rect(0, -22, 400, 44, 22, CLOUD, stroke="")
    trough += rect(0, -22, 400, 44, 22, "none")
    bar = rect(0, -14, 388, 28, 14, GREEN, stroke="")
    bar += rect(10, -10, 300, 7, 3.5, WHITE, stroke="", extra='opacity="0.6"')
    body = g("dim", dim) + g("card", card) + dots + g("trough", trough) + g("bar", bar)
    write("loading_overlay.svg", doc(-20, -30, W + 40, H + 60, body,
                                     "Ad loading overlay: dim cover and card (stage units), three dots, "
                                     "the bar's trough and fill (registration at the left edge)."))


# ---------------------------------------------------------------- exit dialog
def board(tint):
    out = rect(6, 6, DW - 12, DH - 12, 56, WHITE)
    out += rect(6, 6, DW - 12, DH - 12, 56, tint, stroke="", extra='opacity="0.22"')
    out += rect(6, 6, DW - 12, DH - 12, 56, "none", stroke=line_attrs(8))
    return out


def tick(r):
    return stroked_line([(-0.42 * r, 0.02 * r), (-0.12 * r, 0.32 * r), (0.44 * r, -0.3 * r)], 0.22 * r)


def cross(r):
    a = 0.32 * r
    return (stroked_line([(-a, -a), (a, a)], 0.22 * r) + stroked_line([(a, -a), (-a, a)], 0.22 * r))


def round_button(r, fill, shade, icon):
    up = disc(r, fill, shade) + icon(r)
    over = disc(r * 1.06, light(fill, 0.22), light(shade, 0.2)) + icon(r * 1.06)
    down = disc(r * 0.95, shade, None, 0.25) + icon(r * 0.95)
    return up, over, down


def door_scene():
    """An open door in a wall, and the little car driving out towards it."""
    out = rect(120, 34, 560, 236, 40, light(SKY, 0.45), stroke="")
    out += path("M120,232 L680,232 L680,234 Q680,270 644,270 L156,270 Q120,270 120,234 Z", light(GREEN, 0.2), stroke="")
    out += rect(120, 34, 560, 236, 40, "none")
    # the wall, the dark doorway and the door swung open on its left hinge
    out += rect(430, 60, 190, 176, 18, mix(CLOUD, STEEL, 0.35))
    out += path("M466,236 L466,140 Q466,88 525,88 Q584,88 584,140 L584,236 Z", NAVY, stroke="", extra='opacity="0.85"')
    out += path("M466,236 L466,140 Q466,104 440,96 L440,244 Z", BROWN_DOOR)
    out += circle(448, 176, 6, YELLOW, stroke=line_attrs(3))
    out += path("M466,236 L466,140 Q466,88 525,88 Q584,88 584,140 L584,236", "none")
    # light from the door on the ground, and the road to it
    out += path("M470,236 L580,236 L640,262 L420,262 Z", YELLOW, stroke="", extra='opacity="0.45"')
    out += car_glyph(300, 214, 190, RED)
    # motion puffs behind the car
    for x, y, r in ((176, 222, 14), (150, 206, 9), (196, 196, 8)):
        out += circle(x, y, r, WHITE, stroke=line_attrs(3))
    out += stroked_line([(400, 168), (440, 168)], 10, YELLOW) + path(poly([(436, 152), (462, 168), (436, 184)]),
                                                                     YELLOW)
    return out


def dialog():
    write("dialog_board.svg", doc(0, 0, DW, DH, g("resume", board(GREEN)) + g("leave", board(ORANGE)),
                                  "The exit dialog's two boards, 800 x 480 design units, registration top-left."))
    scene = resume_scene_parts()
    write("dialog_scenes.svg", doc(0, 0, DW, DH, g("resume", scene) + g("leave", door_scene()),
                                   "The pictures of the two faces: the waking scene with its play button, and the "
                                   "car leaving through a door."))
    r = 70
    for name, fill, shade, icon in (("yes", GREEN, LEAF, tick), ("no", RED, RED_SH, cross)):
        up, over, down = round_button(r, fill, shade, icon)
        s = r * 1.06 + 6
        write(f"dialog_{name}.svg", doc(-s, -s, 2 * s, 2 * s, g("up", up) + g("over", over) + g("down", down),
                                        "Three looks of the dialog's round button; registration at the centre."))


def resume_scene_parts():
    out = rect(120, 34, 560, 236, 40, light(SKY, 0.45), stroke="")
    out += path("M120,232 L680,232 L680,234 Q680,270 644,270 L156,270 Q120,270 120,234 Z", light(GREEN, 0.2), stroke="")
    out += rect(120, 34, 560, 236, 40, "none")
    out += circle(218, 104, 38, YELLOW)
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        out += stroked_line([(218 + 52 * math.cos(a), 104 + 52 * math.sin(a)),
                             (218 + 66 * math.cos(a), 104 + 66 * math.sin(a))], 6, YELLOW, ow=3)
    out += car_glyph(592, 216, 150, OCEAN)
    for x, y, r in ((650, 92, 18), (612, 66, 11), (690, 128, 12)):
        out += bubble(x, y, r, 0.5, 3)
    # the big play button in the middle
    pr = 96
    play = disc(pr, GREEN, LEAF) + path(poly([(-0.24 * pr, -0.4 * pr), (0.44 * pr, 0), (-0.24 * pr, 0.4 * pr)]), WHITE)
    out += f'<g transform="translate(400,152)">\n{indent(play)}</g>\n'
    return out


def symbols():
    sy = {}
    sy["LoadingDots"] = {"frames": 24, "children": [
        svg(S + "loading_overlay.svg", f"dot{i + 1}", x=452 + 60 * i, y=430, scaleX=0.6, scaleY=0.6,
            tween="sineInOut", keys=[{"frame": 1 + (i * 4) % 24 + 6, "scaleX": 1.25, "scaleY": 1.25,
                                      "tween": "sineInOut"},
                                     {"frame": 24, "scaleX": 0.6, "scaleY": 0.6}])
        for i in range(3)]}
    sy["AdLoadBar"] = {"children": [svg(S + "loading_overlay.svg", "trough"),
                                    svg(S + "loading_overlay.svg", "bar", name="bar", x=6)]}
    sy["Loading"] = {"children": [svg(S + "loading_overlay.svg", "dim"),
                                  svg(S + "loading_overlay.svg", "card"),
                                  sym("LoadingDots", name="dots"),
                                  sym("AdLoadBar", name="progress_bar", x=312, y=570)]}
    sy["LeaveYesButton"] = {"kind": "button", "frames": 3, "labels": {"_up": 1, "_over": 2, "_down": 3},
                            "children": [svg(S + "dialog_yes.svg", "up", span=1), svg(S + "dialog_yes.svg", "over", span=2),
                                         svg(S + "dialog_yes.svg", "down", span=3)]}
    sy["LeaveNoButton"] = {"kind": "button", "class": "LeaveNoButton", "frames": 3,
                           "labels": {"_up": 1, "_over": 2, "_down": 3},
                           "children": [svg(S + "dialog_no.svg", "up", span=1), svg(S + "dialog_no.svg", "over", span=2),
                                        svg(S + "dialog_no.svg", "down", span=3)]}
    sy["LeaveResumeFace"] = {"children": [svg(S + "dialog_board.svg", "resume"),
                                          svg(S + "dialog_scenes.svg", "resume")]}
    sy["LeaveLeaveFace"] = {"children": [svg(S + "dialog_board.svg", "leave"),
                                         svg(S + "dialog_scenes.svg", "leave"),
                                         sym("LeaveNoButton", name="leaveui_no", x=110, y=370),
                                         sym("LeaveYesButton", name="leaveui_yes", x=690, y=370)]}
    sy["LeaveUi"] = {"class": "LeaveUi", "children": [sym("LeaveResumeFace", name="resume_ui", visible=False),
                                                      sym("LeaveLeaveFace", name="leave_ui", visible=False)]}
    return sy


if __name__ == "__main__":
    overlay()
    dialog()
    with open(os.path.join(ART, "services.json"), "w") as fh:
        fh.write(manifest(symbols()))
