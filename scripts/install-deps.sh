#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its tools and its tests need.
#   install-deps.sh                 what the game, its tools and its tests need
#   install-deps.sh --package       and what checks the package and its window as a
#                                   distribution would (lintian, hardening-check, xprop)
#   install-deps.sh --cross arm64   and the cross toolchain, qemu-user and Debian's arm64
#                                   libraries for the arm64 preset
# Safe to run again: only what is missing is installed. Installing needs root: as another
# user it uses sudo, and without sudo it says what to run as root and stops.
set -euo pipefail
PACKAGES=(
  build-essential clang cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev
  libcairo2-dev libpango1.0-dev librsvg2-dev libpixman-1-dev
  libcurl4-openssl-dev nlohmann-json3-dev libxml2-dev libglib2.0-dev
  libcups2-dev libgtest-dev libgmock-dev googletest
  ca-certificates xdg-utils python3
  fonts-dejavu-core fonts-comfortaa fonts-noto-core fonts-noto-cjk
  fonts-thai-tlwg fonts-arabeyes
  libebur128-dev sox xvfb xauth
  clang-format clang-tidy
  libcpp-httplib-dev libspng-dev libjpeg62-turbo-dev libgif-dev openssl
  clang libclang-rt-14-dev
  appstream desktop-file-utils
)
# The libraries the game links, for the target's architecture. SDL_mixer's -dev package
# cannot stand beside the host's (its arm64 dependencies need the other JACK), so only
# its library is installed; its header is the host's and cmake/Dependencies.cmake links
# the library file itself.
CROSS_LIBRARIES=(
  libsdl2-dev libsdl2-mixer-2.0-0
  libcairo2-dev libpango1.0-dev librsvg2-dev libpixman-1-dev
  libcurl4-openssl-dev libxml2-dev libglib2.0-dev
  libcups2-dev libspng-dev libjpeg62-turbo-dev libgif-dev
)
cross=""
while [ $# -gt 0 ]; do
  case "$1" in
    --package) PACKAGES+=(lintian devscripts x11-utils) ;;
    --cross)
      [ "${2:-}" = arm64 ] || { echo "install-deps.sh: --cross takes arm64" >&2; exit 2; }
      cross=arm64
      shift
      ;;
    *) echo "install-deps.sh: unknown option '$1' (--package, --cross arm64)" >&2; exit 2 ;;
  esac
  shift
done
if [ -n "$cross" ]; then
  PACKAGES+=(crossbuild-essential-arm64 qemu-user-static)
  for p in "${CROSS_LIBRARIES[@]}"; do PACKAGES+=("$p:$cross"); done
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ "${#missing[@]}" -gt 0 ] || exit 0

add_arch=0
if [ -n "$cross" ] && ! dpkg --print-foreign-architectures | grep -qx "$cross"; then add_arch=1; fi
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then
    SUDO=(sudo)
  else
    {
      echo "install-deps.sh: these packages are missing, and installing them needs root (there is no sudo):"
      echo "  ${missing[*]}"
      echo "Run this as root (su -), then run the command again as yourself:"
      [ "$add_arch" -eq 0 ] || echo "  dpkg --add-architecture $cross"
      echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
    } >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
[ "$add_arch" -eq 0 ] || "${SUDO[@]}" dpkg --add-architecture "$cross"
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
