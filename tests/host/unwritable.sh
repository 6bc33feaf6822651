#!/usr/bin/env bash
# Why the race file was not written, as an ordinary user is told at the close: the file made
# read-only (itself or the file it links to), the file unreadable at start-up (kept as it is), the
# folder PLUGINS not writable or not searchable, the home not writable; and why a home that cannot
# take even its lock is refused at the start. Root may write anything: run as root, the sessions
# run as nobody; skipped (77) when that cannot be done.
# Usage: unwritable.sh HOST MODULE SAMPLE
set -uo pipefail
HOST=$(realpath "$1") MODULE=$(realpath "$2") SAMPLE=$(realpath "$3")
as=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv > /dev/null && nobody=$(id -u nobody 2> /dev/null) || exit 77
  as=(setpriv --reuid="$nobody" --regid="$nobody" --clear-groups)
fi
work=$(mktemp -d)
trap 'chmod -R u+rwX "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
cd "$work" || exit 1
mkdir home && { [ ${#as[@]} = 0 ] || chown "$nobody" home; }
printf '%s\n' 'open "Andromeda Rim" 2' 'command Enable' quit > script
session() { "${as[@]}" "$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script script > out 2>&1; }
status=0
expect() { # WHY: the close says the race file was not written, and why
  session && { echo "a session that could not save exited 0"; status=1; }
  grep -q "the race file was not written: .*Sightlines.ini: $1; this session's changes to it are lost" out ||
    { echo "expected \"$1\":"; cat out; status=1; }
}
session || { echo "the first session failed:"; cat out; exit 1; }
chmod 444 home/PLUGINS/Sightlines.ini
expect "it is read-only"
# A race file that is a link is told by the file it leads to.
mv home/PLUGINS/Sightlines.ini kept.ini && ln -s ../../kept.ini home/PLUGINS/Sightlines.ini
expect "it is read-only"
rm home/PLUGINS/Sightlines.ini && mv kept.ini home/PLUGINS/Sightlines.ini
chmod 200 home/PLUGINS/Sightlines.ini
expect "it could not be read at start-up, so it was kept as it is"
# The start said why, in the system's words.
grep -q "Sightlines.ini: it cannot be read (Permission denied): " out || { echo "no reason at the start:"; cat out; status=1; }
chmod 644 home/PLUGINS/Sightlines.ini
chmod 555 home/PLUGINS
expect "the folder PLUGINS is not writable"
# Writable, but not to be entered: no file in it can be made either.
chmod 655 home/PLUGINS
expect "the folder PLUGINS is not writable"
# A home with no PLUGINS folder that cannot take one; its lock file was made before.
chmod 755 home/PLUGINS && rm -r home/PLUGINS && chmod 555 home
expect "the home folder is not writable"
# A home that cannot take even the lock of a session: the host does not start, and says why.
chmod 755 home && rm home/.sightlines-host.lock && chmod 555 home
session; code=$?
[ $code = 2 ] || { echo "a home that cannot be locked: exit $code"; status=1; }
grep -q "home/.sightlines-host.lock: cannot lock the home: Permission denied" out ||
  { echo "no reason for the home not locked:"; cat out; status=1; }
exit $status
