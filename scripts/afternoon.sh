#!/usr/bin/env bash
# A long afternoon of play: the whole game played through ROUNDS times (default 50) in one
# run, with the counts of what the game holds after each round (display nodes alive and on
# the stage, listener registrations, running timers, active tweens, resident memory).
# Fails when any count but memory grows after the first rounds, or resident memory grows
# by more than 4 MiB over the last half of the rounds.
#   scripts/afternoon.sh [ROUNDS] [BINARY]    (default: the release build, built when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-50}"
game="${2:-build/release/carwash}"
if [ ! -x "$game" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target carwash
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
{
  echo 'wait-for "[currentStep:] 0" 200'
  echo 'stats'
  for _ in $(seq 1 "$rounds"); do
    cat tests/proofs/round.txt
    echo 'wait 60'
    echo 'stats'
  done
  echo 'quit'
} >"$work/afternoon.txt"
"$game" --headless --seed 1 --offline --print-to "$work/prints" --script "$work/afternoon.txt" \
  --data-dir "$work/data" --fresh-data >"$work/out" 2>&1 || { tail -20 "$work/out" >&2; exit 1; }
grep '^\[stats\]' "$work/out" | python3 tests/proofs/flat_counts.py "$rounds"
