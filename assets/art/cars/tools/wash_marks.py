"""The wash marks of the cars: the foam area "gr" (where foam sticks), the hidden foam
boxes, the wet stains and the drips, for the side view (CarSide) and the front view
(CarHead) of every car; and where the wash frames put the car, its front view and the
bubble layer, which the bubble layouts are measured in."""
import head
from shapes import Area
from side_cars import CARS
from svgkit import *

# Stage placement of the wash frames (main clip frames 3 to 7), shared with the shell's
# manifest: the side view, the front view (x, y, scale) and the two bubble layers (x, y,
# scale), the side view's on frames 3 to 5 and the front view's on 6 and 7. Each layer is
# placed so that its layout's points spread over the whole of its view: the side layout's
# x from one end of the cars to the other, the front layout's across every front, as wide
# as the narrowest; the front view is drawn as wide as a side view is high, as a car is.
SIDE_AT = (474, 560)
HEAD_AT = (600, 452, 0.66)
LAYER_AT = (224, 245, 0.74)
FRONT_LAYER_AT = (-15.1, 355, 0.9941)

STAIN_SCALE = 0.7
BOX = 40  # foam boxes are BOX x BOX, origin at their top-left corner


def rrect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{x + r:g},{y:g} L{x + w - r:g},{y:g} Q{x + w:g},{y:g} {x + w:g},{y + r:g} "
            f"L{x + w:g},{y + h - r:g} Q{x + w:g},{y + h:g} {x + w - r:g},{y + h:g} L{x + r:g},{y + h:g} "
            f"Q{x:g},{y + h:g} {x:g},{y + h - r:g} L{x:g},{y + r:g} Q{x:g},{y:g} {x + r:g},{y:g} Z")


# ---------------------------------------------------------------- foam areas

def side_shapes(car):
    """Path data of car N's side-view foam area: paint, windows, wheels, bumpers."""
    ds = list(car["paint"]) + list(car["windows"])
    for x, r in car["wheels"]:
        ds.append(f"M{x - r:g},{-r:g} A{r:g},{r:g} 0 1 1 {x + r:g},{-r:g} A{r:g},{r:g} 0 1 1 {x - r:g},{-r:g} Z")
    for x, y, w, h in car["bumpers"]:
        ds.append(rrect_d(x, y, w, h, 11))
    for x, y, w, h in car.get("chassis", []):
        ds.append(rrect_d(x, y, w, h, 24))
    return ds


def head_shapes(n):
    h = head.HEADS[n - 1]
    hw, top, bottom = h["hw"], h["top"], h["bottom"]
    monster = n == 5
    tw, ttop = h["tyre"]
    tx = hw - tw - (0 if monster else 14)
    ds = [head.cab_path(h["cb"], h["ct"], top + 30, h["roof"], h["rr"]), head.body_path(hw, top, bottom)]
    for sx in (-1, 1):
        ds.append(rrect_d(sx * tx - tw, ttop, 2 * tw, head.GROUND - ttop, 22))
        cx, cy = sx * (h["cb"] + 26), top + 6
        ds.append(f"M{cx - 22:g},{cy:g} A22,30 0 1 1 {cx + 22:g},{cy:g} A22,30 0 1 1 {cx - 22:g},{cy:g} Z")
    if monster:
        ds.append(rrect_d(-hw - 6, bottom - 18, 2 * hw + 12, 28, 14))
        ds.append(rrect_d(-150, 50, 300, 24, 12))
    else:
        ds.append(rrect_d(-hw - 12, bottom - 22, 2 * hw + 24, 34, 17))
    return ds


def area_of(ds):
    a = Area()
    for d in ds:
        a.path(d)
    return a


SIDE_AREAS = [area_of(side_shapes(c)) for c in CARS]
HEAD_AREAS = [area_of(head_shapes(n)) for n in range(1, len(CARS) + 1)]


def gr_svg(ds, view, comment):
    """The foam area as drawn: a pale silhouette (the game makes it invisible and hit-tests it)."""
    body = "".join(path(d, WHITE, WHITE, 5, 'fill-opacity="0.45" stroke-opacity="0.45"') for d in ds)
    return doc(view, group("gr", body), comment)


# ---------------------------------------------------------------- boxes, stains, drips

def boxes(area, x0, y0, x1, y1):
    """A grid of foam boxes over the area: a box stands where its middle is on it."""
    out = []
    y = y0
    while y + BOX <= y1 + BOX / 2:
        x = x0
        while x + BOX <= x1 + BOX / 2:
            if area.holds(x + BOX / 2, y + BOX / 2, 6):
                out.append((x, y))
            x += BOX
        y += BOX
    return out


# Stains: (x, y, scale, look) on the paint, away from the eyes; drips hang from the
# bottom edge of the body or a window, (x, y) = the top of the drop.
SIDE_STAINS = {
    1: [(-170, -100, 1.0, 1), (-60, -120, 0.9, 2), (60, -110, 1.0, 3), (160, -120, 0.9, 1), (-20, -60, 0.8, 2),
        (110, -60, 0.9, 3), (-120, -60, 0.8, 3), (60, -210, 0.8, 1), (190, -80, 0.8, 2), (-100, -160, 0.7, 3)],
    2: [(-170, -105, 1.0, 1), (-60, -130, 0.9, 2), (60, -120, 1.0, 3), (150, -130, 0.9, 1), (-20, -75, 0.8, 2),
        (100, -80, 0.9, 3), (-110, -80, 0.8, 3), (60, -215, 0.8, 1), (190, -100, 0.8, 2), (-100, -170, 0.7, 3)],
    3: [(-200, -130, 1.0, 1), (-60, -120, 0.9, 2), (40, -110, 1.0, 3), (140, -120, 0.9, 1), (-20, -70, 0.8, 2),
        (100, -70, 0.9, 3), (-120, -80, 0.8, 3), (200, -100, 0.8, 1), (220, -160, 0.7, 2), (-40, -220, 0.7, 3)],
    4: [(-200, -90, 1.0, 1), (-80, -110, 0.9, 2), (40, -110, 1.0, 3), (140, -120, 0.9, 1), (-20, -65, 0.8, 2),
        (100, -70, 0.9, 3), (-130, -70, 0.8, 3), (210, -90, 0.8, 1), (-40, -200, 0.7, 2), (200, -170, 0.6, 3)],
    5: [(-200, -170, 0.9, 1), (-80, -165, 0.8, 2), (60, -170, 0.9, 3), (170, -175, 0.9, 1), (110, -205, 0.6, 2),
        (-150, -40, 0.8, 3), (150, -40, 0.8, 1), (-60, -230, 0.6, 3), (220, -150, 0.6, 2), (-10, -160, 0.7, 1)],
    6: [(-200, -100, 1.0, 1), (-90, -110, 0.9, 2), (20, -110, 1.0, 3), (120, -150, 0.9, 1), (200, -120, 0.9, 2),
        (-30, -65, 0.8, 3), (90, -70, 0.8, 1), (-140, -70, 0.8, 3), (210, -70, 0.8, 2), (-200, -200, 0.7, 1)],
}
SIDE_DRIPS = {
    1: [(-160, -40), (-40, -40), (80, -40), (190, -40), (-60, -168)],
    2: [(-180, -50), (-40, -46), (80, -46), (200, -60), (-60, -162)],
    3: [(-200, -42), (-60, -42), (60, -42), (200, -42), (-60, -180)],
    4: [(-210, -40), (-60, -40), (60, -40), (220, -40), (-20, -146)],
    5: [(-200, -134), (-80, -134), (60, -134), (200, -134), (-60, -198)],
    6: [(-200, -40), (-80, -40), (40, -40), (180, -40), (-90, -160)],
}
HEAD_STAINS = [(-150, 30, 1.0, 1), (150, 40, 1.0, 2), (0, 110, 0.9, 3), (-70, -110, 0.8, 2), (80, -100, 0.8, 3),
               (-170, 110, 0.8, 3), (175, 110, 0.8, 1)]
HEAD_DRIPS = [(-120, 0), (120, 4), (-40, 0), (50, 0)]


def head_marks(n):
    """Front-view stains and drips of car N, moved onto its body where it is lower or narrower."""
    h = head.HEADS[n - 1]
    top = h["top"]
    stains = []
    for x, y, k, look in HEAD_STAINS:
        if y > 0:
            y = top + 40 + (y / 110) * (h["bottom"] - top - 70)
        else:
            y = h["roof"] + 60 + (y + 110) / 10 * (top - h["roof"] - 60) / 2
        stains.append((x, round(y), k, look))
    drips = [(x, top + 14 + (4 if x > 0 else 0)) for x, _ in HEAD_DRIPS]
    return stains, drips


def side_boxes(n):
    car = CARS[n - 1]
    half = car["length"] / 2
    return boxes(SIDE_AREAS[n - 1], -half - 10, -280, half + 10, 0)


def head_boxes(n):
    return boxes(HEAD_AREAS[n - 1], -300, -220, 300, 200)


def side_children(n):
    """Manifest children of CarSide frame N added after the car's own: foam area, boxes, stains, drips."""
    out = [{"name": "gr", "symbol": f"FoamArea{n}", "span": n}]
    out += [{"symbol": "FoamBox", "x": x, "y": y, "span": n} for x, y in side_boxes(n)]
    out += [{"symbol": "Waterstain", "x": x, "y": y, "scaleX": k * STAIN_SCALE, "scaleY": k * STAIN_SCALE, "span": n}
            for x, y, k, _ in SIDE_STAINS[n]]
    out += [{"symbol": "Drip", "x": x, "y": y, "span": n} for x, y in SIDE_DRIPS[n]]
    return out


def head_children(n):
    stains, drips = head_marks(n)
    out = [{"name": "gr", "symbol": f"FoamAreaHead{n}", "span": n}]
    out += [{"symbol": "FoamBox", "x": x, "y": y, "span": n} for x, y in head_boxes(n)]
    out += [{"symbol": "Waterstain", "x": x, "y": y, "scaleX": k * STAIN_SCALE, "scaleY": k * STAIN_SCALE, "span": n}
            for x, y, k, _ in stains]
    out += [{"symbol": "Drip", "x": x, "y": y, "span": n} for x, y in drips]
    return out


def area_symbols():
    s = {}
    for n in range(1, len(CARS) + 1):
        s[f"FoamArea{n}"] = {"class": "HiddenClip", "children": [{"svg": f"cars/foam{n}.svg", "id": "gr"}]}
        s[f"FoamAreaHead{n}"] = {"class": "HiddenClip", "children": [{"svg": f"cars/foamhead{n}.svg", "id": "gr"}]}
    return s


def write_svgs(write):
    for n in range(1, len(CARS) + 1):
        write(f"foam{n}.svg", gr_svg(side_shapes(CARS[n - 1]), (-280, -320, 560, 340),
                                     f"Foam area of car {n}, side view: paint, windows, wheels."))
        write(f"foamhead{n}.svg", gr_svg(head_shapes(n), (-310, -220, 620, 440),
                                         f"Foam area of car {n}, front view."))
