#!/bin/sh
# Instruction counts of the game's screens, where timings are too noisy (a shared
# machine): each scene script of bench/scenes (or those named) runs under callgrind with
# a frame profile, against the reference promotion server; per profile mark it prints the
# instructions of our drawing (Renderer::renderFrame) and of the raw pixman floor of the
# same frames (PixmanFloor::drawFrame: the same damaged rectangles), and their ratio.
# Usage: bench/instructions.sh BUILD_DIR [WIDTHxHEIGHT [SCENE...]]
set -eu
build=${1:?usage: $0 BUILD_DIR [WIDTHxHEIGHT [SCENE...]]}
size=${2:-1024x680}
[ $# -ge 2 ] && shift 2 || shift $#
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
"$build/server/carwash_promo_server" --port-file "$work/port" --log "$work/requests.jsonl" --lifetime 3600 \
  </dev/null >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 200); do [ -s "$work/port" ] && break; sleep 0.05; done
base="http://127.0.0.1:$(cat "$work/port")/"
if [ $# -eq 0 ]; then set -- "$here"/scenes/*.txt; fi
for script in "$@"; do
  case "$script" in */*) ;; *) script="$here/scenes/$script.txt" ;; esac
  name=$(basename "$script" .txt)
  SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=dummy valgrind --tool=callgrind -q \
    --callgrind-out-file="$work/$name.cg" \
    '--toggle-collect=*Renderer::renderFrame*' '--toggle-collect=*PixmanFloor::drawFrame*' \
    "$build/carwash" --headless --seed 1 --script "$script" --data-dir "$work/data-$name" --fresh-data \
    --frame-profile "$work/$name.tsv" --window-size "$size" \
    --promo-api-url "$base" --promo-image-url "$base" --privacy-policy-url "${base}privacy.mobile.html" \
    --privacy-euzone-url "${base}cookie.privacy.php" --privacy-learn-more-url "${base}learn-more" > /dev/null
  for dump in "$work/$name.cg".*; do
    mark=$(sed -n 's/^desc: Trigger: Client Request: mark //p' "$dump")
    [ "$mark" = "-" ] && continue
    ours=$(callgrind_annotate --inclusive=yes "$dump" 2>/dev/null | grep -m1 'Renderer::renderFrame' | awk '{gsub(",","",$1); print $1}')
    floor=$(callgrind_annotate --inclusive=yes "$dump" 2>/dev/null | grep -m1 'PixmanFloor::drawFrame' | awk '{gsub(",","",$1); print $1}')
    awk -v n="$name / $mark" -v s="$size" -v o="${ours:-0}" -v f="${floor:-0}" \
      'BEGIN { printf "%-32s %-10s ours %14.0f  floor %14.0f  ratio %5.2f\n", n, s, o, f, (f > 0 ? o / f : 0) }'
    [ -n "${KEEP_DUMPS:-}" ] && cp "$dump" "$KEEP_DUMPS/$name-$mark.cg"
  done
done
