#!/usr/bin/env bash
# Makes the packages: the Debian package of the host and the plug-in from the default build, and,
# with "windows", the ZIP of Sightlines.dll, its framework and the players' guide from the windows
# build. Each is checked: the Debian package is installed with apt-get and its host runs the demo
# from an unrelated folder; the ZIP holds exactly its files, its DLL passes check-dll.sh, and all
# they import beyond Windows itself is in it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash tools/install-deps.sh package
echo "== the Debian package"
cmake --preset default > /dev/null
cmake --build --preset default
(cd build/default && cpack -G DEB > /dev/null)
deb=$(ls build/default/sightlines_*.deb)
echo "made $deb"
dpkg-deb --info "$deb" | grep -E "Package|Version|Depends"
apt-get install -y -qq "./$deb" > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && env -i HOME="$work" PATH=/usr/bin:/bin sightlines-host demo | grep -q '"Sightlines\\\\flags": "0111"')
[ -s /usr/share/man/man1/sightlines-host.1 ] || { echo "no manual page installed"; exit 1; }
echo "installed with apt-get; its host ran the demo"
apt-get remove -y -qq sightlines > /dev/null
if [ "${1:-}" = windows ]; then
  echo "== the Windows ZIP"
  bash tools/install-deps.sh windows
  cmake --preset windows > /dev/null
  cmake --build --preset windows
  (cd build/windows && cpack -G ZIP > /dev/null)
  zip=$(ls build/windows/Sightlines-*-windows.zip)
  echo "made $zip"
  listed=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
  expected="Sightlines.dll libSightlinesFramework.dll libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll players-guide.txt "
  [ "$listed" = "$expected" ] || { echo "the ZIP holds: $listed"; exit 1; }
  unzip -q "$zip" -d "$work/zip"
  bash "$root/tools/check-dll.sh" "$work/zip/Sightlines.dll"
  bash "$root/tools/check-imports.sh" "$work/zip"
fi
