"""Front views (the close view of the wash): head{N}.svg, (0,0) = centre, about 600 x 420."""
from svgkit import *

VIEW = (-310, -220, 620, 440)
GROUND = 200

# colour, shade, body half-width, body top/bottom, cab bottom/top half-widths, roof y,
# roof corner radius, tyre (half-width, top), extras
HEADS = [
    dict(color=OCEAN, shade=NAVY, hw=250, top=-10, bottom=150, cb=215, ct=160, roof=-190, rr=60, tyre=(38, 110)),
    dict(color=GREEN, shade=LEAF, hw=240, top=0, bottom=150, cb=210, ct=130, roof=-196, rr=90, tyre=(38, 112)),
    dict(color=ORANGE, shade=NAVY, hw=262, top=-16, bottom=150, cb=222, ct=190, roof=-196, rr=26, tyre=(42, 108)),
    dict(color=YELLOW, shade=ORANGE, hw=272, top=20, bottom=150, cb=225, ct=150, roof=-150, rr=50, tyre=(42, 116)),
    dict(color=PURPLE, shade=NAVY, hw=230, top=-40, bottom=70, cb=200, ct=170, roof=-196, rr=26, tyre=(56, 40)),
    dict(color=RED, shade=RED_SHADE, hw=262, top=-20, bottom=150, cb=240, ct=226, roof=-170, rr=30, tyre=(40, 110)),
]


def cab_path(bw, tw, yb, yt, r):
    return (f"M{-bw},{yb} L{-tw - 10},{yt + r} Q{-tw},{yt} {-tw + r},{yt} L{tw - r},{yt} "
            f"Q{tw},{yt} {tw + 10},{yt + r} L{bw},{yb} Z")


def body_path(hw, top, bottom):
    return (f"M{-hw + 40},{top} L{hw - 40},{top} Q{hw},{top} {hw},{top + 40} L{hw},{bottom - 26} "
            f"Q{hw},{bottom} {hw - 26},{bottom} L{-hw + 26},{bottom} Q{-hw},{bottom} {-hw},{bottom - 26} "
            f"L{-hw},{top + 40} Q{-hw},{top} {-hw + 40},{top} Z")


def head_svg(h, n):
    hw, top, bottom = h["hw"], h["top"], h["bottom"]
    monster = n == 5
    out = [ground_shadow(0, GROUND - 4, hw + 20, 14)]
    tw, ttop = h["tyre"]
    tx = hw - tw - (0 if monster else 14)
    for sx in (-1, 1):
        out.append(rrect(sx * tx - tw, ttop, 2 * tw, GROUND - ttop, 22, TYRE))
        out.append(highlight(sx * tx - tw * 0.4, ttop + 24, tw * 0.25, 14, 0, 0.4))
    if monster:
        out.append(rrect(-150, 50, 300, 24, 12, STEEL, sw=4.5))
        for sx in (-1, 1):
            out.append(rrect(sx * 120 - 12, 40, 24, 80, 10, STEEL, sw=4))
    cab = cab_path(h["cb"], h["ct"], top + 30, h["roof"], h["rr"])
    body = body_path(hw, top, bottom)
    cid = f"head{n}-paint"
    out.append(clip_def(cid, [cab, body]))
    out.append(path(cab, h["color"]))
    out.append(path(body, h["color"]))
    op = "0.28" if h["shade"] == NAVY else "1"
    out.append(clipped(cid, f'<rect x="{-hw}" y="{bottom - 34}" width="{2 * hw}" height="34" fill="{h["shade"]}" opacity="{op}"/>\n',
                       f'<rect x="{hw - 30}" y="{top}" width="30" height="{bottom - top}" fill="{h["shade"]}" opacity="{op}"/>\n'))
    out.append(path(cab, "none"))
    out.append(path(body, "none"))
    out.append(highlight(-hw + 90, top + 22, 56, 10, -4, 0.6))
    # windscreen with the eyes
    win = cab_path(h["cb"] - 26, h["ct"] - 18, top + 12, h["roof"] + 18, max(h["rr"] - 14, 12))
    wid = f"head{n}-win"
    out.append(clip_def(wid, [win]) + path(win, SKY)
               + clipped(wid, f'<path d="M-150,{top + 12} L-110,{top + 12} L-40,{h["roof"] + 18} L-80,{h["roof"] + 18} Z" fill="#FFFFFF" opacity="0.5"/>\n')
               + path(win, "none"))
    ey = (top + 12 + h["roof"] + 18) / 2 + 4
    ery = min(56, (top - h["roof"]) / 2 + 6)
    for sx in (-1, 1):
        out.append(eye(sx * 66, ey, ery * 0.86, ery, look=(0, 0.35)))
    # mirrors
    for sx in (-1, 1):
        out.append(ellipse(sx * (h["cb"] + 26), top + 6, 22, 30, h["color"]))
    # lights, cheeks, smile
    ly = top + 48 if not monster else top + 40
    for sx in (-1, 1):
        out.append(circle(sx * (hw - 62), ly, 28, YELLOW, sw=5))
        out.append(highlight(sx * (hw - 62) - 9, ly - 10, 9, 6, -30, 0.75))
        out.append(cheek(sx * (hw - 126), ly + 22, 16))
    mouth_y = ly + 4
    out.append(open_smile(-90, mouth_y, 90, mouth_y, 34 if not monster else 24, f"head{n}-mouth"))
    if not monster:
        out.append(rrect(-hw - 12, bottom - 22, 2 * hw + 24, 34, 17, STEEL, sw=5))
        out.append(highlight(-hw + 40, bottom - 12, 40, 5, 0, 0.6))
    else:
        out.append(rrect(-hw - 6, bottom - 18, 2 * hw + 12, 28, 14, STEEL, sw=5))
    if n == 6:
        out.append(rrect(-40, h["roof"] - 26, 80, 24, 10, STEEL, sw=4.5))
        out.append(path(f"M-32,{h['roof'] - 26} Q-32,{h['roof'] - 62} 0,{h['roof'] - 62} "
                        f"Q32,{h['roof'] - 62} 32,{h['roof'] - 26} Z", OCEAN, sw=5))
        out.append(highlight(-12, h["roof"] - 46, 8, 5, -30, 0.7))
    return doc(VIEW, "".join(out), f"Car {n}, front view; (0,0) = centre.")
