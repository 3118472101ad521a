#!/usr/bin/env bash
# Installs what is missing, builds everything under AddressSanitizer and UBSan, and runs
# every test (the package and window checks too: --package brings their tools); then runs
# each fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --package
cmake --preset test
cmake --build --preset test
ctest --preset test
bash scripts/fuzz.sh "${CARWASH_FUZZ_SECONDS:-5}"
