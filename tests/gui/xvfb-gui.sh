#!/usr/bin/env bash
# sightlines-gui.exe on a display (Xvfb) as a player uses it, with real keys and clicks (xdotool):
# the sample game opened, filtering enabled from the plug-in's menu, the configuration window
# opened from the Options menu, "Show races when war" unticked by a click, OK clicked; the table
# then hides the race at war; the window opened again and left with Esc changes nothing; the flags
# are kept at the close. Pictures of the main window and the configuration window are kept in
# SCREENSHOTS.
# Usage: xvfb-gui.sh GUI.exe DRIVER.exe PREFIX SCREENSHOTS
set -u
gui=$1 driver=$2 prefix=$3 shots=$4
for tool in Xvfb xdotool xwd xwdtopnm pnmtopng; do
  command -v $tool > /dev/null || { echo "no $tool: install xvfb xdotool x11-apps netpbm"; exit 1; }
done
work=$(mktemp -d)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX=$prefix
# A display of its own, the first one free.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
for i in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
cleanup() { wineserver -k > /dev/null 2>&1; kill $xvfb 2> /dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "$1"; exit 1; }
# The prefix draws on the display, with the fonts Wine brings (it does not read them where Debian
# puts them): the pictures are the same from run to run.
if [ ! -d "$prefix/drive_c" ]; then
  WINEARCH=${WINEARCH:-win64} timeout 300 wineboot --init > /dev/null 2>&1
  timeout 120 wineserver -w
fi
mkdir -p "$prefix/drive_c/windows/Fonts" "$shots"
cp -n /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/" 2> /dev/null
shot() { xwd -id "$1" | xwdtopnm 2> /dev/null | pnmtopng > "$shots/$2.png" || fail "no picture of $2"; }
window() { # NAME: the X window of a visible Wine window so named, waited for
  for i in $(seq 120); do
    id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  return 1
}
keys() { # WINDOW KEY...: keys to a window, as typed
  local id=$1
  shift
  xdotool windowfocus --sync "$id" 2> /dev/null
  for key in "$@"; do xdotool key "$key"; sleep 0.3; done
}

cd "$work"
wine "$gui" --home home > gui.log 2>&1 &
pid=$!
main=$(window "Andromeda Rim, turn 2 - Sightlines") || fail "no main window"
sleep 1
# The plug-in's menu by its Alt key: Enable.
keys "$main" alt+s e
sleep 1
shot "$main" main-window
# Options, Configuration...
keys "$main" alt+o c
config=$(window "^Configuration$") || fail "no configuration window"
sleep 1
shot "$config" configuration-window
# The box by a click where the page puts it, then OK.
xdotool mousemove --window "$config" 205 84 click 1
sleep 0.5
shot "$config" configuration-unticked
xdotool mousemove --window "$config" 350 180 click 1
for i in $(seq 20); do xdotool search --onlyvisible --name "^Configuration$" > /dev/null 2>&1 || break; sleep 0.5; done
sleep 1
shot "$main" main-window-war-hidden
# The keyboard's way: the window again, Esc, and nothing changes.
keys "$main" alt+o c
config=$(window "^Configuration$") || fail "no configuration window the second time"
keys "$config" space Escape
for i in $(seq 20); do xdotool search --onlyvisible --name "^Configuration$" > /dev/null 2>&1 || break; sleep 0.5; done
xdotool search --onlyvisible --name "^Configuration$" > /dev/null 2>&1 && fail "Esc left the configuration window open"
said=$(timeout 120 wine "$driver")
said=${said%$'\r'}
echo "$said"
timeout 60 tail --pid=$pid -f /dev/null || fail "sightlines-gui did not end after its close"
wait $pid || fail "sightlines-gui ended with $?"
# Filtering on shows the races met and the one at war; with "Show races when war" off, not that one.
[ "$said" = 'window "Andromeda Rim, turn 2 - Sightlines", 4 rows' ] || fail "not the table after OK"
grep -q '"Sightlines\\\\flags": "0111"' home/settings.json || fail "flags not kept: $(cat home/settings.json)"
echo "the war race hidden after OK; flags 0111 kept; pictures in $shots"
