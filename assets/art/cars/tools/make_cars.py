#!/usr/bin/env python3
"""Writes the car drawings (assets/art/cars/*.svg). Run from anywhere:
   python3 assets/art/cars/tools/make_cars.py [--manifests]
It always rewrites the decoration manifests (parts.json, dress.json, review.json); with
--manifests it also rewrites cars.json (with the wash marks of wash_marks.py), strip.json
and detail.json. After a change to the foam areas, run bubble_layouts.py too."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
OUT = os.path.dirname(HERE)

import detail  # noqa: E402
import dress_manifest  # noqa: E402
import dress_ui  # noqa: E402
import head  # noqa: E402
import manifest  # noqa: E402
import props  # noqa: E402
import side  # noqa: E402
import skins  # noqa: E402
import stickers  # noqa: E402
import toppers  # noqa: E402
import wash_marks  # noqa: E402
from side_cars import CARS  # noqa: E402


WITH_HEAD = True


def write(name, text):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text)


def main():
    if len(CARS) != len(head.HEADS) or len(CARS) != len(manifest.CARS):
        raise SystemExit(f"{len(manifest.CARS)} cars in assets/game.json, {len(CARS)} side views, {len(head.HEADS)} fronts")
    for n, car in enumerate(CARS, 1):
        write(f"side{n}.svg", side.side_svg(car, n))
        write(f"skin{n}.svg", skins.skin_svg(car, n))
    for n, h in enumerate(head.HEADS, 1):
        write(f"head{n}.svg", head.head_svg(h, n))
    for n, car in enumerate(CARS, 1):
        write(f"detail{n}.svg", detail.detail_svg(car, n))
    write("stickers.svg", stickers.stickers_svg())
    write("toppers.svg", toppers.toppers_svg())
    write("dress_ui.svg", dress_ui.ui_svg())
    write("dress_board.svg", dress_ui.board_svg())
    # The decoration manifests are generated only: no hand edits go into them.
    write("parts.json", manifest.dump(manifest.parts_manifest(CARS)))
    write("dress.json", manifest.dump(dress_manifest.dress_manifest(CARS)))
    write("review.json", manifest.dump(dress_manifest.review_manifest(CARS)))
    write("padlock.svg", props.padlock_svg())
    write("pricetag.svg", props.pricetag_svg())
    write("pedestal.svg", props.pedestal_svg())
    write("hand.svg", props.hand_svg())
    wash_marks.write_svgs(write)
    if "--manifests" in sys.argv:
        write(os.path.join("..", "cars.json"), manifest.dump(manifest.top_manifest(WITH_HEAD)))
        write("strip.json", manifest.dump(manifest.strip_manifest()))
        write("detail.json", manifest.dump(manifest.detail_manifest()))


if __name__ == "__main__":
    main()
