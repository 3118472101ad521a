#!/usr/bin/env bash
# Every malformed option or unreadable script the README names ends the program at once
# with exit code 2 and a message on stderr: never a hang on a FIFO, a read of /dev/zero,
# or a run with the value silently ignored, taken as another or found out only when used.
set -uo pipefail
carwash=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'quit\n' > "$dir/ok.txt"
mkfifo "$dir/fifo"
mkdir "$dir/folder"
head -c 2000000 /dev/zero | tr '\0' '#' > "$dir/big.txt"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
run=(--headless --script "$dir/ok.txt" --data-dir "$dir/data" --fresh-data)
cases=(
  "--screen 800"            "--screen 800x"       "--screen 800x480junk"  "--screen -800x480"
  "--screen 99999999999x480" "--screen 0x480"
  "--screen-inches inf"     "--screen-inches 1e400" "--screen-inches nan" "--screen-inches 0"
  "--screen-inches 7inch"   "--screen-inches 1e30"
  "--shot-scale 1e-300"     "--shot-scale 0"      "--window-size 99999999999x480"
  "--app-descriptor $dir/fifo" "--app-descriptor $dir/folder" "--app-descriptor /dev/zero"
  "--app-descriptor $dir/missing.xml"
  "--unmute-volume loud"    "--bubble-fade faint"   "--steps-panel open"   "--hand-shine yes"
  "--tap-answers loud"      "--topper-drop near"   "--drive-bumps soft"
  "--adult-check maybe"     "--adult-check="      "--ads sometimes"       "--ads-child-directed yes"
  "--promo-api-url="        "--promo-api-url file:///etc/" "--promo-image-url http://example.com/"
  "--privacy-policy-url ftp://127.0.0.1/p" "--privacy-euzone-url=" "--privacy-learn-more-url nothing"
  "--print-to $dir/ok.txt"  "--print-to="         "--asset-dir $dir/folder" "--sound-dir /nonexistent"
  "--sound-dir $dir/folder"
)
failed=0 passed=0
check() {  # check WHAT ARGS...
  local what=$1
  shift
  timeout 20 "$carwash" "$@" >/dev/null 2>"$dir/err"
  local code=$?
  if [ "$code" -eq 2 ] && [ -s "$dir/err" ]; then
    passed=$((passed + 1))
  else
    echo "FAIL: $what: exit $code, stderr: $(head -c 300 "$dir/err")"
    failed=$((failed + 1))
  fi
}
for c in "${cases[@]}"; do
  # shellcheck disable=SC2086
  check "$c" "${run[@]}" $c
done
# An address with a control byte in it.
check "--promo-api-url with a control byte" "${run[@]}" --promo-api-url "$(printf 'https://a\001b/')"
for script in "$dir/fifo" "$dir/folder" /dev/zero "$dir/big.txt" "$dir/missing.txt"; do
  check "--script $script" --headless --script "$script" --data-dir "$dir/data" --fresh-data
done
# The good run still passes.
if "$carwash" "${run[@]}" >/dev/null 2>&1; then passed=$((passed + 1)); else echo "FAIL: the good run"; failed=$((failed + 1)); fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
