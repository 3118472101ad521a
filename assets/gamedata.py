"""The game's numbers (assets/game.json), as the art generators read them; the game has
the same file built in. Import after putting this folder on sys.path."""
import json
import os

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "game.json")
with open(PATH) as f:
    DATA = json.load(f)

CARS = range(1, len(DATA["cars"]) + 1)  # the car numbers, 1 to the number of cars
STEPS = DATA["steps"]
DECORATIONS = DATA["decorations"]


def car(n):
    """The data of car n (1-based)."""
    return DATA["cars"][n - 1]
