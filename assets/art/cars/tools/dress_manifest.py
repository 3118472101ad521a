"""cars/dress.json: the decoration classes (Item1, CarSkinN, Item3), the palette with its
item strips, padlocks and price boards, and the decoration panel; cars/review.json: every
decoration on every car, for the contact sheet."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
import gamedata  # noqa: E402  (assets/game.json)

from skins import skin_centre  # noqa: E402
from side_cars import TOPPER_X, TOPPER_Y  # noqa: E402
from stickers import STICKERS  # noqa: E402
from toppers import TOPPERS  # noqa: E402

# The initial price of each palette item, as the decoration step's record starts.
PRICES = {1: gamedata.DECORATIONS["stickers"], 2: gamedata.DECORATIONS["skins"], 3: gamedata.DECORATIONS["toppers"]}
UI = "dress_ui.svg"
ITEM_Y = {1: -16, 3: 50}      # sticker centre / topper foot inside the tile
ITEM_SCALE = {1: 1.2, 3: 0.72}
MINI_Y, MINI_SCALE = 22, 0.34  # the little car of the skin tiles: its ground line and scale
BROAD_Y = 70
LOCK_AT = (68, -64)  # the top-right corner: the item stays in view
LOCK_SCALE = 0.9
PANEL = {"palette": (878, 286), "left": (818, 452), "right": (938, 452), "arrows": 0.78}


def tier(prices, k):
    p = prices[k - 1]
    return "free" if p == 0 else ("dearest" if p == max(prices) else "priced")


def tiles(kind):
    """Tile children by tier, one child per run of frames with the same tier."""
    prices, out, k = PRICES[kind], [], 1
    while k <= len(prices):
        t, end = tier(prices, k), k
        while end < len(prices) and tier(prices, end + 1) == t:
            end += 1
        out.append({"svg": UI, "id": f"tile{kind}_{t}", "span": [k, end]})
        k = end + 1
    return out


def price_children(kind):
    out = []
    for k, p in enumerate(PRICES[kind], 1):
        if p == 0:
            continue
        out += [{"symbol": "Broad", "y": BROAD_Y, "span": k},
                {"name": "txtPrice", "x": -30, "y": BROAD_Y - 20, "span": k,
                 "text": {"text": str(p), "size": 30, "bold": True, "color": "#2B3A67", "align": "center",
                          "width": 100, "height": 40}},
                {"name": "lock", "symbol": "DressLock", "x": LOCK_AT[0], "y": LOCK_AT[1], "scaleX": LOCK_SCALE,
                 "scaleY": LOCK_SCALE, "span": k}]
    return out


def item_strip(kind, file, prefix):
    n = len(PRICES[kind])
    s = ITEM_SCALE[kind]
    looks = [{"svg": file, "id": f"{prefix}{k}", "y": ITEM_Y[kind], "scaleX": s, "scaleY": s, "span": k}
             for k in range(1, n + 1)]
    return {"frames": n, "stop": True, "children": tiles(kind) + looks + price_children(kind)}


def skin_strip(n):
    f, k = f"side{n}.svg", MINI_SCALE
    at = {"y": MINI_Y, "scaleX": k, "scaleY": k}
    looks = [dict({"svg": f"skin{n}.svg", "id": f"k{i}", "span": i}, **at) for i in range(1, 11)]
    return {"frames": 10, "stop": True, "children": tiles(2) + [
        dict({"svg": f, "id": "shadow"}, **at), dict({"svg": f, "id": "paint"}, **at)] + looks + [
        dict({"svg": f, "id": "details"}, **at)] + price_children(2)}


def dress_manifest(cars):
    s = {}
    s["Item1"] = {"frames": len(STICKERS), "stop": True, "children": [
        {"svg": "stickers.svg", "id": f"s{k}", "span": k} for k in range(1, len(STICKERS) + 1)]}
    s["Item3"] = {"frames": len(TOPPERS) + 1, "stop": True, "children": [
        {"svg": "toppers.svg", "id": f"t{k}", "span": k + 1} for k in range(1, len(TOPPERS) + 1)]}
    for n, car in enumerate(cars, 1):
        cx, cy = skin_centre(car)
        s[f"CarSkin{n}"] = {"frames": 10, "stop": True, "children": [
            {"svg": f"skin{n}.svg", "id": f"k{k}", "origin": [cx, cy], "span": k} for k in range(1, 11)]}
    s["Broad"] = {"children": [{"svg": UI, "id": "broad"}]}
    s["DressLock"] = {"children": [{"svg": UI, "id": "lock"}]}
    s["DressItems1"] = item_strip(1, "stickers.svg", "s")
    s["DressItems3"] = item_strip(3, "toppers.svg", "t")
    for n in range(1, len(cars) + 1):
        s[f"DressSkins{n}"] = skin_strip(n)
    s["DressSkinStrip"] = {"class": "SelectedCarClip", "frames": len(cars), "stop": True, "children": [
        {"name": "items", "symbol": f"DressSkins{n}", "span": n} for n in range(1, len(cars) + 1)]}
    s["DressPalette"] = {"frames": 3, "stop": True, "children": [
        {"name": "items", "symbol": "DressItems1", "span": 1},
        {"name": "items", "symbol": "DressSkinStrip", "span": 2},
        {"name": "items", "symbol": "DressItems3", "span": 3}]}
    a = PANEL["arrows"]
    s["DressPanel"] = {"children": [
        {"name": "board", "svg": "dress_board.svg"},
        {"name": "btnLeft", "symbol": "BtnArrowLeft", "x": PANEL["left"][0], "y": PANEL["left"][1], "scaleX": a, "scaleY": a},
        {"name": "btnRight", "symbol": "BtnArrowRight", "x": PANEL["right"][0], "y": PANEL["right"][1], "scaleX": a,
         "scaleY": a},
        {"name": "petDress", "symbol": "DressPalette", "x": PANEL["palette"][0], "y": PANEL["palette"][1]}]}
    return {"symbols": s}


def review_manifest(cars):
    """DressedCarN, frame k: car N with sticker k, skin k (10 on the last frames) and topper k."""
    s = {}
    for n, car in enumerate(cars, 1):
        f = f"side{n}.svg"
        x, y, k = car["sticker"]
        kids = [{"svg": f, "id": "shadow"}, {"svg": f, "id": "paint"}]
        kids += [{"svg": f"skin{n}.svg", "id": f"k{min(i, 10)}", "span": i} for i in range(1, 13)]
        kids += [{"svg": "stickers.svg", "id": f"s{i}", "x": x, "y": y, "scaleX": k, "scaleY": k, "span": i}
                 for i in range(1, 13)]
        kids += [{"svg": f, "id": "details"}]
        kids += [{"svg": "toppers.svg", "id": f"t{i}", "x": TOPPER_X, "y": TOPPER_Y, "span": i} for i in range(1, 13)]
        s[f"DressedCar{n}"] = {"frames": 12, "stop": True, "children": kids}
    return {"symbols": s}
