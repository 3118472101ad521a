#!/usr/bin/env bash
# A build with CARWASH_HARDENING (the release and arm64 presets, and so the package) makes
# programs with every hardening feature: PIE, the stack protector, fortified libc calls,
# read-only relocations and immediate binding. One small program of the tree (soundgen) is
# built so in a scratch folder and checked with hardening-check when it is installed
# (scripts/install-deps.sh --package), else with readelf.
# Control-flow marks are not asked for: Debian 12's C library start files carry none, so
# no program linked on it has them, whatever it is compiled with.
#   hardening.sh SOURCE_DIR
set -euo pipefail
src=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake -S "$src" -B "$scratch" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARWASH_HARDENING=ON \
  -DCARWASH_TESTS=OFF -DCARWASH_BENCH=OFF -DCARWASH_SERVER=OFF >"$scratch/log" 2>&1 &&
  cmake --build "$scratch" --target soundgen >>"$scratch/log" 2>&1 || { cat "$scratch/log" >&2; exit 1; }
program="$scratch/tools/soundgen/soundgen"
if command -v hardening-check >/dev/null; then
  hardening-check --nocfprotection "$program"
else
  fail() { echo "$program: $1" >&2; exit 1; }
  readelf -h "$program" | grep -q "Type:.*DYN" || fail "not position-independent"
  readelf -lW "$program" | grep -q GNU_RELRO || fail "no read-only relocations"
  readelf -dW "$program" | grep -Eq "BIND_NOW|FLAGS_1.*NOW" || fail "no immediate binding"
  readelf -sW --dyn-syms "$program" | grep -q "__stack_chk_fail" || fail "no stack protector"
  readelf -sW --dyn-syms "$program" | grep -Eq "__[a-z_]+_chk@" || fail "no fortified libc call"
  echo "$program: PIE, RELRO, BIND_NOW, stack protector, fortified calls"
fi
