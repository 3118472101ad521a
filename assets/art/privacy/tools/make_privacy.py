#!/usr/bin/env python3
"""Writes the privacy art (assets/art/privacy/*.svg and assets/art/privacy.json): the policy
viewer "McPolicy", the consent bar "McPrivacyBottomBar" and the privacy link
"PrivacyLinkClip". Run from anywhere:  python3 assets/art/privacy/tools/make_privacy.py

The viewer's units: (0, 0) is its middle, and it is drawn for a stage 768 units high (the
code scales it to the stage). The policy text starts at y -340 and scrolls inside the
window the mask shows; the thumb runs from y -260 to 295. The bar's (0, 0) is the middle
of its top edge; it is laid out for a height in code, 50 on the title."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(OUT, "..", "cars", "tools"))
sys.path.insert(0, os.path.join(OUT, "..", "shell", "tools"))

from mf import manifest  # noqa: E402
from svgkit import *  # noqa: E402,F403

P = "privacy/"


def write(name, text):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text)


# ---------------------------------------------------------------- the viewer
# The panel stands 60 left of the middle: its close button, on the panel's top right
# corner, keeps clear of the music button in the stage's top right corner.
DX = -60
TEXT_X, TEXT_Y, TEXT_W = -450 + DX, -340, 750
WINDOW = (-458 + DX, -348, 766, 660)  # what the mask shows of the text
TRACK_X = 335 + DX
CLOSE_AT = (360, -322)


def viewer():
    out = group("backdrop", rrect(-1600, -900, 3200, 1800, 0, NAVY, stroke=None, extra='opacity="0.55"'))
    frame = (rrect(-480 + DX, -372, 860, 744, 36, SKY) +
             rrect(-480 + DX, -372, 860, 744, 36, NAVY, stroke=None, extra='opacity="0.18"') +
             rrect(-474 + DX, -368, 848, 734, 32, SKY, stroke=None) +
             highlight(-400 + DX, -340, 60, 14, -6, 0.55) +
             rrect(-480 + DX, -372, 860, 744, 36, "none"))
    paper = rrect(WINDOW[0] - 8, WINDOW[1] - 8, WINDOW[2] + 16, WINDOW[3] + 16, 22, WHITE, sw=4)
    track = rrect(TRACK_X - 11, -300, 22, 630, 11, CLOUD, sw=3)
    out += group("panel", frame, paper, track)
    out += group("window", rrect(*WINDOW, 0, WHITE, stroke=None))
    thumb = (rrect(-13, -32, 26, 64, 13, OCEAN, sw=4) + highlight(-4, -18, 4, 9, 0, 0.6))
    out += group("thumb", thumb)
    return doc((-1600, -900, 3200, 1800), out, "The policy viewer: backdrop, panel with its paper and track, "
               "the text window (the mask) and the thumb; (0, 0) is the middle.")


def close_button():
    def look(gid, r, fill, shade_opacity):
        x = 0.42 * r
        cross = (line(f"M{-x:g},{-x:g} L{x:g},{x:g} M{x:g},{-x:g} L{-x:g},{x:g}", sw=r * 0.34, color=NAVY) +
                 line(f"M{-x:g},{-x:g} L{x:g},{x:g} M{x:g},{-x:g} L{-x:g},{x:g}", sw=r * 0.2, color=WHITE))
        return group(gid, circle(0, 0, r, fill, stroke=None),
                     circle(r * 0.06, r * 0.08, r * 0.9, RED_SHADE, stroke=None, extra=f'opacity="{shade_opacity:g}"'),
                     circle(-r * 0.04, -r * 0.05, r * 0.86, fill, stroke=None),
                     highlight(-r * 0.38, -r * 0.45, r * 0.34, r * 0.16, -35, 0.6),
                     circle(0, 0, r, "none"), cross)
    out = look("up", 50, RED, 0.5) + look("over", 53, "#F2668A", 0.45) + look("down", 47.5, RED_SHADE, 0.3)
    return doc((-58, -58, 116, 116), out, "The viewer's close button: up, over and down; (0, 0) is its middle.")


# ---------------------------------------------------------------- the consent bar
BAR_TEXT_X, BAR_TEXT_W = -490, 800
OK_X = 420


def bar():
    bg = (rrect(-1500, 0, 3000, 100, 0, NAVY, stroke=None, extra='opacity="0.94"') +
          rrect(-1500, 0, 3000, 6, 0, YELLOW, stroke=None))
    out = group("bg", bg)
    out += group("link", rrect(0, 0, 100, 100, 0, WHITE, stroke=None))
    return doc((-1500, 0, 3000, 100), out, "The consent bar's background (scaled to the bar's height) and the "
               "area over the link words (made transparent by the code); (0, 0) is the middle of the top edge.")


def ok_button():
    def look(gid, w, h, fill):
        return group(gid, rrect(-w / 2, -h / 2, w, h, h / 2, fill, sw=4),
                     highlight(-w * 0.28, -h * 0.22, w * 0.16, h * 0.12, -6, 0.55))
    out = look("up", 124, 44, GREEN) + look("over", 132, 47, "#8BDA70") + look("down", 118, 42, LEAF)
    return doc((-70, -28, 140, 56), out, "The consent bar's agree button: up, over and down; (0, 0) is its middle.")


# ---------------------------------------------------------------- the privacy link (for parents, on the title)
def link_badge():
    shield = "M0,-26 Q14,-18 24,-18 Q24,10 0,26 Q-24,10 -24,-18 Q-14,-18 0,-26 Z"
    out = rrect(-48, 36, 96, 30, 15, WHITE, sw=3)  # under the label, so it reads on any background
    out += circle(0, 0, 42, WHITE)
    out += highlight(-16, -20, 13, 6, -35, 0.6)
    out += path(shield, OCEAN, sw=4)
    out += line("M-10,0 L-2,8 L12,-8", sw=6, color=WHITE)
    return doc((-52, -48, 104, 118), group("badge", out),
               "The privacy link: a shield with a tick over a label; (0, 0) is the shield's middle.")


write("policy.svg", viewer())
write("policy_close.svg", close_button())
write("bar.svg", bar())
write("bar_ok.svg", ok_button())
write("link.svg", link_badge())


# ---------------------------------------------------------------- the manifest
def looks(file):
    return [{"svg": P + file, "id": k, "span": i + 1} for i, k in enumerate(("up", "over", "down"))]


BUTTON = {"kind": "button", "frames": 3, "labels": {"_up": 1, "_over": 2, "_down": 3}}
symbols = {
    "McPolicy": {"class": "PrivacyPolicy", "children": [
        {"name": "backdrop", "svg": P + "policy.svg", "id": "backdrop"},
        {"name": "panel", "svg": P + "policy.svg", "id": "panel"},
        {"name": "textMask", "svg": P + "policy.svg", "id": "window"},
        {"name": "txt", "x": TEXT_X, "y": TEXT_Y,
         "text": {"size": 20, "color": NAVY, "multiline": True, "width": TEXT_W, "height": WINDOW[3] - 8}},
        {"name": "btnScroll", "svg": P + "policy.svg", "id": "thumb", "x": TRACK_X, "y": -260},
        {"name": "btnClose", "symbol": "PolicyCloseButton", "x": CLOSE_AT[0], "y": CLOSE_AT[1]},
    ]},
    "PolicyCloseButton": dict(BUTTON, children=looks("policy_close.svg")),
    "McPrivacyBottomBar": {"class": "PrivacyBottomBar", "children": [
        {"name": "bg", "svg": P + "bar.svg", "id": "bg"},
        {"name": "txt", "x": BAR_TEXT_X, "y": 0,
         "text": {"size": 48, "color": WHITE, "multiline": True, "width": BAR_TEXT_W, "height": 50}},
        {"name": "btnOk", "symbol": "PrivacyOkButton", "x": OK_X, "y": 25},
        {"name": "link", "svg": P + "bar.svg", "id": "link"},
    ]},
    # The button's text stands in a holder whose top is the button's: the fitting centres
    # the text in the holder's field, which is as high as the button.
    "PrivacyOkButton": dict(BUTTON, children=looks("bar_ok.svg") + [
        {"name": "txt", "symbol": "PrivacyOkLabel", "y": -20}]),
    "PrivacyOkLabel": {"children": [
        {"name": "txt", "x": -56, "text": {"size": 28, "bold": True, "color": WHITE, "align": "center",
                                           "width": 112, "height": 40}}]},
    "PrivacyLinkClip": {"class": "PrivacyLinkClip", "children": [
        {"name": "badge", "svg": P + "link.svg", "id": "badge"},
        {"name": "label", "x": -48, "y": 40,
         "text": {"text": "Privacy", "size": 16, "bold": True, "color": NAVY, "align": "center",
                  "width": 96, "height": 24}}]},
}


write(os.path.join("..", "privacy.json"), manifest(symbols))
