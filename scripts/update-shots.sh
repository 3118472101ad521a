#!/usr/bin/env bash
# Remakes the reference pictures of the script tests on purpose: builds the test build and
# runs every tests/scripts/NAME.txt (or only the NAMEs given) as its test does, but with
# --update-shots, so each expect-shot writes the stage as its reference instead of
# comparing. Like the tests, they play against the reference promotion server, and each
# script's "# options:" line is added to its run, its "# environment:" line to its
# environment (the user's languages English unless it says otherwise). Look at the changed pictures (git diff
# --stat, an image viewer) before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset test >/dev/null
cmake --build --preset test --target carwash carwash_promo_server
data="$(mktemp -d)"
fixture=tests/server/fixture.sh
trap 'bash "$fixture" stop "$data/server"; rm -rf "$data"' EXIT
bash "$fixture" start build/test/server/carwash_promo_server "$data/server"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in tests/scripts/*.txt; do names+=("$(basename "$f" .txt)"); done
fi
failed=0
for name in "${names[@]}"; do
  echo "== $name"
  log="$data/$name.log"
  read -r -a options <<<"$(sed -n 's/^# options: //p' "tests/scripts/$name.txt" | head -n 1)"
  read -r -a environment <<<"$(sed -n 's/^# environment: //p' "tests/scripts/$name.txt" | head -n 1)"
  if ! env SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
    LANGUAGE=en "${environment[@]}" bash "$fixture" run "$data/server" -- build/test/carwash --headless --seed 1 --script "tests/scripts/$name.txt" \
    --data-dir "$data/$name" --fresh-data --update-shots "${options[@]}" >"$log" 2>&1; then
    echo "$name failed before its end; its later references are unchanged:"
    tail -n 5 "$log"
    failed=1
  fi
  grep '^\[shot\] reference' "$log" || true
done
exit $failed
