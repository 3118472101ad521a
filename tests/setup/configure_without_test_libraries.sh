#!/usr/bin/env bash
# The game configures with its tests and benchmark off on a machine without GoogleTest and
# Google Benchmark (their packages hidden from CMake here).
#   configure_without_test_libraries.sh SOURCE_DIR
set -euo pipefail
src=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake -S "$src" -B "$scratch" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARWASH_TESTS=OFF -DCARWASH_BENCH=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_GMock=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$scratch/log" 2>&1 || { cat "$scratch/log" >&2; exit 1; }
echo "configured without GoogleTest and Google Benchmark"
