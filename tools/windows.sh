#!/usr/bin/env bash
# Installs what is missing, builds Sightlines.dll for 32-bit Windows and inspects it, then builds the
# tests for 32-bit Windows (the build that ships) and runs them under 32-bit Wine, then the tests for
# 64-bit Windows under 64-bit Wine, and makes and checks the ZIP a player unpacks. Each part says
# how long it took.
set -euo pipefail
# Wine maps the system's shared data at a fixed address; now and then something the kernel places
# at random is there first, and the program does not start ("failed to map the shared user data").
# Wine and everything under it run here without address randomization.
if [ -z "${SIGHTLINES_FIXED_ADDRESSES:-}" ]; then
  SIGHTLINES_FIXED_ADDRESSES=1 exec setarch -R bash "$0" "$@"
fi
cd "$(dirname "$0")/.."
part() { echo "== $1"; started=$SECONDS; }
took() { echo "-- $1: $((SECONDS - started)) s"; }

part "tools for Windows"
bash tools/install-deps.sh windows
bash tools/wine32.sh
took "tools"

part "Sightlines.dll"
cmake --preset windows > /dev/null
cmake --build --preset windows
bash tools/check-dll.sh build/windows/bin/Sightlines.dll
bash tools/check-imports.sh build/windows/bin
took "Sightlines.dll"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
status=0
run() { # PRESET PREFIX ARCH
  part "$1 under Wine"
  cmake --preset "$1" > /dev/null
  cmake --build --preset "$1"
  WINEPREFIX="$PWD/build/$2" WINEARCH=$3 bash tools/wine-prefix.sh
  WINEPREFIX="$PWD/build/$2" ctest --preset "$1" || status=1
  WINEPREFIX="$PWD/build/$2" wineserver -k > /dev/null 2>&1 || true
  took "$1"
}
run windows-tests wine32 win32
run windows64-tests wine win64
part "the Windows ZIP"
bash tools/zip.sh || status=1
took "the Windows ZIP"
exit $status
