#!/usr/bin/env bash
# sightlines-gui.exe as a player starts it: on the sample game, in a fresh home; its window found,
# read and closed by another program; it ends by itself, having written the race file. Then in a
# home where the race file cannot be written: at the close it says so, and ends with 1. Then with
# --home lacking its folder: it says so, and does not start. Last, on a game file named from the
# folder it was started in: F5 reads it again from there, though the program works in its home.
set -u
gui=$1 driver=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "$1"; exit 1; }
run() { # DRIVER-MODE ARGUMENT...: sets said and status
  local started=$SECONDS
  wine "$gui" "${@:2}" &
  local pid=$!
  said=$(timeout 120 wine "$driver" $1)
  local driven=$?
  said=${said//$'\r'/}
  echo "$said"
  echo "(driven for $((SECONDS - started)) s)"
  local closed=$SECONDS
  timeout 60 tail --pid=$pid -f /dev/null || { kill $pid; fail "sightlines-gui did not end"; }
  wait $pid
  status=$?
  echo "(ended $((SECONDS - closed)) s later)"
  [ $driven = 0 ] || exit 1
}
table='window "Andromeda Rim, turn 2 - Sightlines", 6 rows'
run "" --home home
[ $status = 0 ] || fail "sightlines-gui ended with $status"
[ "$said" = "$table" ] || fail "not the sample game's first table"
grep -q "Andromeda Rim" home/PLUGINS/Sightlines.ini || fail "no race file written"
echo "closed; the race file holds the game"

mkdir unwritable && echo "not a folder" > unwritable/PLUGINS
run --told --home unwritable
[ $status = 1 ] || fail "sightlines-gui ended with $status after a save that did not happen"
[ "${said%%$'\n'*}" = "$table" ] || fail "not the sample game's first table"
case $said in
  *"told: The race file was not written: "*"PLUGINS is not a folder; this session's changes to it are lost") ;;
  *) fail "the lost save was not told" ;;
esac
echo "closed; the lost save told, and the exit status 1"

run --refused --home
[ $status = 2 ] || fail "sightlines-gui ended with $status without a home"
[ "$said" = "told: --home needs a folder: sightlines-gui [--home DIR] [GAMEFILE...]" ] || fail "the missing folder was not told"
echo "refused; the missing folder told, and the exit status 2"

printf '{"games": [{"name": "A", "races": [], "turns": [{"number": 1, "planets": [], "races": []}]}]}' > game.json
run --reload --home home-reload game.json
[ $status = 0 ] || fail "sightlines-gui ended with $status after a reload"
[ "$said" = $'window "A, turn 1 - Sightlines", 0 rows\nreloaded: 0 rows' ] || fail "the game file was not read again"
echo "reloaded; the game file named from the folder it was started in read again"
