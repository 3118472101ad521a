#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it buys cars and decorations,
# starts it again on what was left and checks the store: the gold spent is exactly the
# price of what is bought, no store file is damaged, and the game still starts.
#   scripts/kill-purchases.sh [RUNS] [SEED] [BINARY]   (defaults: 1000 runs, seed 1)
# Uses the release build (built when missing) unless given another program. Each run
# starts from 100000 gold; the kill comes after a delay drawn from the seed, between the
# moment the car choice opens and the end of a whole buying run.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-1000}"
seed="${2:-1}"
RANDOM=$seed
game="${3:-build/release/carwash}"
if [ ! -x "$game" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target carwash
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
buy=tests/proofs/buy.txt
check=tests/proofs/check_store.txt
opts=(--headless --seed 1 --offline --no-print)

# A data folder holding only the game's store with the starting gold.
prepare() {
  rm -rf "$1"
  mkdir -p "$1/app/stores"
  touch "$1/.carwash-data"
  printf '{"SCROE":100000}' >"$1/app/stores/Tobbler3.json"
}

# How long one whole buying run takes here, and how much of it passes before the car
# choice opens (the start and the title), in milliseconds: the kills fall between the two.
prepare "$work/full"
start=$(date +%s%N)
"$game" "${opts[@]}" --script "$buy" --data-dir "$work/full" >"$work/full.out" 2>&1 ||
  { cat "$work/full.out" >&2; echo "the buying run fails without a kill" >&2; exit 1; }
span=$(( ($(date +%s%N) - start) / 1000000 ))
{ sed '/currentStep:\] 1/q' "$buy"; echo quit; } >"$work/start.txt"
prepare "$work/start"
start=$(date +%s%N)
"$game" "${opts[@]}" --script "$work/start.txt" --data-dir "$work/start" >/dev/null 2>&1
lead=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$lead" -lt "$span" ] || lead=0
python3 tests/proofs/check_store.py "$work/full.out" --all >/dev/null ||
  { echo "a buying run without a kill does not buy everything" >&2; exit 1; }

killed=0 finished=0 failed=0 none=0 some=0 all=0
for run in $(seq 1 "$runs"); do
  dir="$work/run"
  prepare "$dir"
  delay=$(( lead + (RANDOM * 32768 + RANDOM) % (span - lead + 1) ))
  "$game" "${opts[@]}" --script "$buy" --data-dir "$dir" >"$dir/buy.out" 2>&1 &
  pid=$!
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  if kill -KILL "$pid" 2>/dev/null; then killed=$((killed + 1)); else finished=$((finished + 1)); fi
  wait "$pid" 2>/dev/null || true
  if ! "$game" "${opts[@]}" --script "$check" --data-dir "$dir" >"$dir/check.out" 2>&1 ||
     ! python3 tests/proofs/check_store.py "$dir/check.out" >"$dir/bought" ||
     ls "$dir/app/stores" | grep -q damaged; then
    failed=$((failed + 1))
    keep="build/kill-purchases/seed-$seed-run-$run"
    mkdir -p "$keep" && cp -r "$dir"/. "$keep"/
    echo "run $run (kill after ${delay} ms): the store is wrong; kept in $keep" >&2
    tail -5 "$dir/check.out" >&2
  else
    read -r _ n _ of <"$dir/bought"
    if [ "$n" -eq 0 ]; then none=$((none + 1)); elif [ "$n" -eq "$of" ]; then all=$((all + 1)); else some=$((some + 1)); fi
  fi
done
echo "kill-purchases: $runs runs, $killed killed mid-run, $finished finished first; kills from ${lead} to ${span} ms"
echo "the store after the kill: nothing bought yet $none, part bought $some, everything bought $all"
echo "$((runs - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
