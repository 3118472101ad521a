#!/usr/bin/env python3
"""Writes the washing props (assets/art/wash/*.svg and assets/art/wash.json): the sponge,
the shower with its spray, the towel, the foam bubble, the wet stain, the drip and the
hidden foam box. Run from anywhere:  python3 assets/art/wash/tools/make_wash.py"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(OUT, "..", "cars", "tools"))

from svgkit import *  # noqa: E402,F403

W = "wash/"


def write(name, text):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text)


# ---------------------------------------------------------------- sponge (grip at the centre)

def sponge():
    body = "M-70,-30 Q-72,-50 -50,-50 L50,-50 Q72,-50 70,-30 L68,32 Q68,50 48,50 L-48,50 Q-68,50 -68,32 Z"
    out = ground_shadow(0, 58, 64, 8)
    out += path(body, PINK)
    out += path("M-68,26 L68,26 L68,32 Q68,50 48,50 L-48,50 Q-68,50 -68,32 Z", RED_SHADE, stroke=None,
                extra='opacity="0.35"')
    out += path(body, "none")
    for x, y, r in ((-44, -30, 7), (40, -34, 6), (50, 14, 8), (-52, 16, 6), (-20, 34, 5), (26, 36, 6)):
        out += circle(x, y, r, RED_SHADE, stroke=None, extra='opacity="0.45"')
    out += highlight(-36, -38, 18, 6, -8, 0.6)
    out += eye(-18, -6, 11, 13, look=(0, 0.3)) + eye(18, -6, 11, 13, look=(0, 0.3))
    out += smile(-16, 14, 16, 14, 9)
    out += cheek(-38, 10, 7) + cheek(38, 10, 7)
    # suds on the top edge
    for x, y, r in ((-50, -54, 14), (-26, -60, 18), (4, -58, 15), (30, -62, 17), (54, -52, 12)):
        out += circle(x, y, r, WHITE, sw=4)
        out += highlight(x - r * 0.35, y - r * 0.4, r * 0.3, r * 0.16, -35, 0.9)
    return group("sponge", out)


# ---------------------------------------------------------------- shower (nozzle at the origin)

def shower_head():
    out = '<g transform="scale(1.35)">\n' + path("M34,-30 C70,-70 96,-96 132,-118", "none", NAVY, 26)
    out += path("M34,-30 C70,-70 96,-96 132,-118", "none", OCEAN, 16)
    out += rrect(112, -150, 44, 64, 16, OCEAN, extra='transform="rotate(-32 134 -118)"')
    out += ellipse(0, -8, 58, 30, STEEL)
    out += ellipse(0, -14, 54, 22, CLOUD)
    out += highlight(-22, -22, 16, 5, -6, 0.7)
    for x in (-30, -15, 0, 15, 30):
        out += circle(x, 6 - abs(x) * 0.12, 4, NAVY, stroke=None)
    out += eye(-16, -16, 8, 9, look=(0, 0.3)) + eye(16, -16, 8, 9, look=(0, 0.3))
    return group("shower", out + "</g>\n")


def spray(k):
    """The water: a pale cone (so the whole spray is hit, not just its streams), streams and drops."""
    cone = "M-40,10 L40,10 L96,200 Q0,226 -96,200 Z"
    out = path(cone, AQUA, stroke=None, extra='fill-opacity="0.35"')
    for i, x in enumerate((-30, -15, 0, 15, 30)):
        tip = x * 3.0
        out += line(f"M{x:g},14 Q{x * 1.6:g},110 {tip:g},196", 7, WHITE, 'stroke-opacity="0.85"')
        out += line(f"M{x:g},14 Q{x * 1.6:g},110 {tip:g},196", 3, AQUA)
    for j in range(9):
        t = ((j * 0.37 + k / 3) % 1)
        x = (-80 + (j * 53) % 160) * (0.4 + 0.6 * t)
        y = 30 + 170 * t
        out += ellipse(x, y, 6, 9, AQUA, sw=3)
        out += circle(x - 2, y - 3, 2.2, WHITE, stroke=None)
    return group(f"spray{k + 1}", out)


# ---------------------------------------------------------------- towel (centre of the rub)

def towel(k):
    lift = (0, 6, 12, 6)[k]
    body = (f"M-84,-50 Q-84,-64 -70,-64 L70,-64 Q84,-64 84,-50 L84,{44 + lift:g} Q84,{58 + lift:g} 70,{58 + lift:g} "
            f"L-70,58 Q-84,58 -84,44 Z")
    out = path(body, WHITE)
    out += path(f"M-84,22 L84,{22 + lift * 0.7:g} L84,{36 + lift * 0.8:g} L-84,36 Z", SKY, stroke=None)
    out += path(f"M-84,-40 L84,-40 L84,-30 L-84,-30 Z", AQUA, stroke=None)
    out += path(body, "none")
    for x in range(-72, 80, 16):
        out += line(f"M{x:g},{58 + (lift if x > 0 else 0) * (x / 84):.1f} L{x:g},{68 + (lift if x > 0 else 0) * (x / 84):.1f}", 4, NAVY)
    out += highlight(-50, -50, 22, 6, -4, 0.8)
    return group(f"towel{k + 1}", out)


def towel_pad():
    return group("pad", circle(0, 0, 34, SKY, SKY, 3, 'fill-opacity="0.35" stroke-dasharray="6 7"')
                 + highlight(-12, -14, 10, 5, -30, 0.8))


# ---------------------------------------------------------------- foam bubbles (centre)

def foam(cx, cy, r):
    return (circle(cx, cy, r, WHITE, sw=3.5, extra='fill-opacity="0.93"')
            + highlight(cx - r * 0.35, cy - r * 0.38, r * 0.32, r * 0.17, -35, 0.95)
            + circle(cx + r * 0.45, cy + r * 0.25, max(r * 0.1, 2.5), SKY, stroke=None, extra='opacity="0.7"'))


def bubble_looks():
    looks = [
        [(0, 0, 30)],
        [(-14, 8, 20), (14, 6, 18), (0, -14, 20)],
        [(-22, 6, 16), (22, 8, 15), (-8, -8, 20), (12, -12, 16), (0, 12, 18)],
        [(-10, 4, 22), (16, -8, 13)],
    ]
    out = ""
    for k, look in enumerate(looks, 1):
        out += group(f"bubble{k}", "".join(foam(*b) for b in look))
    return out


# ---------------------------------------------------------------- wet stain, drip, foam box

def stain():
    d = ("M-30,-20 Q-20,-36 0,-30 Q18,-40 30,-24 Q44,-8 34,10 Q40,28 18,30 Q4,40 -12,30 "
         "Q-34,32 -36,12 Q-46,-4 -30,-20 Z")
    out = path(d, AQUA, sw=4, extra='fill-opacity="0.6"')
    out += path("M-20,-14 Q-8,-24 6,-18", "none", WHITE, 5, 'stroke-opacity="0.85"')
    out += circle(20, -10, 4, WHITE, stroke=None, extra='opacity="0.85"')
    return group("stain", out)


def stain_run(k):
    """A drop running down inside the stain: frames 1..12."""
    t = k / 11
    y = -14 + 34 * t
    out = ellipse(-6 + 4 * t, y, 6, 8 + 2 * t, SKY, sw=3)
    out += circle(-8 + 4 * t, y - 3, 2.2, WHITE, stroke=None)
    return group(f"run{k + 1}", out)


def drip_drop(k, frames):
    t = k / (frames - 1)
    y = 48 * t * t
    stretch = 1 + 0.5 * math.sin(math.pi * t)
    out = ""
    if t > 0.05:
        out += line(f"M0,0 L0,{y:.1f}", 6, AQUA, 'stroke-opacity="0.7"')
    out += path(f"M0,{y - 14 * stretch:.1f} Q10,{y + 2:.1f} 0,{y + 10:.1f} Q-10,{y + 2:.1f} 0,{y - 14 * stretch:.1f} Z",
                AQUA, sw=3.5)
    out += circle(-3, y + 1, 2.5, WHITE, stroke=None)
    return group(f"drip{k + 1}", out)


def foambox():
    return group("foambox", rrect(0, 0, 40, 40, 8, AQUA, AQUA, 2, 'fill-opacity="0.2" stroke-dasharray="5 5"'))


DRIP_FRAMES = 16


def svgs():
    write("sponge.svg", doc((-90, -84, 180, 152), sponge(), "Sponge; (0,0) = its grip, the middle."))
    write("shower.svg", doc((-110, -170, 290, 410), shower_head() + "".join(spray(k) for k in range(3)),
                            "Shower head and its spray looks; (0,0) = the nozzle."))
    write("towel.svg", doc((-92, -72, 184, 152), "".join(towel(k) for k in range(4)) + towel_pad(),
                           "Towel looks and its rubbing pad; (0,0) = the middle of the towel."))
    write("bubble.svg", doc((-44, -40, 88, 80), bubble_looks(), "Foam bubble looks; (0,0) = the middle."))
    write("marks.svg", doc((-50, -50, 100, 140), stain() + "".join(stain_run(k) for k in range(12))
                           + "".join(drip_drop(k, DRIP_FRAMES) for k in range(DRIP_FRAMES)) + foambox(),
                           "Wet stain, its running drop, the drip, the foam box."))


def sv(file, id_, **kw):
    c = {}
    if "name" in kw:
        c["name"] = kw.pop("name")
    c.update({"svg": W + file, "id": id_})
    c.update(kw)
    return c


def manifest():
    s = {}
    s["Sponge"] = {"class": "Sponge", "children": [sv("sponge.svg", "sponge")]}
    s["ShowerSpray"] = {"frames": 6, "children": [sv("shower.svg", f"spray{(f - 1) // 2 + 1}", span=[f, f + 1])
                                                  for f in (1, 3, 5)]}
    s["Shower"] = {"class": "Shower", "children": [
        {"name": "b", "symbol": "ShowerSpray"}, sv("shower.svg", "shower")]}
    s["TowelPad"] = {"children": [sv("towel.svg", "pad")]}
    s["Towel"] = {"class": "Towel", "frames": 4, "children": [sv("towel.svg", f"towel{f}", span=f) for f in range(1, 5)]
                  + [{"name": "innerCircle", "symbol": "TowelPad"}]}
    s["BubbleLooks"] = {"frames": 4, "stop": True, "children": [sv("bubble.svg", f"bubble{f}", span=f)
                                                                for f in range(1, 5)]}
    s["Bubble"] = {"class": "Bubble", "children": [{"name": "content", "symbol": "BubbleLooks"}]}
    s["WaterstainRun"] = {"frames": 12, "children": [sv("marks.svg", f"run{f}", span=f) for f in range(1, 13)]}
    s["WaterstainBody"] = {"children": [sv("marks.svg", "stain"), {"name": "a", "symbol": "WaterstainRun"}]}
    s["Waterstain"] = {"class": "Waterstain", "children": [{"name": "a", "symbol": "WaterstainBody"}]}
    s["Drip"] = {"class": "Drip", "frames": DRIP_FRAMES, "stop": [DRIP_FRAMES],
                 "children": [sv("marks.svg", f"drip{f}", span=f) for f in range(1, DRIP_FRAMES + 1)]}
    s["FoamBox"] = {"class": "HiddenClip", "markers": ["IBox"], "children": [sv("marks.svg", "foambox")]}
    s["BubbleLayer"] = {"children": []}
    return {"symbols": s}


def dump(obj):
    lines = ["{", '  "symbols": {']
    items = list(obj["symbols"].items())
    for i, (name, sym) in enumerate(items):
        lines.append(f"    {json.dumps(name)}: {json.dumps(sym)}{',' if i < len(items) - 1 else ''}")
    lines += ["  }", "}", ""]
    return "\n".join(lines)


if __name__ == "__main__":
    svgs()
    with open(os.path.join(OUT, "..", "wash.json"), "w") as f:
        f.write(dump(manifest()))
