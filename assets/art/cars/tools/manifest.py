"""Writes the car manifests: cars.json (CarSide, CarHead: the frames the wash marks are
added to) and cars/parts.json, cars/strip.json, cars/detail.json."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
import gamedata  # noqa: E402  (assets/game.json)

import wash_marks  # noqa: E402
from side_cars import TOPPER_X, TOPPER_Y  # noqa: E402
from skins import skin_centre  # noqa: E402

CARS = gamedata.CARS
PRICES = {n: gamedata.car(n)["price"] for n in CARS if gamedata.car(n)["price"]}
SPACING = gamedata.STEPS["carChoice"]["spacing"]
PICTURE_SCALE = 1.15
PICTURE_GROUND = 130     # the ground line inside CarPicture N, so the car's middle is near (0, 0)
STAND_Y = 150            # the turntable's top in the strip: PICTURE_GROUND x PICTURE_SCALE
# The padlock stands behind the car's face, over the door and bed: the eyes stay in view.
LOCK_Y = {5: -60}  # by car; -10 for the others
LOCK_SHIFT = 80
LOCK_SCALE = 0.9
PRICE_Y = 196


def side_children():
    out = []
    for n in CARS:
        f = f"cars/side{n}.svg"
        out += [{"name": "shadow", "svg": f, "id": "shadow", "span": n},
                {"name": "body", "svg": f, "id": "paint", "span": n},
                {"name": "innerMC", "symbol": f"CarSideInner{n}", "span": n},
                {"name": "details", "svg": f, "id": "details", "span": n}]
        out += wash_marks.side_children(n)
    return out


def head_children():
    out = []
    for n in CARS:
        out.append({"name": "body", "svg": f"cars/head{n}.svg", "span": n})
        out += wash_marks.head_children(n)
    return out


def top_manifest(with_head):
    symbols = {"CarSide": {"frames": len(CARS), "stop": True, "children": side_children()}}
    if with_head:
        symbols["CarHead"] = {"frames": len(CARS), "stop": True, "children": head_children()}
    symbols.update(wash_marks.area_symbols())
    return {"include": ["cars/parts.json", "cars/strip.json", "cars/detail.json"], "symbols": symbols}


def parts_manifest(cars):
    """The car's decoration parts: each part clip is an instance of the very class a drag
    carries (Item1, CarSkinN, Item3), so the car shows frame k exactly as the item does."""
    s = {}
    for n, car in enumerate(cars, 1):
        x, y, k = car["sticker"]
        cx, cy = skin_centre(car)
        s[f"CarSideInner{n}"] = {"children": [
            {"name": "item2", "symbol": f"CarSkin{n}", "x": cx, "y": cy},
            {"name": "item1", "symbol": "Item1", "x": x, "y": y, "scaleX": k, "scaleY": k}]}
    s["CarTopperMount"] = {"children": [{"name": "item3", "symbol": "Item3"}]}
    s["CarTopperHolder"] = {"children": [{"name": "mount", "symbol": "CarTopperMount"}]}
    s["CarGroup"] = {"children": [{"name": "pet", "symbol": "CarSide"},
                                  {"name": "item3", "symbol": "CarTopperHolder", "x": TOPPER_X, "y": TOPPER_Y}]}
    return {"include": ["dress.json"], "symbols": s}


def strip_manifest():
    s = {}
    for n in CARS:
        f = f"side{n}.svg"
        s[f"CarPicture{n}"] = {"children": [
            {"name": part, "svg": f, "id": part, "y": PICTURE_GROUND} for part in ("shadow", "paint", "details")]}
    for n, price in PRICES.items():
        s[f"CarPrice{n}"] = {"children": [
            {"name": "tag", "svg": "pricetag.svg"},
            {"name": "txtPrice", "x": -40, "y": -22,
             "text": {"text": str(price), "size": 34, "bold": True, "color": "#2B3A67", "align": "center",
                      "width": 130, "height": 44}}]}
    s["CarPadlock"] = {"children": [{"name": "padlock", "svg": "padlock.svg", "x": LOCK_SHIFT,
                                     "scaleX": LOCK_SCALE, "scaleY": LOCK_SCALE}]}
    s["CarTurntable"] = {"kind": "graphic", "svg": "pedestal.svg"}
    slots = [(len(CARS), -SPACING)] + [(n, (n - 1) * SPACING) for n in CARS] + [(1, len(CARS) * SPACING)]
    stands, cars, locks, prices = [], [], [], []
    for i, (n, x) in enumerate(slots):
        stands.append({"name": f"stand{i}", "symbol": "CarTurntable", "x": x, "y": STAND_Y})
        cars.append({"name": f"car{n}", "symbol": f"CarPicture{n}", "x": x, "y": 0,
                     "scaleX": PICTURE_SCALE, "scaleY": PICTURE_SCALE})
        if n in PRICES:
            locks.append({"name": f"lock{n}", "symbol": "CarPadlock", "x": x, "y": LOCK_Y.get(n, -10)})
            prices.append({"name": f"show{n}", "symbol": f"CarPrice{n}", "x": x, "y": PRICE_Y})
    s["CarStrip"] = {"children": stands + cars + locks + prices}
    return {"symbols": s}


AREAS = (("wheel", "mc"), ("light", "mc1"), ("bumper", "mc2"))


def detail_manifest():
    s = {"CarDetailHand": {"children": [{"name": "hand", "svg": "hand.svg"}]}}
    for n in CARS:
        f = f"detail{n}.svg"
        children = []
        for k, (area, target) in enumerate(AREAS, 1):
            s[f"CarDetailClean{n}_{k}"] = {"children": [{"name": "clean", "svg": f, "id": f"{area}_clean"}]}
            children.append({"name": "area", "svg": f, "id": f"{area}_base", "span": k})
            children.append({"name": target, "symbol": f"CarDetailClean{n}_{k}", "span": k})
        children.append({"name": "hands", "symbol": "CarDetailHand", "x": 150, "y": 120})
        s[f"CarDetailInner{n}"] = {"frames": 3, "stop": True, "children": children}
    s["CarDetail"] = {"frames": len(CARS), "stop": True, "children": [
        {"name": "innerMC", "symbol": f"CarDetailInner{n}", "span": n} for n in CARS]}
    return {"symbols": s}


def dump(obj, indent=0):
    """JSON with every small object or list on one line, so a child is one line to edit."""
    flat = json.dumps(obj)
    if len(flat) + indent <= 118 or not isinstance(obj, (dict, list)):
        return flat if indent else flat + "\n"
    pad, inner = " " * indent, " " * (indent + 2)
    if isinstance(obj, dict):
        items = [f"{inner}{json.dumps(k)}: {dump(v, indent + 2)}" for k, v in obj.items()]
        text = "{\n" + ",\n".join(items) + "\n" + pad + "}"
    else:
        text = "[\n" + ",\n".join(inner + dump(v, indent + 2) for v in obj) + "\n" + pad + "]"
    return text if indent else text + "\n"
