#!/usr/bin/env bash
# The arm64 build (cmake --preset arm64) played headless under qemu-user: the title, the
# car choice browsed both ways and the wash reached, as the package test plays it.
# Skipped (exit 77) when there is no arm64 build.
#   arm64_title_and_cars.sh SOURCE_DIR [ARM64_BUILD_DIR]
set -euo pipefail
src=$1
build=${2:-$src/build/arm64}
game="$build/carwash"
if [ ! -x "$game" ]; then
  echo "no arm64 build in $build (cmake --preset arm64 && cmake --build --preset arm64): skipped"
  exit 77
fi
file -b "$game" | grep -q "ARM aarch64" || { echo "$game is not an ARM aarch64 program: $(file -b "$game")" >&2; exit 1; }
qemu=$(command -v qemu-aarch64-static || command -v qemu-aarch64) ||
  { echo "no qemu-user for aarch64 (scripts/install-deps.sh --cross arm64)" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy HOME="$scratch/home"
export XDG_DATA_HOME="$scratch/xdg-data" XDG_CACHE_HOME="$scratch/xdg-cache" XDG_CONFIG_HOME="$scratch/xdg-config"
mkdir -p "$HOME"
"$qemu" "$game" --headless --offline --no-print --data-dir "$scratch/data" --fresh-data \
  --script "$src/tests/package/title_and_cars.txt" >"$scratch/out" 2>&1 || { cat "$scratch/out" >&2; exit 1; }
grep -qF "[currentStep:] 2" "$scratch/out" || { cat "$scratch/out" >&2; echo "the wash was not reached" >&2; exit 1; }
echo "arm64 build under $(basename "$qemu"): title, car choice and the wash reached"
