#!/usr/bin/env bash
# sightlines-gui.exe as a player starts it: on the sample game, in a fresh home; its window found,
# read and closed by another program; it ends by itself, having written the race file.
set -u
gui=$1 driver=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
wine "$gui" --home home &
pid=$!
said=$(timeout 120 wine "$driver")
driven=$?
said=${said%$'\r'}
echo "$said, found after $SECONDS s"
shown=$SECONDS
timeout 60 tail --pid=$pid -f /dev/null || { echo "sightlines-gui did not end after its close"; kill $pid; exit 1; }
wait $pid
status=$?
echo "ended $((SECONDS - shown)) s after its close"
[ $driven = 0 ] || exit 1
[ $status = 0 ] || { echo "sightlines-gui ended with $status"; exit 1; }
[ "$said" = 'window "Andromeda Rim, turn 2 - Sightlines", 6 rows' ] || { echo "not the sample game's first table"; exit 1; }
grep -q "Andromeda Rim" home/PLUGINS/Sightlines.ini || { echo "no race file written"; exit 1; }
echo "closed; the race file holds the game"
