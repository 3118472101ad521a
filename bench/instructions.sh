#!/bin/sh
# Instruction counts of the game's screens, where timings are too noisy (a shared
# machine): each scene script of bench/scenes runs under callgrind with a frame profile;
# per profile mark it prints the instructions of our drawing (Renderer::renderFrame) and
# of the raw pixman floor of the same frames (PixmanFloor::drawFrame, frames that redrew
# something), and their ratio. Usage: bench/instructions.sh BUILD_DIR [WIDTHxHEIGHT]
set -eu
build=${1:?usage: $0 BUILD_DIR [WIDTHxHEIGHT]}
size=${2:-1024x680}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for script in "$here"/scenes/*.txt; do
  name=$(basename "$script" .txt)
  SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=dummy valgrind --tool=callgrind -q \
    --callgrind-out-file="$work/$name.cg" \
    '--toggle-collect=*Renderer::renderFrame*' '--toggle-collect=*PixmanFloor::drawFrame*' \
    "$build/carwash" --headless --seed 1 --script "$script" --data-dir "$work/data-$name" --fresh-data \
    --frame-profile "$work/$name.tsv" --window-size "$size" > /dev/null
  for dump in "$work/$name.cg".*; do
    mark=$(sed -n 's/^desc: Trigger: Client Request: mark //p' "$dump")
    [ "$mark" = "-" ] && continue
    ours=$(callgrind_annotate --inclusive=yes "$dump" 2>/dev/null | grep -m1 'Renderer::renderFrame' | awk '{gsub(",","",$1); print $1}')
    floor=$(callgrind_annotate --inclusive=yes "$dump" 2>/dev/null | grep -m1 'PixmanFloor::drawFrame' | awk '{gsub(",","",$1); print $1}')
    awk -v n="$name / $mark" -v s="$size" -v o="${ours:-0}" -v f="${floor:-0}" \
      'BEGIN { printf "%-32s %-10s ours %14.0f  floor %14.0f  ratio %5.2f\n", n, s, o, f, (f > 0 ? o / f : 0) }'
  done
done
