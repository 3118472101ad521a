"""assets/art/shell.json: the shell and step-framework symbols."""
import math, os, random, sys
from mf import *
import gen_drive

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cars", "tools"))
from wash_marks import FRONT_LAYER_AT, HEAD_AT, LAYER_AT, SIDE_AT  # noqa: E402  (the bubble layouts are measured there)

S = "shell/"
P = S + "pieces.svg"
E = S + "effects.svg"
symbols = {}

# ---------------------------------------------------------------- buttons
symbols["BtnPlay"] = button("btn_play.svg")
symbols["BtnArrowLeft"] = button("btn_arrow_left.svg")
symbols["BtnArrowRight"] = button("btn_arrow_right.svg")
symbols["BtnReplay"] = button("btn_replay.svg")
symbols["BtnPrint"] = button("btn_print.svg")
symbols["MoreGamesButton"] = button("btn_more_small.svg")
symbols["BtnMoreGame"] = {"class": "BtnMoreGame", "children": [svg(S + "btn_more.svg", "up")]}
symbols["SkipBtn"] = button("btn_skip.svg", cls="SkipBtn")
symbols["BtnShow"] = button("btn_show.svg")
for k_ in (1, 2, 3):
    symbols[f"DressTypeBtn{k_}"] = {"children": [svg(S + f"btn_type{k_}.svg", "up")]}
symbols["MusicButton"] = {"class": "MusicButton", "frames": 2, "stop": True, "labels": {"on": 1, "off": 2},
                          "children": [svg(S + "btn_music.svg", "on", span=1), svg(S + "btn_music.svg", "off", span=2)]}
symbols["NextButton"] = {"frames": 10, "stop": [10], "children": [
    svg(S + "btn_next.svg", "up", scaleX=0.01, scaleY=0.01, tween="quadOut",
        keys=[{"frame": 6, "scaleX": 1.15, "scaleY": 1.15, "tween": "sineInOut"}, {"frame": 10, "scaleX": 1, "scaleY": 1}])]}

# ---------------------------------------------------------------- bars and counters
symbols["GoldCounterBg"] = {"kind": "graphic", "svg": S + "gold_counter.svg"}
symbols["ProgressFill"] = {"children": [svg(S + "progress.svg", "fill")]}
symbols["ProgressBar"] = {"class": "ProgressBar", "children": [
    svg(S + "progress.svg", "trough"),
    sym("ProgressFill", name="mcMask", x=7),
    svg(S + "progress.svg", "star")]}
symbols["SliderThumb"] = {"children": [svg(S + "slider.svg", "thumb")]}
symbols["Slider"] = {"class": "Slider", "children": [
    svg(S + "slider.svg", "speaker"),
    svg(S + "slider.svg", "track", name="track"),
    svg(S + "slider.svg", "index", name="index"),
    sym("SliderThumb", name="thumb", x=90)]}
symbols["LoadBar"] = {"children": [svg(S + "loadbar.svg", "trough"), svg(S + "loadbar.svg", "bar", name="bar", x=7)]}

# ---------------------------------------------------------------- skip panel
GRID = [(-128, 175), (0, 175), (128, 175), (-128, 303), (0, 303), (128, 303), (-128, 431), (0, 431), (128, 431)]
for n in range(1, 10):
    symbols[f"SkipItem{n}"] = {"children": [svg(S + "skip_items.svg", "tile"), svg(S + "skip_items.svg", f"p{n}")]}
symbols["SkipStepPanel"] = {"class": "SkipStepPanel", "children": [svg(S + "skip_panel.svg", "board")] + [
    sym(f"SkipItem{n}", name=f"p{n}", x=GRID[n - 1][0], y=GRID[n - 1][1]) for n in range(1, 10)]}

# ---------------------------------------------------------------- backdrops
for n, f_ in [("BgTitle", "bg_title.svg"), ("BgShowroom", "bg_showroom.svg"), ("BgYard", "bg_yard.svg"),
              ("BgGarage", "bg_garage.svg"), ("BgRoad", "bg_road.svg"), ("BgSparkle", "bg_sparkle.svg"),
              ("BgLoading", "bg_loading.svg")]:
    symbols[n] = {"kind": "graphic", "svg": S + f_}
symbols["BgFinal"] = {"kind": "graphic", "svg": S + "bg_final.svg", "id": "wall"}
symbols["FinalPicture"] = {"kind": "graphic", "svg": S + "bg_final.svg", "id": "picture"}
symbols["BgWashBay"] = {"kind": "graphic", "svg": S + "bg_washbay.svg", "id": "bay"}
symbols["BgRinseBay"] = {"kind": "graphic", "children": [svg(S + "bg_washbay.svg", "bay"), svg(S + "bg_washbay.svg", "pipes")]}
symbols["TitleLogo"] = {"kind": "graphic", "svg": S + "logo.svg"}
symbols["TitleSun"] = {"kind": "graphic", "svg": S + "title_sun.svg", "id": "sun"}


def rising_bubble(x0, start, length, scale, y0=720, y1=150, drift=34):
    mid = start + length // 2
    return svg(P, "bubble", x=x0, y=y0, scaleX=scale, scaleY=scale, span=[start, start + length], tween="sineInOut",
               keys=[{"frame": mid, "x": x0 + drift, "y": (y0 + y1) / 2, "tween": "sineInOut"},
                     {"frame": start + length, "x": x0 - drift / 3, "y": y1, "alpha": 0}])


# ---------------------------------------------------------------- title animation (2.5 s at 24 fps)
T = 60
# Play stands clear of the consent bar along the bottom (50 high at a stage 768 high).
PLAY = (512, 520)
SUN = (140, 262)
title = [rising_bubble(x, s, 30, sc) for x, s, sc in
         [(120, 1, 0.8), (420, 5, 0.5), (700, 3, 1.0), (900, 9, 0.6), (260, 13, 1.1), (560, 17, 0.7),
          (820, 21, 0.9), (340, 25, 0.6), (640, 29, 0.8)]]
# The sun rises into its place and stays: a tap makes it giggle.
title.append(sym("TitleSun", name="sun", x=SUN[0], y=SUN[1] + 60, scaleX=0.3, scaleY=0.3, tween="backOut", keys=[
    {"frame": 16, "y": SUN[1], "scaleX": 1, "scaleY": 1}]))
# The side car faces left: mirrored, it drives in from the left, eyes first.
title.append(sym("CarSide", name="car", x=-340, y=612, scaleX=-0.72, scaleY=0.72, tween="quadOut", keys=[
    {"frame": 20, "x": 205, "scaleX": -0.78, "scaleY": 0.64, "tween": "quadOut"},
    {"frame": 25, "y": 580, "scaleX": -0.69, "scaleY": 0.76, "tween": "quadIn"},
    {"frame": 30, "y": 612, "scaleX": -0.76, "scaleY": 0.67, "tween": "quadOut"},
    {"frame": 35, "scaleX": -0.72, "scaleY": 0.72}]))
# The logo stands left of the car wash's sign, clear of its roof; sparkles keep off the slider.
title.append(sym("TitleLogo", name="logo", x=470, y=204, scaleX=0.05, scaleY=0.05, span=[12, T], tween="backOut", keys=[
    {"frame": 26, "scaleX": 0.92, "scaleY": 0.92, "tween": "sineInOut"},
    {"frame": 40, "scaleX": 0.96, "scaleY": 0.89, "tween": "sineInOut"},
    {"frame": 52, "scaleX": 0.92, "scaleY": 0.92}]))
for i, (x, y, s) in enumerate([(250, 96, 1.1), (735, 150, 1.1), (650, 400, 0.9), (262, 384, 1.0), (470, 30, 0.8)]):
    a = 24 + i * 4
    title.append(svg(P, "sparkle", x=x, y=y, scaleX=0.01, scaleY=0.01, span=[a, T], tween="backOut", keys=[
        {"frame": a + 7, "scaleX": s * 1.3, "scaleY": s * 1.3, "rotation": 45, "tween": "sineInOut"},
        {"frame": a + 14, "scaleX": s, "scaleY": s, "rotation": 90}]))
# A white halo lifts the green Play button off the green grass.
title.append(svg(E, "halo", x=PLAY[0], y=PLAY[1], scaleX=0.01, scaleY=0.01, span=[44, T], tween="backOut", keys=[
    {"frame": 54, "scaleX": 1.12, "scaleY": 1.12, "tween": "sineInOut"}, {"frame": T - 1, "scaleX": 1, "scaleY": 1}]))
title.append(svg(S + "btn_play.svg", "up", x=PLAY[0], y=PLAY[1], scaleX=0.01, scaleY=0.01, span=[44, T - 1],
                 tween="backOut", keys=[{"frame": 54, "scaleX": 1.12, "scaleY": 1.12, "tween": "sineInOut"},
                                        {"frame": T - 1, "scaleX": 1, "scaleY": 1}]))
title.append(sym("BtnPlay", name="btnPlay", x=PLAY[0], y=PLAY[1], span=T))
symbols["TitleAnim"] = {"frames": T, "stop": [T], "children": title}

# ---------------------------------------------------------------- loading screen
symbols["LoadingBubbles"] = {"frames": 48, "children": [
    rising_bubble(x, s, 47 - s, sc, 740, 80, 26) for x, s, sc in
    [(150, 1, 0.9), (880, 1, 1.2), (300, 1, 0.6), (740, 1, 0.8), (60, 1, 0.7), (960, 1, 0.6)]] + [
    rising_bubble(x, 1, 47, sc, y0, -60, 20) for x, y0, sc in [(420, 400, 1.0), (610, 560, 0.7), (220, 520, 0.8)]]}
symbols["LoadingScreen"] = {"children": [
    sym("BgLoading"),
    sym("LoadingBubbles"),
    sym("TitleLogo", x=512, y=262),
    svg(S + "loadbar.svg", "label", x=512, y=476),
    {"name": "Loader_txt", "x": 412, "y": 454,
     "text": {"text": "0%", "size": 36, "bold": True, "color": "#FFFFFF", "align": "center", "width": 200, "height": 46}},
    sym("LoadBar", name="loadbar", x=252, y=556)]}

# ---------------------------------------------------------------- reward effects (play once, centred)


def burst(file, ids, n, radius, start, mid, end, seed, spin=120, size=1.0):
    rnd = random.Random(seed)
    out = []
    for i in range(n):
        a = math.radians(i * 360 / n + rnd.uniform(-10, 10))
        r = radius * rnd.uniform(0.8, 1.15)
        s = rnd.uniform(0.7, 1.1) * size
        out.append(svg(file, ids[i % len(ids)], scaleX=0.3, scaleY=0.3, span=[start, end], tween="quadOut", keys=[
            {"frame": mid, "x": round(r * math.cos(a)), "y": round(r * math.sin(a)), "scaleX": s, "scaleY": s,
             "rotation": spin, "tween": "quadIn"},
            {"frame": end, "x": round(r * 1.15 * math.cos(a)), "y": round(r * 1.15 * math.sin(a) + 30),
             "scaleX": s * 0.6, "scaleY": s * 0.6, "rotation": spin * 1.5, "alpha": 0}]))
    return out


def twinkles(n, rmin, rmax, start, seed):
    rnd = random.Random(seed)
    out = []
    for i in range(n):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(rmin, rmax)
        f0 = start + i * 2
        out.append(svg(P, "sparkle" if i % 2 else "sparkle_white", x=round(r * math.cos(a)), y=round(r * math.sin(a)),
                       scaleX=0.01, scaleY=0.01, span=[f0, f0 + 12], tween="backOut",
                       keys=[{"frame": f0 + 5, "scaleX": 1.2, "scaleY": 1.2, "rotation": 45, "tween": "quadIn"},
                             {"frame": f0 + 12, "scaleX": 0.01, "scaleY": 0.01, "rotation": 90}]))
    return out


symbols["Padlock"] = {"frames": 30, "stop": [30], "children": [
    svg(E, "lock_shackle", origin=[39, -42], x=39, y=-42, span=[1, 30], keys=[
        {"frame": 7, "tween": "backOut"}, {"frame": 14, "y": -81, "rotation": 32}]),
    svg(E, "lock_body")]}
symbols["UnLock"] = {"frames": 30, "stop": [30], "children": [
    svg(E, "glow", scaleX=0.2, scaleY=0.2, tween="backOut", keys=[
        {"frame": 8, "scaleX": 1.4, "scaleY": 1.4, "tween": "quadIn"}, {"frame": 30, "scaleX": 1.8, "scaleY": 1.8, "alpha": 0}]),
    svg(E, "rays", span=[6, 30], scaleX=0.4, scaleY=0.4, alpha=0.9, tween="quadOut", keys=[
        {"frame": 30, "scaleX": 1.7, "scaleY": 1.7, "rotation": 80, "alpha": 0}]),
    svg(E, "ring", span=[10, 24], scaleX=0.4, scaleY=0.4, tween="quadOut", keys=[
        {"frame": 24, "scaleX": 2.8, "scaleY": 2.8, "alpha": 0}]),
    sym("Padlock", scaleX=0.3, scaleY=0.3, tween="backOut", keys=[
        {"frame": 7, "scaleX": 1.15, "scaleY": 1.15, "tween": "sineInOut"}, {"frame": 11, "scaleX": 1, "scaleY": 1},
        {"frame": 22, "tween": "quadIn"}, {"frame": 30, "y": -30, "scaleX": 0.7, "scaleY": 0.7, "alpha": 0}]),
    *burst(P, ["star", "star_pink", "star_aqua", "heart"], 14, 230, 12, 22, 30, 3, size=1.4),
    *twinkles(6, 70, 170, 8, 5)]}
symbols["goldEffect"] = {"frames": 30, "stop": [30], "children": [
    svg(E, "rays", scaleX=0.4, scaleY=0.4, alpha=0.9, tween="quadOut", keys=[
        {"frame": 30, "scaleX": 1.6, "scaleY": 1.6, "rotation": 60, "alpha": 0}]),
    svg(E, "ring", span=[1, 16], scaleX=0.3, scaleY=0.3, tween="quadOut", keys=[
        {"frame": 16, "scaleX": 3, "scaleY": 3, "alpha": 0}]),
    svg(E, "ring", span=[8, 24], scaleX=0.3, scaleY=0.3, tween="quadOut", keys=[
        {"frame": 24, "scaleX": 2.4, "scaleY": 2.4, "alpha": 0}]),
    svg(E, "glow", scaleX=0.3, scaleY=0.3, tween="backOut", keys=[
        {"frame": 8, "scaleX": 1.2, "scaleY": 1.2, "tween": "quadIn"}, {"frame": 30, "scaleX": 1.5, "scaleY": 1.5, "alpha": 0}]),
    *burst(P, ["coin"], 12, 220, 3, 18, 30, 8, spin=0, size=1.25),
    svg(E, "big_coin", scaleX=0.2, scaleY=0.2, tween="backOut", keys=[
        {"frame": 7, "scaleX": 1.2, "scaleY": 1.2, "tween": "sineInOut"}, {"frame": 10, "scaleX": 1, "scaleY": 1, "tween": "sineInOut"},
        {"frame": 14, "scaleX": 0.08, "tween": "sineInOut"}, {"frame": 18, "scaleX": 1, "tween": "quadIn"},
        {"frame": 30, "y": -40, "scaleX": 0.5, "scaleY": 0.5, "alpha": 0}]),
    *twinkles(7, 60, 180, 6, 12)]}

# A detail of the hand step rubbed clean: a ring opens round it and sparkles twinkle on and
# round it, outlines only, so the clean detail itself shows through. Placed on the detail.
symbols["ShineEffect"] = {"frames": 24, "stop": [24], "children": [
    svg(E, "ring", span=[1, 16], scaleX=0.4, scaleY=0.4, tween="quadOut", keys=[
        {"frame": 16, "scaleX": 1.9, "scaleY": 1.9, "alpha": 0}]),
    *twinkles(6, 30, 120, 2, 27),
    svg(P, "sparkle", x=-18, y=-14, scaleX=0.01, scaleY=0.01, span=[4, 24], tween="backOut", keys=[
        {"frame": 10, "scaleX": 1.6, "scaleY": 1.6, "rotation": 45, "tween": "sineInOut"},
        {"frame": 24, "scaleX": 0.01, "scaleY": 0.01, "rotation": 90}])]}


# ---------------------------------------------------------------- the final picture's confetti
def falling_confetti(seed=9, period=144, top=-40, bottom=720):
    """Confetti falling without end, behind the picture: each piece falls the whole height in
    one period (6 s), spinning and swaying, from its own phase, so the loop has no seam."""
    rnd = random.Random(seed)
    # Most fall where they are seen: left of the frame, between it and the buttons, behind
    # the buttons; a few cross the strips above and below the frame.
    columns = [(22, 104, 15), (792, 842, 5), (850, 1008, 12), (130, 770, 12)]
    xs = [rnd.uniform(a, b) for a, b, n in columns for _ in range(n)]
    span, quarter = bottom - top, period // 4
    kids = []
    for i, x0 in enumerate(xs):
        phase = (i * 0.618034 + rnd.uniform(-0.05, 0.05)) % 1
        strip = i % 3 != 2
        turn = rnd.choice([-1, 1]) * 360 if strip else 0
        sway, r0 = rnd.uniform(12, 24), rnd.uniform(0, 180) if strip else 0

        def at(fr):
            u = (phase + (fr - 1) / period) % 1
            q = (fr - 1) / quarter
            tri = 1 - 2 * abs(q % 2 - 1)
            return {"frame": fr, "x": round(x0 + sway * tri, 2), "y": round(top + u * span, 2),
                    "rotation": round((r0 + turn * (fr - 1) / period) % 360, 2)}

        wrap = next((fr for fr in range(1, period) if (phase + fr / period) % 1 < (phase + (fr - 1) / period) % 1), None)
        frames_ = sorted({1, 1 + quarter, 1 + 2 * quarter, 1 + 3 * quarter, period} | ({wrap, wrap + 1} if wrap else set()))
        keys = []
        for fr in frames_:
            k = at(fr)
            if fr != wrap and fr != period:
                k["tween"] = "linear"  # the last frame before the wrap jumps to the top
            keys.append(k)
        first = keys.pop(0)
        piece = ("strip" if strip else "dot") + str(i % len(CONFETTI))
        own = {"tween": first["tween"]} if "tween" in first else {}
        kids.append(svg(S + "confetti.svg", piece, x=first["x"], y=first["y"], rotation=first["rotation"], **own,
                        keys=keys))
    return {"frames": period, "children": kids}


CONFETTI = range(8)  # the pieces' colours in confetti.svg
symbols["FinalConfetti"] = falling_confetti()

# ---------------------------------------------------------------- the drive-through screen
# The run indicator's frames at the start and at the finish: the shares of the road that the
# step measures there (see gen_drive.progress_symbol).
symbols.update(gen_drive.drive_symbols(progress_first=10, progress_last=90))
symbols["CarDrive"] = gen_drive.car_drive_symbol()

# ---------------------------------------------------------------- the main clip: one frame per step
NEXT = (916, 584)
DRESS_CAR = (372, 562)
main = [
    sym("BgTitle", span=1), sym("BgShowroom", span=2), sym("BgWashBay", span=3), sym("BgRinseBay", span=4),
    sym("BgYard", span=5), sym("BgWashBay", span=6), sym("BgRinseBay", span=7), sym("BgGarage", span=8),
    sym("BgRoad", span=9), sym("BgSparkle", span=10), sym("BgFinal", span=[11, 14]),
    sym("TitleAnim", name="stepMC", span=1),
    sym("CarStrip", name="stepMC", span=2, x=-288, y=330),
    # The wash: one car from the foam to the drying, kept (hidden) behind the front view so
    # that every wash frame has a "pet"; a bubble layer over each view, so the foam stays for
    # its rinse and the side view's foam does not float beside the front view.
    sym("CarSide", name="pet", span=[3, 5], x=SIDE_AT[0], y=SIDE_AT[1]),
    sym("CarSide", name="pet", span=[6, 7], x=SIDE_AT[0], y=SIDE_AT[1], visible=False),
    # Smaller than its drawing, as wide as the side view is high.
    sym("CarHead", name="petHead", span=[6, 7], x=HEAD_AT[0], y=HEAD_AT[1], scaleX=HEAD_AT[2], scaleY=HEAD_AT[2]),
    sym("BubbleLayer", name="blankMC", span=[3, 5], x=LAYER_AT[0], y=LAYER_AT[1], scaleX=LAYER_AT[2],
        scaleY=LAYER_AT[2]),
    sym("BubbleLayer", name="blankMC", span=[6, 7], x=FRONT_LAYER_AT[0], y=FRONT_LAYER_AT[1],
        scaleX=FRONT_LAYER_AT[2], scaleY=FRONT_LAYER_AT[2]),
    sym("Sponge", name="sponge", span=3, x=860, y=420),
    sym("Shower", name="shower", span=4, x=860, y=300),
    sym("Towel", name="towel", span=5, x=860, y=420),
    sym("Sponge", name="sponge", span=6, x=860, y=420),
    sym("Shower", name="shower", span=7, x=860, y=300),
    sym("CarDetail", name="petHeader", span=8, x=512, y=410),
    sym("DriveRoad", name="road", span=9, x=gen_drive.DRIVE["roadStart"]),
    sym("CarDrive", name="pet", span=9, x=gen_drive.DRIVE["carStart"][0], y=gen_drive.DRIVE["carStart"][1]),
    # A little smaller than drawn, so the raised verge keeps its top on the stage.
    sym("DriveIntro", name="showMC", span=9, x=200, y=gen_drive.VERGE_TOP + 24, scaleX=0.9, scaleY=0.9),
    sym("DriveProgress", name="runProgress", span=9, x=520, y=172),
    sym("DriveUp", name="up_ctrl", span=9, x=930, y=250, alpha=0.8),
    sym("DriveDown", name="down_ctrl", span=9, x=930, y=420, alpha=0.8),
    # Decoration: the car left of the panel (type buttons, palette, browse arrows).
    sym("DressPanel", name="stepMC", span=10),
    sym("CarGroup", name="outPet", span=10, x=DRESS_CAR[0], y=DRESS_CAR[1]),
    sym("FinalConfetti", name="confetti", span=[11, 14]),
    sym("FinalPicture", name="picture", span=[11, 14]),
    # A little smaller than in the decoration: the tallest topper stays inside the frame.
    sym("CarGroup", name="pet", span=[11, 14], x=450, y=562, scaleX=0.86, scaleY=0.86),
    sym("BtnArrowLeft", name="btnLeft", span=2, x=84, y=340),
    sym("BtnArrowRight", name="btnRight", span=2, x=940, y=340),
    sym("MoreGamesButton", name="btnMoreGame", span=2, x=92, y=592),
    sym("BtnReplay", name="btnReplay", span=[11, 14], x=918, y=230),
    sym("BtnPrint", name="btnPrint", span=[11, 14], x=918, y=372),
    sym("BtnMoreGame", name="btnMoreGame", span=[11, 14], x=918, y=514),
    sym("GoldCounterBg", name="goldCounter", span=[2, 14], x=440, y=72),
    {"name": "txtGold", "span": [2, 14], "x": 398, "y": 50,
     "text": {"text": "0", "size": 36, "bold": True, "color": "#FFFFFF", "align": "center", "width": 140, "height": 44}},
    sym("ProgressBar", name="progressBar", span=[3, 9], x=332, y=142),
] + [sym("NextButton", name="btnNext", span=f_, x=NEXT[0], y=NEXT[1]) for f_ in range(2, 10)] + [
    sym(f"DressTypeBtn{k_}", name=f"btn{k_}", span=10, x=712, y=196 + (k_ - 1) * 110) for k_ in (1, 2, 3)] + [
    sym("BtnShow", name="btnShow", span=10, x=NEXT[0], y=NEXT[1]),
] + [
    sym("Slider", name="slider", span=[1, 14], x=660, y=72),
    sym("MusicButton", name="btnMusic", span=[1, 14], x=950, y=72),
    sym("SkipStepPanel", name="skipPanel", span=[2, 10], x=512, y=-510),
    sym("SkipBtn", name="skipBtn", span=[2, 10], x=74, y=72),
    # For parents: the privacy policy, where the steps button stands on later frames.
    sym("PrivacyLinkClip", name="privacyLink", span=1, x=74, y=72),
]
symbols["MainClip"] = {"frames": 14, "stop": True, "children": main}

# ---------------------------------------------------------------- the root clip
symbols["GameMain"] = {"class": "GameMain", "frames": 8, "labels": {"startFrame": 8}, "stop": [1, 8], "children": [
    sym("BgTitle", span=[2, 7]),
    sym("LoadingScreen", name="bar_content", span=[1, 7], keys=[
        {"frame": 2, "tween": "quadIn"}, {"frame": 7, "y": -90, "alpha": 0}]),
    sym("MainClip", name="main", span=8)]}

open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shell.json"), "w").write(manifest(symbols))
