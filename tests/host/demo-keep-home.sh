#!/usr/bin/env bash
# The demo's temporary home goes at its end, unless --keep-home keeps it, and then the demo names it.
# Usage: demo-keep-home.sh HOST MODULE
set -uo pipefail
host=$1 module=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
TMPDIR=$work "$host" --plugin "$module" demo > "$work/plain.out" || { echo "demo: exit $?"; exit 1; }
[ -z "$(ls "$work" | grep '^sightlines-demo-')" ] || { echo "demo: its home left behind"; exit 1; }
TMPDIR=$work "$host" --plugin "$module" demo --keep-home > "$work/kept.out" || { echo "demo --keep-home: exit $?"; exit 1; }
kept=$(ls -d "$work"/sightlines-demo-* 2> /dev/null)
[ -f "$kept/PLUGINS/Sightlines.ini" ] || { echo "demo --keep-home: no home kept with its race file"; exit 1; }
tail -n 1 "$work/kept.out" | grep -qxF "The home is kept: $kept" || { echo "demo --keep-home: the home not named"; tail -n 3 "$work/kept.out"; exit 1; }
echo "demo: its home removed; with --keep-home, kept and named"
