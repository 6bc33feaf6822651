#!/usr/bin/env bash
# A FIFO given as a game file or as a script, or found as the settings file, is refused at once as
# no regular file, and one found as the folder PLUGINS is said to be no folder: the start-up never
# waits for a writer that may never come. And standard input from a pipe that gives nothing more
# does not keep a session a signal ends, Ctrl-C's among them.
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
# A FIFO where the folder PLUGINS goes: nothing is written there, and the close says why.
mkdir plugins-home && mkfifo plugins-home/PLUGINS
timeout 10 "$HOST" --home plugins-home --plugin "$MODULE" play "$SAMPLE" > out 2>&1 < /dev/null
status=$?
[ "$status" = 1 ] || { echo "a FIFO as PLUGINS: exit $status, not 1"; cat out; exit 1; }
grep -q "the race file was not written: .*: PLUGINS is not a folder;" out || { echo "a FIFO as PLUGINS: not said"; cat out; exit 1; }
mkfifo idle
# Ctrl-C as well: it abandons a line only at a terminal's prompt.
for signal in TERM:Terminated INT:Interrupt; do
  name=${signal#*:} signal=${signal%%:*}
  rm -rf idle-home
  "$HOST" --home idle-home --plugin "$MODULE" play "$SAMPLE" < idle > out 2> err &
  pid=$!
  exec 3> idle
  for _ in $(seq 1 100); do grep -q "^loaded" out && break; sleep 0.1; done
  kill -"$signal" "$pid"
  ( sleep 10; kill -KILL "$pid" ) > /dev/null 2>&1 &
  killer=$!
  wait "$pid"
  status=$?
  kill "$killer" 2> /dev/null
  exec 3>&-
  expected=$((128 + $(kill -l "$signal")))
  [ "$status" = "$expected" ] || { echo "a session waiting on a pipe, SIG$signal: exit $status, not $expected"; cat out err; exit 1; }
  [ -f idle-home/PLUGINS/Sightlines.ini ] || { echo "a session ended by SIG$signal on a pipe did not save"; cat out; exit 1; }
  # Why it ended is said where errors go.
  grep -q "^sightlines-host: $name: closing the session$" err || { echo "SIG$signal: not said on standard error"; cat err; exit 1; }
done
echo "a FIFO as a game file, as a script and as the settings: refused at once; as PLUGINS, told; a session waiting on a pipe ends at SIGTERM and SIGINT"
