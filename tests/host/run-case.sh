#!/usr/bin/env bash
# Runs one end-to-end case of the host in a fresh folder and compares what it printed with the
# expected transcript beside it. UPDATE=1 writes the transcript instead.
# Usage: run-case.sh HOST MODULE BROKEN_MODULE CASE.sh [RUNNER]
# With RUNNER (wine-host.sh), the cases run HOST through it, and the paths and line ends of the
# Windows program are read as POSIX ones.
set -uo pipefail
HOST=$(realpath "$1") MODULE=$(realpath "$2") BROKEN_MODULE=$(realpath "$3")
to_posix=cat
platform_lines=(-e '')
if [ -n "${5:-}" ]; then
  export SIGHTLINES_HOST_PROGRAM=$HOST SIGHTLINES_WINE_HOME=$HOME
  HOST=$(realpath "$5")
  to_posix=$(dirname "$(realpath "$0")")/windows-to-posix.sh
  platform_lines=(-f "$(dirname "$(realpath "$0")")/windows.sed")
fi
export HOST MODULE BROKEN_MODULE
case_file=$(realpath "$4")
expected=${case_file%.sh}.expected
export SAMPLE
SAMPLE=$(cd "$(dirname "$case_file")/../../../examples" && pwd)/sample-game.json
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export TERM=dumb
# Results and errors go to their own streams: the transcript shows standard error after its own line.
bash "$case_file" > "$work/.stdout" 2> "$work/.stderr"
actual=$( { cat "$work/.stdout"; if [ -s "$work/.stderr" ]; then echo "--- standard error ---"; cat "$work/.stderr"; fi; } |
  "$to_posix" |
  sed -e "s|$work|<work>|g" -e "s|$MODULE|<module>|g" -e "s|$BROKEN_MODULE|<broken-module>|g" -e "s|$SAMPLE|<sample>|g")
if [ "${UPDATE:-0}" = 1 ]; then
  printf '%s\n' "$actual" > "$expected"
  echo "wrote $expected"
  exit 0
fi
if ! diff -u <(sed "${platform_lines[@]}" "$expected") <(printf '%s\n' "$actual"); then
  echo "transcript differs: $expected"
  exit 1
fi
echo "transcript matches: $(basename "$expected")"
