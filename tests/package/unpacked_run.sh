#!/usr/bin/env bash
# Makes the Debian package of the build, unpacks it into a scratch folder and checks what a
# parent would get: every installed file in its place, metadata AppStream accepts, lintian
# clean (when installed: scripts/install-deps.sh --package), no promotion server, and the
# unpacked program playing headless through the title and the car choice from its own art
# and sounds, keeping its data in the XDG folders.
#   unpacked_run.sh BUILD_DIR SOURCE_DIR RELEASE
# RELEASE is ON for a build with the release's flags (hardened, not sanitized): then every
# lintian hint fails the test. In other builds only errors and warnings do, since the
# informational hints there are about the program's flags and the sanitizer's own strings
# (build.hardening checks the flags).
set -euo pipefail
build=$1 src=$2 release=${3:-OFF}
cmake --build "$build" --target carwash_package >/dev/null
deb=$(ls -t "$build"/package/carwash_*.deb | head -1)
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
usr="$scratch/root/usr"
for f in games/carwash share/applications/com.studio.carwash.desktop share/metainfo/com.studio.carwash.metainfo.xml \
         share/man/man6/carwash.6.gz share/games/carwash/assets/art/library.json \
         share/games/carwash/sounds/sounds.txt share/games/carwash/sounds/bgAudio.wav \
         share/doc/carwash/copyright share/doc/carwash/changelog.gz share/lintian/overrides/carwash; do
  [ -f "$usr/$f" ] || { echo "the package lacks $f" >&2; exit 1; }
done
for s in 16 24 32 48 64 128 256 512; do
  [ -s "$usr/share/icons/hicolor/${s}x${s}/apps/com.studio.carwash.png" ] || { echo "no ${s}px icon" >&2; exit 1; }
done
appstreamcli validate --no-net "$usr/share/metainfo/com.studio.carwash.metainfo.xml"
desktop-file-validate "$usr/share/applications/com.studio.carwash.desktop"
if dpkg-deb -c "$deb" | grep -q promo_server; then echo "the package holds the promotion server" >&2; exit 1; fi
dpkg-deb -f "$deb" Depends | grep -q fonts-comfortaa || { echo "the package does not depend on its font" >&2; exit 1; }
if command -v lintian >/dev/null; then
  fail_on=error,warning,info,pedantic,experimental
  [ "$release" = ON ] || fail_on=error,warning
  lintian_args=(-I -E --pedantic --fail-on "$fail_on")
  lintian "${lintian_args[@]}" "$deb" 2> >(grep -v "running with root privileges" >&2) ||
    { echo "lintian finds fault with the package" >&2; exit 1; }
else
  echo "lintian is not installed (scripts/install-deps.sh --package): the package was not linted"
fi

export XDG_DATA_HOME="$scratch/xdg-data" XDG_CONFIG_HOME="$scratch/xdg-config" HOME="$scratch/home"
mkdir -p "$HOME"
# One version everywhere: the program's, the package's (both the changelog's) and the
# newest release AppStream lists.
version=$(dpkg-deb -f "$deb" Version)
[ "$("$usr/games/carwash" --version)" = "carwash $version" ] ||
  { echo "carwash --version does not say carwash $version" >&2; exit 1; }
grep -m1 "<release " "$usr/share/metainfo/com.studio.carwash.metainfo.xml" | grep -qF "version=\"$version\"" ||
  { echo "the metadata's newest release is not $version" >&2; exit 1; }
# --help and the man page list the same options, and the man page reads without warnings.
"$usr/games/carwash" --help | grep -oE '^  --?[a-z][a-z-]*' | sed 's/^  //' >"$scratch/help-options"
zcat "$usr/share/man/man6/carwash.6.gz" | sed -n '/^\.TP$/{n;p}' | sed 's/\\-/-/g' |
  grep -oE '^\\fB--?[a-z][a-z-]*' | sed 's/^\\fB//' >"$scratch/man-options"
for o in --data-dir --version --promo-api-url --no-print; do
  grep -qx -- "$o" "$scratch/help-options" || { echo "carwash --help does not list $o" >&2; exit 1; }
done
diff "$scratch/help-options" "$scratch/man-options" >&2 || { echo "--help and the man page differ" >&2; exit 1; }
man_warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
  "$usr/share/man/man6/carwash.6.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || { echo "the man page has faults: $man_warnings" >&2; exit 1; }
"$usr/games/carwash" --headless --offline --no-print --script "$src/tests/package/title_and_cars.txt" >"$scratch/out" 2>&1 ||
  { cat "$scratch/out" >&2; exit 1; }
grep -qF "[app] art $usr/share/games/carwash/assets, sounds $usr/share/games/carwash/sounds" "$scratch/out" ||
  { grep -F "[app]" "$scratch/out" >&2; echo "the unpacked program did not use its own art and sounds" >&2; exit 1; }
[ -d "$XDG_DATA_HOME/carwash" ] || { echo "nothing was kept in XDG_DATA_HOME/carwash" >&2; exit 1; }
echo "package $(basename "$deb"): unpacked, checked and played"
