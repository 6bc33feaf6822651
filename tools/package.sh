#!/usr/bin/env bash
# Makes the Debian package of the host and the plug-in, and checks it: its build passes the tests,
# the package passes lintian, and, unpacked into a throw-away root, its host runs the demo from an
# unrelated folder. (The Windows ZIP is made by tools/windows.sh, through tools/zip.sh.)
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
