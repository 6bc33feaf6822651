#!/usr/bin/env bash
# A FIFO given as a game file or as a script, or found as the settings file, is refused at once as
# no regular file: the start-up never waits for a writer that may never come.
# Usage: fifo.sh HOST MODULE SAMPLE
set -uo pipefail
HOST=$(realpath "$1") MODULE=$(realpath "$2") SAMPLE=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkfifo game.json script
for args in "game.json" "$SAMPLE --script script"; do
  # shellcheck disable=SC2086 # the words of args are the arguments
  timeout 10 "$HOST" --home home --plugin "$MODULE" play $args > out 2>&1 < /dev/null
  status=$?
  [ "$status" = 2 ] || { echo "play $args: exit $status, not 2"; cat out; exit 1; }
  grep -q "cannot be read: not a regular file" out || { echo "play $args: not said"; cat out; exit 1; }
done
mkdir fifo-home && mkfifo fifo-home/settings.json
timeout 10 "$HOST" --home fifo-home --plugin "$MODULE" play "$SAMPLE" > out 2>&1 < /dev/null
status=$?
[ "$status" = 2 ] || { echo "a FIFO as the settings: exit $status, not 2"; cat out; exit 1; }
grep -q "settings.json: cannot be read: not a regular file" out || { echo "a FIFO as the settings: not said"; cat out; exit 1; }
echo "a FIFO as a game file, as a script and as the settings: refused at once"
