#!/usr/bin/env bash
# The promotion client against the reference server's large and hostile answers, each a
# headless run of bench/promo/scale.txt in an SDL window with the frame profile:
#   bench/promo/hostile.sh [BUILD_DIR] [WORK_DIR]
# Prints per case the display nodes alive and resident memory at each `stats`, the peak
# resident memory, and the longest frame after the title (headless frames include their
# waits for the image decoder's and the answer reader's workers, which a window run does
# not make); then the window program (real clock, no input) against many-scans: the
# process's CPU over each 10 s and the pictures fetched.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build/release}"
work="${2:-$(mktemp -d)}"
fixture="$here/../../tests/server/fixture.sh"
cases=(
  "usual games:"
  "10 000 games:--fault auth,catalogue,campaign=many-games"
  "30 games of 4096 x 4096 icons:--fault images=huge-pictures --fault auth,catalogue,campaign=many-games --many-games 30"
  "answers nested 150 000 deep:--fault api,consent=deep"
)
for c in "${cases[@]}"; do
  name="${c%%:*}" args="${c#*:}"
  dir="$work/$(echo "$name" | tr -c 'a-z0-9' '_')"
  rm -rf "$dir" && mkdir -p "$dir"
  # shellcheck disable=SC2086
  bash "$fixture" start "$build/server/carwash_promo_server" "$dir/server" $args
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy bash "$fixture" run "$dir/server" -- "$build/carwash" --headless --seed 1 \
    --script "$here/scale.txt" --data-dir "$dir/data" --fresh-data --frame-profile "$dir/profile.tsv" \
    --window-size 1024x680 --window-backend surface >"$dir/out.txt" 2>&1 || echo "$name: the run failed (see $dir/out.txt)"
  bash "$fixture" stop "$dir/server"
  echo "== $name"
  grep -E '^\[stats\]' "$dir/out.txt" | sed 's/^/  /' || true
  grep -E '^# peak_rss_mib' "$dir/profile.tsv" | sed 's/^/  /' || true
  awk -F'\t' '$1 !~ /^#/ && NR > 2 && $2 != "-" && $3 + 0 > m { m = $3 + 0; f = $1 } END { printf "  longest frame after the title: %.1f ms (frame %s)\n", m, f }' "$dir/profile.tsv"
  grep -c 'nested deeper' "$dir/out.txt" | sed 's/^/  answers refused as nested too deep: /' || true
done

echo "== many-scans, the window program"
dir="$work/scans"
rm -rf "$dir" && mkdir -p "$dir"
bash "$fixture" start "$build/server/carwash_promo_server" "$dir/server" --fault images=many-scans
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy bash "$fixture" run "$dir/server" -- "$build/carwash" --data-dir "$dir/data" \
  --window-size 1024x680 >"$dir/out.txt" 2>&1 &
sleep 2
pid=$(pgrep -n -f "carwash --promo-api-url.*$dir/data")
hz=$(getconf CLK_TCK)
before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
for i in $(seq 1 9); do
  sleep 10
  now=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  echo "  $((i * 10)) s: CPU $(((now - before) * 100 / hz / 10)) % of a core, pictures fetched $(grep -c '"images"' "$dir/server/requests.jsonl")"
  before=$now
done
kill "$pid"
bash "$fixture" stop "$dir/server"
echo "  decodes past the 2 s limit (banner): $(grep -c 'longer than 2000 ms' "$dir/out.txt")"
