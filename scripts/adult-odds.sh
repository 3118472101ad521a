#!/usr/bin/env bash
# The grown-up's check against a child bashing the screen. With the catalogue of more
# games open, RUNS runs (default 1000) of random taps: 120 taps each at a child's pace
# (about a minute), half anywhere and half on something drawn (a row, a key of the check,
# its close button; never the catalogue's own close button), over the catalogue and
# every check its rows open. Each run has a seed of its own, taken from SEED, and starts
# after two quiet minutes, as a new child would find the game. Prints one line,
# "[adult-odds] RUNS runs, K passed": the runs in which some check let a store page open.
# It fails when more than one run in a hundred passed (one is allowed in fewer runs).
#   scripts/adult-odds.sh [RUNS] [SEED] [BINARY]   (defaults: 1000 runs, seed 1, the release build)
# The reference promotion server beside BINARY (its folder's server/carwash_promo_server)
# serves the catalogue; both are built when the default binary is missing. KEEP=FILE keeps
# the run's trace output in FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-1000}"
seed="${2:-1}"
game="${3:-build/release/carwash}"
server="$(dirname "$game")/server/carwash_promo_server"
if [ ! -x "$game" ] || [ ! -x "$server" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target carwash carwash_promo_server
fi
export SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
work="$(mktemp -d)"
fixture=tests/server/fixture.sh
trap 'bash "$fixture" stop "$work/server" 2>/dev/null || true; rm -rf "$work"' EXIT
bash "$fixture" start "$server" "$work/server"
{
  echo 'wait-for "ANSWER  FROM  SERVER" 20000'
  echo 'wait-for "[currentStep:] 0" 400'
  echo 'wait-node main/stepMC/btnPlay 400'
  echo 'tap main/stepMC/btnPlay'
  echo 'wait-for "[currentStep:] 1" 200'
  echo 'wait 40'
  echo 'tap main/btnMoreGame'
  # Every row's icon, so the rows stand as a child sees them.
  echo 'wait-node moreGamesApp/rows/strip/row10/ico/icon 20000'
  for run in $(seq 1 "$runs"); do
    echo "wait 2900"
    echo "random-taps $((seed * 1000003 + run)) 120 moreGamesApp/mcHead/btnClose"
  done
  echo 'quit'
} >"$work/odds.txt"
bash "$fixture" run "$work/server" -- "$game" --headless --seed "$seed" --script "$work/odds.txt" \
  --data-dir "$work/data" --fresh-data >"$work/out" 2>&1 || { tail -20 "$work/out" >&2; exit 1; }
[ -z "${KEEP:-}" ] || cp "$work/out" "$KEEP"
# A run passed when a check was passed before its closing line.
awk -v runs="$runs" '
  /^\[adult\] check passed/ { passed = 1 }
  /^\[random-taps\] / { done++; k += passed; passed = 0 }
  END {
    if (done != runs) { print "adult-odds: " done " of " runs " runs ended" > "/dev/stderr"; exit 1 }
    print "[adult-odds] " runs " runs, " k " passed"
    if (k > (runs < 100 ? 1 : runs / 100)) { print "adult-odds: more than one run in a hundred passed" > "/dev/stderr"; exit 1 }
  }' "$work/out"
