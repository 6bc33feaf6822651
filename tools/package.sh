#!/usr/bin/env bash
# Makes the packages: the Debian package of the host and the plug-in from the default build, and,
# with "windows", the ZIP of Sightlines.dll, its framework, the host for Windows and the players'
# guide from the windows build. Each is checked: the Debian package's build passes the tests, the
# package passes lintian, and, unpacked into a throw-away root, its host runs the demo from an
# unrelated folder; the ZIP holds exactly its files, its DLL passes check-dll.sh, all they import
# beyond Windows itself is in it, and, unpacked, its host runs the demo and a game under 32-bit Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash tools/install-deps.sh package
echo "== the Debian package"
# Built as Debian builds its packages, hardened, installed under /usr; and tested as built.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" > /dev/null
cmake --build --preset package
ctest --preset package
rm -f build/package/sightlines_*.deb
(cd build/package && cpack -G DEB > /dev/null)
deb=$(ls build/package/sightlines_*.deb)
echo "made $deb"
dpkg-deb --info "$deb" | grep -E "Package|Version|Depends|Recommends|Section"
lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1 | grep -v "running with root privileges" || true
lintian --fail-on error,warning "$deb" > /dev/null 2>&1 || { echo "lintian finds errors or warnings"; exit 1; }
echo "lintian: no error, no warning"
# Nothing installed on this machine is touched: the package is unpacked into a throw-away root,
# and apt only says whether it could install it (waiting for an apt that runs meanwhile).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
mkdir "$work/home"
(cd "$work" && env -i HOME="$work/home" PATH=/usr/bin:/bin "$work/root/usr/bin/sightlines-host" demo |
  grep -q '"Sightlines\\\\flags": "0111"') || { echo "the packaged host did not run its demo"; exit 1; }
[ -s "$work/root/usr/share/man/man1/sightlines-host.1.gz" ] || { echo "no manual page in the package"; exit 1; }
mandoc -T lint -W warning "$work/root/usr/share/man/man1/sightlines-host.1.gz"
apt-get install --simulate -o DPkg::Lock::Timeout=600 "./$deb" > /dev/null
echo "unpacked, its host ran the demo; apt can install it"
if [ "${1:-}" = windows ]; then
  echo "== the Windows ZIP"
  bash tools/install-deps.sh windows
  cmake --preset windows > /dev/null
  cmake --build --preset windows
  (cd build/windows && cpack -G ZIP > /dev/null)
  zip=$(ls build/windows/Sightlines-*-windows.zip)
  echo "made $zip"
  listed=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
  expected="Sightlines.dll game-files.md libSightlinesFramework.dll libgcc_s_dw2-1.dll libstdc++-6.dll"
  expected+=" libwinpthread-1.dll players-guide.txt sample-game.json sightlines-host.exe "
  [ "$listed" = "$expected" ] || { echo "the ZIP holds: $listed"; exit 1; }
  unzip -q "$zip" -d "$work/zip"
  bash "$root/tools/check-dll.sh" "$work/zip/Sightlines.dll"
  bash "$root/tools/check-imports.sh" "$work/zip"
  # As a player runs it: from another folder, the host finding its DLLs beside it.
  bash tools/wine32.sh > /dev/null
  export WINEPREFIX="$root/build/wine32" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot --init > /dev/null 2>&1 || true
  mkdir "$work/player"
  (cd "$work/player" && wine "$work/zip/sightlines-host.exe" demo > demo.out) &&
    grep -q '"Sightlines\\\\flags": "0111"' "$work/player/demo.out" || { echo "the host in the ZIP did not run its demo"; exit 1; }
  printf '%s\n' 'open "Andromeda Rim" 1' 'add Skarn' > "$work/player/script"
  (cd "$work/player" && wine "$work/zip/sightlines-host.exe" --home home play "$work/zip/sample-game.json" \
    --script script > /dev/null) || { echo "the host in the ZIP did not play the sample game"; exit 1; }
  grep -q "^Skarn" "$work/player/home/PLUGINS/Sightlines.ini" || { echo "the host in the ZIP wrote no race file"; exit 1; }
  wineserver -k > /dev/null 2>&1 || true
  echo "unpacked, its host ran the demo and a game under 32-bit Wine"
fi
