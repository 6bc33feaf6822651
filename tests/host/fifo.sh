#!/usr/bin/env bash
# A FIFO given as a game file or as a script, or found as the settings file, is refused at once as
# no regular file: the start-up never waits for a writer that may never come. And standard input
# from a pipe that gives nothing more does not keep a session a signal ends.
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
mkfifo idle
"$HOST" --home idle-home --plugin "$MODULE" play "$SAMPLE" < idle > out 2>&1 &
pid=$!
exec 3> idle
for _ in $(seq 1 100); do grep -q "^loaded" out && break; sleep 0.1; done
kill -TERM "$pid"
( sleep 10; kill -KILL "$pid" ) > /dev/null 2>&1 &
killer=$!
wait "$pid"
status=$?
kill "$killer" 2> /dev/null
exec 3>&-
[ "$status" = 143 ] || { echo "a session waiting on a pipe, SIGTERM: exit $status, not 143"; cat out; exit 1; }
[ -f idle-home/PLUGINS/Sightlines.ini ] || { echo "a session ended by SIGTERM on a pipe did not save"; cat out; exit 1; }
echo "a FIFO as a game file, as a script and as the settings: refused at once; a session waiting on a pipe ends at SIGTERM"
