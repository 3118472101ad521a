#!/usr/bin/env bash
# Remakes the reference pictures of the script tests on purpose: builds the test build and
# runs every tests/scripts/NAME.txt (or only the NAMEs given) as its test does, but with
# --update-shots, so each expect-shot writes the stage as its reference instead of
# comparing. Look at the changed pictures (git diff --stat, an image viewer) before
# committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset test >/dev/null
cmake --build --preset test --target carwash
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in tests/scripts/*.txt; do names+=("$(basename "$f" .txt)"); done
fi
failed=0
for name in "${names[@]}"; do
  echo "== $name"
  log="$data/$name.log"
  if ! SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
    build/test/carwash --headless --seed 1 --script "tests/scripts/$name.txt" \
    --data-dir "$data/$name" --fresh-data --update-shots >"$log" 2>&1; then
    echo "$name failed before its end; its later references are unchanged:"
    tail -n 5 "$log"
    failed=1
  fi
  grep '^\[shot\] reference' "$log" || true
done
exit $failed
