#!/usr/bin/env bash
# Installs what is missing, builds the fuzz targets and fuzzes each for a bounded time, starting
# from its corpus in the repo (new inputs go to a scratch folder). Usage: tools/fuzz.sh [SECONDS]
# A finding leaves its input in build/fuzz/findings and makes this fail: turn it into a test.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash tools/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
# The targets work in a scratch folder of their own: every path given them is absolute.
root=$(pwd)
findings=$root/build/fuzz/findings
mkdir -p "$findings"
status=0
for target in RaceFile:race-file Decimal:decimal Exports:exports; do
  name=${target%%:*} corpus=${target#*:}
  scratch=$(mktemp -d)
  dict=()
  [ -f "fuzz/$corpus.dict" ] && dict=(-dict="$root/fuzz/$corpus.dict")
  echo "fuzzing $name for ${seconds}s"
  if ! "$root/build/fuzz/bin/${name}Fuzz" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/$name-" -print_final_stats=1 "$scratch" "$root/fuzz/corpus/$corpus" \
      > "$scratch.log" 2>&1; then
    status=1
    echo "$name: a finding, in $findings"
  fi
  grep -E '^(stat::number_of_executed_units|stat::new_units_added)|ERROR|SUMMARY' "$scratch.log" || true
  rm -rf "$scratch" "$scratch.log"
done
exit $status
