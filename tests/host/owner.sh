#!/usr/bin/env bash
# Two users' homes sharing one PLUGINS folder: the race file belongs to the first, the second may
# write it. A session of the second keeps the file the first's, and the first's next session still
# saves. Needs root to be both users; skipped (77) otherwise.
# Usage: owner.sh HOST MODULE SAMPLE
set -uo pipefail
HOST=$(realpath "$1") MODULE=$(realpath "$2") SAMPLE=$(realpath "$3")
[ "$(id -u)" = 0 ] && command -v setpriv > /dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cd "$work" || exit 1
owner=4242 other=$(id -u nobody)
as() { # UID HOME RACE: a session of UID on HOME that adds RACE
  printf '%s\n' 'open "Andromeda Rim" 1' "add $3" > "script-$3"
  setpriv --reuid="$1" --regid="$1" --clear-groups "$HOST" --home "$2" --plugin "$MODULE" play "$SAMPLE" \
    --script "script-$3" > "out-$3" 2>&1
}
fail() { echo "$*"; cat out-*; ls -ln first/PLUGINS; exit 1; }
mkdir -p first/PLUGINS second && chown -R "$owner:$owner" first && chown "$other" second
as "$owner" first Zorg || fail "the owner's first session failed"
chmod 777 first/PLUGINS && chmod 666 first/PLUGINS/Sightlines.ini
ln -s "$work/first/PLUGINS" second/PLUGINS
as "$other" second Skarn || fail "the other user's session failed"
[ "$(stat -c %u:%g:%a first/PLUGINS/Sightlines.ini)" = "$owner:$owner:666" ] ||
  fail "the race file changed hands: $(stat -c %u:%g:%a first/PLUGINS/Sightlines.ini)"
as "$owner" first Oshenni || fail "the owner's later session failed"
for race in Zorg Skarn Oshenni; do
  tr -d '\r' < first/PLUGINS/Sightlines.ini | grep -qx "$race" || fail "$race is not in the race file"
done
grep -qx "Zorg" <(tr -d '\r' < first/PLUGINS/Sightlines.ini.bak) || fail "no backup of the file as it was"
echo "another user's save kept the race file its owner's, and the owner saves after it"
