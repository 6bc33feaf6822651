#!/usr/bin/env bash
# Installs what building and testing Sightlines needs, from Debian's packages; does nothing when all
# is there. With "windows", also the MinGW-w64 cross compilers, Wine and a virtual display; with "package", what making
# and checking the packages needs.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang-14 libclang-rt-14-dev binutils
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev libedit-dev strace
)
if [ "${1:-}" = package ]; then
  packages+=(dpkg-dev unzip file lintian mandoc)
fi
if [ "${1:-}" = windows ]; then
  packages+=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64 wine wine64 locales unzip)
  # The Windows program on a display of its own, driven by keys and clicks, and its pictures.
  packages+=(xvfb xdotool x11-apps netpbm fonts-wine)
fi
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]} (from Debian's packages; this takes a few minutes)"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
