#!/usr/bin/env bash
# Installs what is missing, builds Sightlines.dll for 32-bit Windows and inspects it, then builds
# the tests for 64-bit Windows and runs them under Wine, in a Wine prefix of the build's own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh windows
cmake --preset windows >/dev/null
cmake --build --preset windows
bash tools/check-dll.sh build/windows/bin/Sightlines.dll
cmake --preset windows-tests >/dev/null
cmake --build --preset windows-tests
export WINEPREFIX="$PWD/build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot --init >/dev/null 2>&1 || true
status=0
ctest --preset windows-tests || status=$?
wineserver -k >/dev/null 2>&1 || true
exit $status
