#!/usr/bin/env python3
"""Writes the bubble layouts of the rinse steps (src/game/steps/BubbleLayouts.cpp) from
the cars' foam areas: the points where a rinse step puts foam when the car came without
enough of it, in the bubble layer's coordinates.

    python3 assets/art/cars/tools/bubble_layouts.py

Side view (one layout per car): 221 points on the foam area of every car come first, and
are the whole layout of car 2; each other car adds points of its own where only it has
paint, and lists some points twice (two bubbles at one place). Front view: one layout of
175 points on the front of every car. The counts, bounds and end points are fixed figures
of the game; the rest is laid on a jittered grid, seeded, so every run writes the same."""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

sys.path.insert(0, os.path.join(HERE, "..", "..", ".."))
import gamedata  # noqa: E402  (assets/game.json: each car's entries, distinct points and last entry)
from wash_marks import FRONT_LAYER_AT, HEAD_AREAS, HEAD_AT, LAYER_AT, SIDE_AREAS, SIDE_AT  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "src", "game", "steps", "BubbleLayouts.cpp"))

SHARED = 221
FIRST = [(53.6, 223), (75.6, 223), (101.6, 223)]
# car: (entries, distinct, last entry); car 2 is the shared points alone.
CARS = {n: (gamedata.car(n)["rinse"]["bubbles"], gamedata.car(n)["rinse"]["distinct"],
            tuple(gamedata.car(n)["rinse"]["last"])) for n in gamedata.CARS}
X_MIN, X_MAX, Y_MIN, Y_MAX = -18.4, 673.85, 15.75, 447.7
# The left end is reached by a point of car 6 (car 5's last point is the right end); the
# other coordinate is the first that fits, scanned from the middle. The points keep within
# Y_MIN..Y_MAX, but the layer spreads them the cars' whole length, so the cars' height
# takes less than that range.
EXTREMES = [(6, "x", X_MIN)]
FRONT_FIRST = [(562.75, 25.3), (584.75, 25.3), (605.75, 25.3)]
FRONT_LAST = (644.8, 2.3)
FRONT_COUNT = 175
FX_MIN, FX_MAX, FY_MIN, FY_MAX = 468.7, 768.8, 2.3, 341.4
FRONT_EXTREMES = [("x", FX_MIN), ("x", FX_MAX)]  # y keeps within FY_MIN..FY_MAX
MARGIN = 5  # car units between a point and the edge of a foam area
# The first and last entries are fixed figures: on a car whose outline they miss, they lie
# at most this far (stage units) off its foam area, so their bubbles still touch the car.
FIXED_REACH = 32


def stage(p, layer=LAYER_AT):
    return layer[0] + layer[2] * p[0], layer[1] + layer[2] * p[1]


def on_side(car, p):
    x, y = stage(p)
    return SIDE_AREAS[car - 1].holds(x - SIDE_AT[0], y - SIDE_AT[1], MARGIN)


def near_side(car, p):
    """On the car's foam area, or within FIXED_REACH of it."""
    x, y = stage(p)
    area = SIDE_AREAS[car - 1]
    return area.contains(x - SIDE_AT[0], y - SIDE_AT[1]) or any(
        area.contains(x - SIDE_AT[0] + r * math.cos(a * math.pi / 8), y - SIDE_AT[1] + r * math.sin(a * math.pi / 8))
        for r in range(4, FIXED_REACH + 1, 4) for a in range(16))


def on_front(car, p):
    x, y = stage(p, FRONT_LAYER_AT)
    return HEAD_AREAS[car - 1].holds((x - HEAD_AT[0]) / HEAD_AT[2], (y - HEAD_AT[1]) / HEAD_AT[2], MARGIN)


def reach(axis, value, fits, lo, hi):
    """A point with `value` on the axis and the other coordinate the nearest to the middle that fits."""
    mid = (lo + hi) / 2
    for k in range(0, int((hi - lo) * 2)):
        other = round(mid + (k // 2) * 0.5 * (1 if k % 2 else -1), 2)
        p = (value, other) if axis == "x" else (other, value)
        if fits(p):
            return p
    raise SystemExit(f"no point at {axis} = {value} fits")


def grid(rnd, x0, x1, y0, y1, step_x, step_y, keep):
    """Jittered grid points (two decimals) inside the box, rows top to bottom, kept by `keep`."""
    out = []
    y = y0
    while y <= y1:
        x = x0
        while x <= x1:
            p = (round(x + rnd.uniform(-3, 3), 2), round(y + rnd.uniform(-3, 3), 2))
            if x0 <= p[0] <= x1 and y0 <= p[1] <= y1 and keep(p):
                out.append(p)
            x += step_x
        y += step_y
    return out


def thin(points, count, rnd, fixed=()):
    """`count` points: the fixed ones first, then evenly spread picks of the others."""
    rest = [p for p in points if p not in fixed]
    if len(rest) < count - len(fixed):
        raise SystemExit(f"only {len(rest)} points where {count - len(fixed)} are needed")
    step = len(rest) / (count - len(fixed))
    picked = [rest[int(i * step)] for i in range(count - len(fixed))]
    return list(fixed) + picked


def side_layouts():
    rnd = random.Random(7)
    everywhere = lambda p: all(on_side(c, p) for c in CARS)  # noqa: E731
    for p in FIRST + [CARS[2][2]]:
        assert all(near_side(c, p) for c in CARS), p
    shared_pool = grid(rnd, X_MIN + 4, X_MAX - 4, Y_MIN + 4, Y_MAX - 4, 18, 15, everywhere)
    shared_pool = [p for p in shared_pool if p not in FIRST and p != CARS[2][2]]
    shared = FIRST + thin(shared_pool, SHARED - len(FIRST) - 1, rnd) + [CARS[2][2]]
    assert len(set(shared)) == SHARED
    layouts = {2: shared}
    for car, (entries, distinct, last) in CARS.items():
        if car == 2:
            continue
        assert near_side(car, last), (car, last)
        own = [reach(axis, v, lambda p, car=car: on_side(car, p), *((Y_MIN, Y_MAX) if axis == "x" else (X_MIN, X_MAX)))
               for c, axis, v in EXTREMES if c == car]
        for p in own:
            assert on_side(car, p), (car, p)
        pool = grid(rnd, X_MIN + 4, X_MAX - 4, Y_MIN + 4, Y_MAX - 4, 16, 14,
                    lambda p, car=car: on_side(car, p) and not everywhere(p))
        pool = [p for p in pool if p != last and p not in own]
        new = thin(pool, distinct - SHARED - 1, rnd, own) + [last]
        repeats = entries - SHARED - len(new)
        twice = [new[int(i * len(new) / repeats) % len(new)] if i % 2 else shared[int(i * SHARED / repeats)]
                 for i in range(repeats)]
        extra = new[:-1] + twice
        rnd.shuffle(extra)
        layouts[car] = shared + extra + [last]
        assert len(layouts[car]) == entries and len(set(layouts[car])) == distinct, car
    return layouts


def front_layout():
    rnd = random.Random(11)
    everywhere = lambda p: all(on_front(c, p) for c in CARS)  # noqa: E731
    for p in FRONT_FIRST + [FRONT_LAST]:
        assert everywhere(p), p
    extremes = [reach(axis, v, everywhere, *((FY_MIN, FY_MAX) if axis == "x" else (FX_MIN, FX_MAX)))
                for axis, v in FRONT_EXTREMES]
    pool = grid(rnd, FX_MIN + 4, FX_MAX - 4, FY_MIN + 4, FY_MAX - 4, 15, 15, everywhere)
    pool = [p for p in pool if p not in FRONT_FIRST + extremes and p != FRONT_LAST]
    middle = thin(pool, FRONT_COUNT - len(FRONT_FIRST) - 1, rnd, extremes)
    return FRONT_FIRST + middle + [FRONT_LAST]


def text(points):
    return ";".join(f"{x:g},{y:g}" for x, y in points)


def main():
    side = side_layouts()
    front = front_layout()
    lines = ["// Written by assets/art/cars/tools/bubble_layouts.py from the cars' foam areas; do not edit.",
             '#include "game/steps/BubbleData.h"', "", "// clang-format off", "namespace game {", "",
             "const std::vector<const char*>& BubbleData::texts() {",
             "  static const std::vector<const char*> t = {"]
    lines += [f'      "{text(side[c])}",' for c in CARS]
    lines += ["  };", "  return t;", "}", "",
              "const std::vector<const char*>& BubbleData1::texts() {",
              f'  static const char* const front = "{text(front)}";',
              f"  static const std::vector<const char*> t({len(CARS)}, front);",
              "  return t;", "}", "", "}  // namespace game", "// clang-format on", ""]
    with open(OUT, "w") as f:
        f.write("\n".join(lines))
    print(f"wrote {OUT}")


if __name__ == "__main__":
    main()
