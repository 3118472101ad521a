#!/usr/bin/env bash
# scripts/install-deps.sh run by a user who is not root, on a system without sudo (a
# Debian installed with a root password), with packages missing: it must say what to run
# as root and stop, without trying to install anything.
#   install_deps_without_root.sh SOURCE_DIR
set -euo pipefail
src=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
chmod 755 "$dir"
mkdir "$dir/bin" "$dir/out"
chmod 777 "$dir/out"
cp "$src/scripts/install-deps.sh" "$dir/install-deps.sh"
for tool in bash grep id env; do ln -s "$(command -v "$tool")" "$dir/bin/$tool"; done
# Nothing is installed, no foreign architecture is added; apt-get, and dpkg asked for
# anything but the architectures, leave a mark if they are ever called.
printf '#!/bin/sh\nexit 1\n' >"$dir/bin/dpkg-query"
printf '#!/bin/sh\n[ "$1" = --print-foreign-architectures ] && exit 0\ntouch %s/out/installed\nexit 1\n' "$dir" >"$dir/bin/dpkg"
printf '#!/bin/sh\ntouch %s/out/installed\nexit 1\n' "$dir" >"$dir/bin/apt-get"
chmod 755 "$dir/bin/dpkg-query" "$dir/bin/dpkg" "$dir/bin/apt-get"
run=(env PATH="$dir/bin" bash "$dir/install-deps.sh" --cross arm64)
if [ "$(id -u)" -eq 0 ]; then run=(runuser -u nobody -- "${run[@]}"); fi
code=0
"${run[@]}" >"$dir/out/stdout" 2>"$dir/out/stderr" || code=$?
fail() { echo "$1" >&2; cat "$dir/out/stderr" >&2; exit 1; }
[ "$code" -eq 1 ] || fail "install-deps.sh without root and sudo exited $code, not 1"
[ ! -e "$dir/out/installed" ] || fail "install-deps.sh ran apt-get or changed dpkg without root"
grep -q "needs root" "$dir/out/stderr" || fail "no word that installing needs root"
grep -q "dpkg --add-architecture arm64" "$dir/out/stderr" || fail "the arm64 architecture is not in what to run"
grep -q "apt-get install --no-install-recommends .*libsdl2-dev:arm64" "$dir/out/stderr" ||
  fail "the apt-get command to run as root is not given"
echo "install-deps.sh without root and sudo: says what to run as root, and stops"
