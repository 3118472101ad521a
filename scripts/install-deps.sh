#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its tools and its tests need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
PACKAGES=(
  build-essential clang cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev
  libcairo2-dev libpango1.0-dev librsvg2-dev libpixman-1-dev
  libcurl4-openssl-dev nlohmann-json3-dev libxml2-dev libglib2.0-dev
  libcups2-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  ca-certificates xdg-utils python3
  fonts-dejavu-core fonts-comfortaa fonts-noto-core fonts-noto-cjk
  fonts-thai-tlwg fonts-arabeyes
  sox xvfb xauth
  clang-format clang-tidy
  libcpp-httplib-dev libspng-dev libturbojpeg0-dev libgif-dev openssl
  clang libclang-rt-14-dev
  appstream desktop-file-utils
)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
