#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset) and runs each for SECONDS (default 60)
# from its seed corpus: scripts/fuzz.sh [SECONDS] [TARGET...]. New inputs go to a
# scratch corpus (the seeds in fuzz/corpus stay as they are); a crash stops the run,
# its input is kept in build/fuzz/artifacts/TARGET/ and the script fails. The parsers'
# trace lines (stdout) are dropped: printing them would slow the runs many times over.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for bin in build/fuzz/fuzz/fuzz_*; do targets+=("$(basename "$bin" | sed 's/^fuzz_//')"); done
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for t in "${targets[@]}"; do
  mkdir -p "$scratch/$t" "build/fuzz/artifacts/$t"
  seeds="fuzz/corpus/$t"
  [ -d "$seeds" ] || seeds=""
  echo "fuzzing $t for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build/fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/artifacts/$t/" "$scratch/$t" $seeds >/dev/null 2>"$scratch/$t.log" ||
    { tail -50 "$scratch/$t.log" >&2; echo "fuzz target $t failed" >&2; exit 1; }
  grep -E "stat::number_of_executed_units|stat::new_units_added" "$scratch/$t.log" | sed "s/^/  $t /"
done
