#!/usr/bin/env bash
# Runs a test program under Wine: it passes when it ends with status 0 and Google Test's own
# summary says every test passed. A program that the system ends early can leave with status 0.
# Usage: wine-gtest.sh EMULATOR... PROGRAM [ARGS...]
set -uo pipefail
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" 2>&1 | tee "$out"
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || exit "$status"
if ! grep -qE '^\[  PASSED  \] [0-9]+ tests?\.' "$out" || grep -q '^\[  FAILED  \]' "$out"; then
  echo "wine-gtest.sh: the program ended with status 0 before its tests were done"
  exit 1
fi
