#!/usr/bin/env bash
# The host on a full file system: the settings that could not be written are said with the reason,
# the session fails, and the race file is kept as it was. Needs a mount namespace of its own (root);
# skipped (77) where there is none.
# Usage: full-disk.sh HOST MODULE SAMPLE
set -uo pipefail
HOST=$(realpath "$1") MODULE=$(realpath "$2") SAMPLE=$(realpath "$3")
export HOST MODULE SAMPLE
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unshare -m true 2> /dev/null || exit 77
# shellcheck disable=SC2016 # the script runs in the new mount namespace, with its own arguments
unshare -m bash -c '
  set -u
  cd "$1"
  mkdir home
  mount -t tmpfs -o size=256k tmpfs home || exit 77
  printf "%s\n" "open \"Andromeda Rim\" 1" "add Zorg" > home/script
  "$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script home/script > /dev/null 2>&1 || exit 1
  cp home/PLUGINS/Sightlines.ini before
  printf "%s\n" "open \"Andromeda Rim\" 1" "add Skarn" "config" "untick \"Show races when war\"" ok > script
  # Fill what is left of the file system.
  cat /dev/zero > home/filler 2> /dev/null
  "$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script script > out 2> err
  status=$?
  [ "$status" = 1 ] || { echo "exit $status, not 1"; exit 1; }
  grep -q "error: the settings were not written: .*settings.json: No space left on device" err ||
    { echo "settings failure not said:"; cat err; exit 1; }
  grep -q "warning: the race file was not written" err || { echo "race file failure not said:"; cat err; exit 1; }
  cmp -s before home/PLUGINS/Sightlines.ini || { echo "race file changed"; exit 1; }
  ls -A home/PLUGINS | grep -q "~" && { echo "temporary file left: $(ls -A home/PLUGINS)"; exit 1; }
  echo "full file system: settings and race file failures said, exit 1, race file kept"
' full-disk "$work"
