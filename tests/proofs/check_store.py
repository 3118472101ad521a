"""Checks the store a run printed with store-get: the gold spent from 100000 is exactly the
price of the cars and decorations bought. With --all, everything must be bought."""
import json
import sys

START_GOLD = 100000
CAR_PRICE = {1: 0, 2: 0, 3: 1800, 4: 5000, 5: 10000, 6: 50000}
ITEM_PRICES = {
    "item1": [0, 0, 0, 0, 0, 220, 400, 550, 750, 750, 750, 1000],
    "item2": [0, 0, 0, 0, 0, 80, 80, 120, 120, 120],
    "item3": [0, 0, 0, 0, 0, 100, 100, 100, 180, 180, 180, 180],
}
ALL_PURCHASES = 3 + sum(1 for prices in ITEM_PRICES.values() for p in prices if p > 0)


def main(path, want_all):
    values = {}
    with open(path, encoding="utf-8", errors="replace") as out:
        for line in out:
            if line.startswith("[store] Tobbler3 "):
                key, _, value = line[len("[store] Tobbler3 "):].partition(" = ")
                values[key] = json.loads(value)
            if "damaged store" in line:
                sys.exit(f"{path}: {line.strip()}")
    if "SCROE" not in values:
        sys.exit(f"{path}: the store was not read (the game did not start?)")
    gold = values["SCROE"]
    cars = values.get("LOCK") or []
    spent = sum(CAR_PRICE[c] for c in cars)
    bought = len([c for c in cars if CAR_PRICE[c] > 0])
    record = values.get("pet5")
    if record is not None:
        for part, prices in ITEM_PRICES.items():
            paid = [p for p, left in zip(prices, record[part]) if left == 0 and p > 0]
            spent += sum(paid)
            bought += len(paid)
    if START_GOLD - gold != spent:
        sys.exit(f"{path}: {START_GOLD - gold} gold spent, {spent} bought (cars {cars}, pet5 {record})")
    if want_all and (sorted(cars) != [3, 4, 5] or record is None or any(v != 0 for l in record.values() for v in l)):
        sys.exit(f"{path}: not everything was bought (cars {cars}, pet5 {record})")
    print(f"bought {bought} of {ALL_PURCHASES}")


if __name__ == "__main__":
    main(sys.argv[1], "--all" in sys.argv[2:])
