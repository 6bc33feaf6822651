# Hosts and other programs at the same race file: nobody's work is lost, and the host's word is right.
# Host runs fed line by line, so that each step happens while the other host is running.
# shellcheck disable=SC2154 # pid_NAME and fd_NAME are made by eval in start
start() { # NAME HOME: a host on HOME reading the FIFO NAME
  mkfifo "$1.in"
  "$HOST" --home "$2" --plugin "$MODULE" play "$SAMPLE" < "$1.in" > "$1.out" 2>&1 &
  eval "pid_$1=$!"
  eval "exec {fd_$1}> $1.in"
  until grep -q "loaded" "$1.out" 2>/dev/null; do sleep 0.1; done
}
say() { # NAME LINE...
  local name=$1 fd; shift
  eval "fd=\$fd_$name"
  printf '%s\n' "$@" >&"$fd"
}
# Two homes sharing one PLUGINS folder (a link, a synced folder): each adds a race, both quit.
mkdir -p first/PLUGINS second
ln -s ../first/PLUGINS second/PLUGINS
start a first
start b second
say a 'open "Andromeda Rim" 1' 'add Zorg'
say b 'open "Andromeda Rim" 1' 'add Skarn'
say a quit; wait "$pid_a"; echo "first host: exit $?"
say b quit; wait "$pid_b"; echo "second host: exit $?"
grep -c "closed the plug-in" a.out b.out
cat first/PLUGINS/Sightlines.ini
# A race file that appears while a host runs (a late drive, a sync): its games stay.
start c third
say c 'open "Andromeda Rim" 1' 'add Oshenni'
mkdir -p third/PLUGINS && printf '+Elsewhere\r\nVorn\r\n\r\n' > third/PLUGINS/Sightlines.ini
say c quit; wait "$pid_c"; echo "host with a late race file: exit $?"
cat third/PLUGINS/Sightlines.ini
# Two homes sharing their settings (a link): an option unticked in one stays unticked when the
# other, which left it alone, closes after it.
mkdir -p fourth fifth
echo quit | "$HOST" --home fourth --plugin "$MODULE" play "$SAMPLE" > /dev/null
ln -s ../fourth/settings.json fifth/settings.json
start d fourth
start e fifth
say d 'open "Andromeda Rim" 1' config options 'untick "Show races when war"' ok quit; wait "$pid_d"
say e quit; wait "$pid_e"; echo "hosts sharing settings: exit $?"
grep flags fourth/settings.json
# Settings another program left cut short while a host ran: this session's stand, the file is kept.
start f fourth
printf '{\n  "Sightlines\\\\flags": "1' > fourth/settings.json
say f quit; wait "$pid_f"; echo "host with cut settings: exit $?"
grep flags fourth/settings.json
cat fourth/settings.json.bak; echo
grep warning f.out
# A race file that cannot be read is said as the session starts, not only as it ends.
mkdir -p sixth/PLUGINS/Sightlines.ini
start g sixth
for _ in $(seq 50); do grep -q "cannot be read" g.out && break; sleep 0.1; done
grep -o "warning: the race file .*: it cannot be read" g.out
say g quit; wait "$pid_g"; echo "host with an unreadable race file: exit $?"
# Settings that cannot be written are said when it happens, and the session fails.
chmod 444 third/settings.json
echo quit | "$HOST" --home third --plugin "$MODULE" play "$SAMPLE" > /dev/null
echo "settings read-only: exit $?"
chmod 644 third/settings.json
# Standard input that cannot be read is an error, not the end of the input: in a home where all else
# is written, the session fails for it alone.
"$HOST" --home fourth --plugin "$MODULE" play "$SAMPLE" < . > /dev/null
echo "input a folder: exit $?"
