#!/usr/bin/env bash
# A child at the screen: for each seed, random input (taps, drags, presses held, two
# fingers, the back and menu keys, trips to the background) on every step from the title
# to the final picture and round again, each followed by a tap on the step's own control
# that must still lead on. Runs the test build (ASan, UBSan, leak check), so any sanitizer
# report fails the run too.
#   scripts/monkey.sh [SEEDS] [EVENTS_PER_STEP] [BINARY]   (defaults: 4 seeds, 1150 events)
# FIRST_SEED=N starts the seeds at N (to run several side by side).
# MISSING_STEPS="7 8" runs a tree that lacks those steps: their pictures in the steps
# panel are never pressed and the way on passes over them.
# ONLINE=DIR plays against the reference promotion server of the fixture in DIR (started
# with tests/server/fixture.sh start; a new one of its own with ONLINE=start), so the
# catalogue, its grown-ups' check and the consent bar are there to be met; else offline.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-4}"
events="${2:-1150}"
game="${3:-build/test/carwash}"
if [ ! -x "$game" ]; then
  cmake --preset test >/dev/null
  cmake --build --preset test --target carwash
fi
work="$(mktemp -d)"
online="${ONLINE:-}"
if [ "$online" = start ]; then
  server="$(dirname "$game")/server/carwash_promo_server"
  online="$work/server"
  bash tests/server/fixture.sh start "$server" "$online" >/dev/null
  trap 'bash tests/server/fixture.sh stop "$online"; rm -rf "$work"' EXIT
else
  trap 'rm -rf "$work"' EXIT
fi
run_game=("$game" --offline)
[ -z "$online" ] || run_game=(bash tests/server/fixture.sh run "$online" -- "$game")
rounds=2
steps=11
# What a parent would close before handing the device back, topmost first: the grown-ups'
# check over an ad, an ad's store page and the ad, the rating prompt, the exit dialog, the
# grown-ups' check, the catalogue of more games, the privacy policy. The taps that lead on
# close them first when open.
close="adScreen/adultGate/card/btnClose adScreen/storePage/btnBack adScreen/btnClose ratingDialog/panel/btnLater leaveui/leave_ui/leaveui_no
  leaveui/resume_ui adultGate/card/btnClose moreGamesApp/mcHead/btnClose privacyPolicy/btnClose"
close="$(echo $close)"
# The exit dialog's yes ends the game, as it should: the child never finds it here.
skip="" avoid=" leaveui/leave_ui/leaveui_yes"
for s in ${MISSING_STEPS:-}; do skip="$skip $s" avoid="$avoid main/skipPanel/p$s"; done
[ -z "$skip" ] || skip="skip$skip"
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
total=0 frames=0
for seed in $(seq "${FIRST_SEED:-1}" $(("${FIRST_SEED:-1}" + seeds - 1))); do
  script="$work/monkey-$seed.txt"
  {
    echo 'wait-for "[currentStep:] 0" 200'
    echo 'wait-node main/stepMC/btnPlay 200'
    for visit in $(seq 1 $((rounds * steps))); do
      echo "monkey $((seed * 1000 + visit)) $events$avoid"
      echo "lead-on 400 $skip $close"
    done
    echo 'quit'
  } >"$script"
  out="$work/monkey-$seed.out"
  if ! "${run_game[@]}" --headless --seed "$seed" --print-to "$work/prints" --script "$script" \
      --data-dir "$work/data-$seed" --fresh-data >"$out" 2>&1 || grep -q "runtime error:\|Sanitizer" "$out"; then
    mkdir -p build/monkey && cp "$out" "$script" build/monkey/
    grep -E "monkey-$seed.txt:|runtime error:|ERROR: |SUMMARY" "$out" | head -20 >&2
    echo "monkey: seed $seed fails; its script and output are in build/monkey/" >&2
    exit 1
  fi
  n=$(grep -c '^\[monkey\]' "$out")
  f=$(grep '^\[monkey\]' "$out" | awk '{s += $5} END {print s + 0}')
  total=$((total + n * events)) frames=$((frames + f))
  seen=$(grep '^\[currentStep:\]' "$out" | awk '{print $2}' | sort -n | uniq | tr '\n' ' ')
  echo "seed $seed: $((n * events)) events over $f frames, $(grep -c '^\[currentStep:\]' "$out") step changes, steps seen: $seen; clean"
done
echo "monkey: $total events over $seeds seeds ($frames frames), $rounds rounds of $steps steps each, ${online:+online, }no crash, no sanitizer report, every step led on"
