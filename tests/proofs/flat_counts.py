"""Reads the `stats` lines of a long run (one before the first round, one after each) and
prints the table of figures; fails when a count grows after the first rounds."""
import sys

SETTLE = 3  # rounds allowed to fill caches and first-use singletons
RSS_SLACK_KB = 4096


def main(rounds):
    rows = []
    for line in sys.stdin:
        words = line.split()[1:]
        rows.append({words[i]: int(words[i + 1]) for i in range(0, len(words), 2)})
    if len(rows) != rounds + 1:
        sys.exit(f"expected {rounds + 1} stats lines, got {len(rows)}")
    keys = list(rows[0])
    print("| after round | " + " | ".join(keys) + " |")
    print("|---" * (len(keys) + 1) + "|")
    for n, row in enumerate(rows):
        if n in (0, 1, 2, SETTLE, 10, rounds // 2, rounds) or n == rounds:
            print(f"| {n} | " + " | ".join(str(row[k]) for k in keys) + " |")
    faults = []
    base = rows[SETTLE]
    for k in keys:
        if k == "rss_kb":
            continue
        top = max(r[k] for r in rows[SETTLE:])
        if top > base[k]:
            faults.append(f"{k} grows after round {SETTLE}: {base[k]} then up to {top}")
    half = rows[rounds // 2]["rss_kb"]
    if rows[rounds]["rss_kb"] - half > RSS_SLACK_KB:
        faults.append(f"resident memory grows from {half} kB (round {rounds // 2}) to {rows[rounds]['rss_kb']} kB")
    for f in faults:
        print("afternoon:", f, file=sys.stderr)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main(int(sys.argv[1]))
