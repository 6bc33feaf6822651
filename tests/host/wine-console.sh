#!/usr/bin/env bash
# sightlines-host.exe at a console, under Wine at a pseudo-terminal: typed Cyrillic reaches the
# plug-in and is shown, texts are laid out to the console's width, Ctrl-C at the prompt abandons
# the line and the session goes on, and the race file is written as the session left it. Then, with
# both outputs sent to files, the prompt goes with standard output.
# Usage: wine-console.sh HOST_EXE MODULE SAMPLE
set -uo pipefail
exe=$(realpath "$1") module=$(realpath "$2") sample=$(realpath "$3")
work=$(mktemp -d)
trap 'exec 3>&-; kill %1 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1
mkfifo keys
# Until Wine's console takes the terminal, the terminal turns a typed Enter into ^J, which Wine's
# line editing then keeps as a character; keys sent that early must arrive as they were typed.
TERM=xterm script -qfec "stty -icrnl cols 52 rows 40; wine '$exe' --home home --plugin '$module' play '$sample'" /dev/null < keys > screen 2>&1 &
exec 3> keys
# The screen as text: Wine's console redraws with escape sequences.
shown() { sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g; s/\r//g' screen; }
wait_for() { # TEXT [COUNT]: until TEXT is on the screen COUNT times
  for _ in $(seq 1 600); do
    [ "$(shown | grep -cF -- "$1")" -ge "${2:-1}" ] && return 0
    sleep 0.1
  done
  echo "not on the screen: $1"; shown | tail -20; exit 1
}
wait_for "sightlines>"
# From 52 columns (a text of 50 with the margin), each command's text goes beside its usage.
printf 'help\r' >&3
wait_for "tells more."
wait_for "  open GAME [TURN]        open a game at a turn"
printf 'open "Andromeda Rim" 1\r' >&3
wait_for "6 shown, 0 hidden"
printf 'select Тарханы\r' >&3
wait_for "selected 1 row"
printf 'add Тарханы\r' >&3
wait_for "OnUserCommand: 2 requests answered"
# Ctrl-C with a line half typed: the line is abandoned, the prompt comes back. (Windows ends the
# read at Ctrl-C; Wine's console only at the next Enter, and the line is dropped all the same.)
printf 'remove Тарханы\x03' >&3
sleep 1
printf '\r' >&3
wait_for "^C"
wait_for "sightlines>" 6
printf 'quit\r' >&3
wait_for "closed the plug-in"
wait
status=$?
[ $status -eq 0 ] || { echo "the host ended with $status"; exit 1; }
iconv -f CP1251 -t UTF-8 home/PLUGINS/Sightlines.ini | tr -d "\r" | grep -qx "Тарханы" || { echo "the race file lacks Тарханы"; exit 1; }
# Typed at the console, both outputs sent to files: the prompt and the hint go with standard output,
# standard error holds nothing but errors.
exec 3>&-
rm -f keys screen && mkfifo keys
TERM=xterm script -qfec "stty -icrnl; wine '$exe' --home home2 --plugin '$module' play '$sample' > out 2> err" /dev/null < keys > screen 2>&1 &
session=$!
exec 3> keys
for _ in $(seq 1 600); do grep -q "sightlines>" out 2> /dev/null && break; sleep 0.1; done
printf 'quit\r' >&3
wait $session
grep -q "^Type help for the commands, quit to leave\.\r\?$" out && grep -q "^sightlines> closed the plug-in" out ||
  { echo "the prompt was not with standard output:"; cat out; exit 1; }
[ ! -s err ] || { echo "standard error held:"; cat err; exit 1; }
echo "at the console: Cyrillic typed and shown, Ctrl-C abandoned a line, the race file written; prompts with the output"
