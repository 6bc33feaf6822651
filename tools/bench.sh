#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the benchmarks; each figure is
# printed beside its baseline from the same run, with their ratio. Extra arguments go to the
# benchmark program (e.g. --benchmark_filter=RowFilter).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
exec build/release/bin/SightlinesBench --benchmark_min_time=0.5 --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true "$@"
