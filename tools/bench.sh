#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the benchmarks; each figure is
# printed beside its baseline from the same run, with their ratio. Extra arguments go to the
# benchmark program (e.g. --benchmark_filter=RowFilter).
# "bench.sh windows" times the Windows program's table refresh instead: built for 64-bit Windows and
# run under 64-bit Wine on a display of its own (Xvfb), so that the list is painted as a player sees it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = windows ]; then
  bash tools/install-deps.sh windows
  cmake --preset windows64-bench > /dev/null
  cmake --build --preset windows64-bench > /dev/null
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX=$PWD/build/wine-bench WINEARCH=win64
  if [ ! -d "$WINEPREFIX/drive_c" ]; then
    timeout 300 wineboot --init > /dev/null 2>&1
    timeout 120 wineserver -w
  fi
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2> /dev/null || true
  # Wine's own processes end before the display does.
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" sh -c \
    '/usr/lib/wine/wine64 build/windows64-bench/bin/SightlinesListViewBench.exe; s=$?; wineserver -k; exit $s'
fi
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
exec build/release/bin/SightlinesBench --benchmark_min_time=0.5 --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true "$@"
