"""Gold counter, progress bar, volume slider and the loading bar."""
from kit import *


def grad(id_, c1, c2, x1=0, x2=1, y1=0, y2=0):
    return (f'<defs><linearGradient id="{id_}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}">'
            f'<stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/></linearGradient></defs>\n')


def pill(x, y, w, h, fill, shade_op=0.2):
    """A rounded bar with its shade along the bottom and a highlight stripe on top."""
    out = rect(x, y, w, h, h / 2, fill, stroke="")
    out += rect(x + 4, y + h * 0.55, w - 8, h * 0.45 - 3, h * 0.22, NAVY, stroke="", extra=f'opacity="{f(shade_op)}"')
    out += rect(x + h * 0.35, y + h * 0.16, w - h * 0.9, h * 0.18, h * 0.09, WHITE, stroke="", extra='opacity="0.55"')
    out += rect(x, y, w, h, h / 2, "none")
    return out


def gold_counter():
    # A deeper purple than the palette's: the white digits need the contrast.
    body = g("pill", pill(-92, -30, 190, 60, mix(PURPLE, NAVY, 0.25)))
    body += g("coin", coin(-88, 0, 28))
    write("gold_counter.svg", doc(-122, -36, 226, 72, body,
                                  "The gold counter behind txtGold: a pill with a coin; registration at the centre."))


def progress():
    # Trough ink spans x 0..360, y -20..20; registration at its left edge.
    trough = rect(2.5, -17.5, 355, 35, 17.5, WHITE, stroke="")
    trough += rect(6, -14, 348, 10, 5, NAVY, stroke="", extra='opacity="0.12"')
    trough += rect(2.5, -17.5, 355, 35, 17.5, "none")
    fill = grad("fillGrad", AQUA, GREEN)
    fill += rect(0, -11, 346, 22, 11, "url(#fillGrad)", stroke="")
    fill += rect(8, -8, 330, 6, 3, WHITE, stroke="", extra='opacity="0.6"')
    goal = star(360, 0, 30, YELLOW, inner=0.52)
    body = g("trough", trough) + g("fill", fill) + g("star", goal)
    write("progress.svg", doc(-4, -36, 400, 72, body,
                              "Progress bar: trough, fill (mcMask, registration at its left edge) and the goal star."))


def slider():
    track = rect(2.5, -9.5, 175, 19, 9.5, CLOUD, stroke="")
    track += rect(6, -6, 168, 5, 2.5, NAVY, stroke="", extra='opacity="0.15"')
    track += rect(2.5, -9.5, 175, 19, 9.5, "none")
    index = rect(5, -6.5, 170, 13, 6.5, AQUA, stroke="")
    index += rect(10, -4.5, 150, 3.5, 1.75, WHITE, stroke="", extra='opacity="0.6"')
    thumb = disc(38, YELLOW, ORANGE)
    thumb += stroked_line([(-10, -12), (-10, 12)], 1.5, NAVY, NAVY, 1.5)
    thumb += stroked_line([(0, -14), (0, 14)], 1.5, NAVY, NAVY, 1.5)
    thumb += stroked_line([(10, -12), (10, 12)], 1.5, NAVY, NAVY, 1.5)
    sp = -62
    speaker = rect(sp - 18, -9, 13, 18, 4, WHITE)
    speaker += path(poly([(sp - 6, -9), (sp + 6, -19), (sp + 6, 19), (sp - 6, 9)]), WHITE)
    speaker += path(f"M{f(sp + 13)},-9 Q{f(sp + 19)},0 {f(sp + 13)},9", "none", line_attrs(4))
    body = g("track", track) + g("index", index) + g("thumb", thumb) + g("speaker", speaker)
    write("slider.svg", doc(-90, -44, 320, 88, body,
                            "Volume slider: track from x 0 to 180, index (left registration), thumb (centre), speaker."))


def loadbar():
    trough = rect(2.5, -21.5, 515, 43, 21.5, WHITE, stroke="")
    trough += rect(8, -17, 504, 12, 6, NAVY, stroke="", extra='opacity="0.12"')
    trough += rect(2.5, -21.5, 515, 43, 21.5, "none")
    bar = grad("barGrad", YELLOW, ORANGE)
    bar += rect(0, -14, 506, 28, 14, "url(#barGrad)", stroke="")
    bar += rect(10, -10, 486, 7, 3.5, WHITE, stroke="", extra='opacity="0.6"')
    label = rect(-76, -27, 152, 54, 27, NAVY, stroke="")
    label += rect(-76, -27, 152, 54, 27, "none", stroke=line_attrs(4, WHITE))
    body = g("trough", trough) + g("bar", bar) + g("label", label)
    write("loadbar.svg", doc(-80, -32, 604, 64, body,
                             "Loading bar: trough and fill (bar, registration at its left edge); label pill."))


if __name__ == "__main__":
    gold_counter()
    progress()
    slider()
    loadbar()
