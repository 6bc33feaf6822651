#!/usr/bin/env bash
# Two users' homes sharing one PLUGINS folder: the race file belongs to the first, the second may
# write it. A session of the second keeps the file the first's, and the first's next session still
# saves; once it may only read it, its session changes nothing there. The write over the file,
# seen from outside where strace runs: its new length synced before its new content, and the
# content synced. Needs root to be both users; skipped (77) otherwise.
# Usage: owner.sh HOST MODULE SAMPLE
set -uo pipefail
HOST=$(realpath "$1") MODULE=$(realpath "$2") SAMPLE=$(realpath "$3")
[ "$(id -u)" = 0 ] && command -v setpriv > /dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cd "$work" || exit 1
owner=4242 other=$(id -u nobody)
tracer=()
as() { # UID HOME RACE: a session of UID on HOME that adds RACE
  printf '%s\n' 'open "Andromeda Rim" 1' "add $3" > "script-$3"
  "${tracer[@]}" setpriv --reuid="$1" --regid="$1" --clear-groups "$HOST" --home "$2" --plugin "$MODULE" \
    play "$SAMPLE" --script "script-$3" > "out-$3" 2>&1
}
fail() { echo "$*"; cat out-*; ls -ln first/PLUGINS; exit 1; }
mkdir -p first/PLUGINS second && chown -R "$owner:$owner" first && chown "$other" second
as "$owner" first Zorg || fail "the owner's first session failed"
chmod 777 first/PLUGINS && chmod 666 first/PLUGINS/Sightlines.ini
ln -s "$work/first/PLUGINS" second/PLUGINS
# LeakSanitizer cannot run under a tracer.
if command -v strace > /dev/null && strace -qq -o /dev/null true 2> /dev/null; then
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
  tracer=(strace -f -qq -o "$work/trace" -e trace=openat,ftruncate,fsync,pwrite64,close)
fi
as "$other" second Skarn || fail "the other user's session failed"
tracer=()
if [ -e trace ]; then
  # On the file its zeros were written over: cut to its new length, synced, its content, synced,
  # before it is closed.
  awk 'step == 0 && match($0, /pwrite64\([0-9]+, "\\0/) { fd = substr($0, RSTART + 9) + 0; step = 1; next }
       step == 1 && index($0, "ftruncate(" fd ",") { step = 2; next }
       step == 2 && index($0, "fsync(" fd ")") { step = 3; next }
       (step == 2 || step == 4) && (index($0, "pwrite64(" fd ",") || index($0, "close(" fd ")")) { exit 1 }
       step == 3 && index($0, "pwrite64(" fd ",") { step = 4; next }
       step == 4 && index($0, "fsync(" fd ")") { step = 5 }
       END { exit step != 5 }' trace || { cat trace; fail "the write over the file was not synced step by step"; }
  # Every file the save made new (its copy of the file, the settings' new file) synced before it is closed.
  awk 'index($0, "O_EXCL") && match($0, /= [0-9]+$/) { made[substr($0, RSTART + 2) + 0] = 1; next }
       match($0, /fsync\([0-9]+/) { made[substr($0, RSTART + 6) + 0] = 0; next }
       match($0, /close\([0-9]+/) { fd = substr($0, RSTART + 6) + 0; if (made[fd]) exit 1 }' trace ||
    { cat trace; fail "a file the save made was closed before it was synced"; }
  # A file made beside the race file is nobody else's to read until it has the race file's mode.
  awk 'index($0, "O_EXCL") && index($0, "/PLUGINS/") && !/, 0600\) = [0-9]+$/ { exit 1 }' trace ||
    { cat trace; fail "a file beside the race file was made open to others"; }
  # The folder synced: the copy's name and the new file's are on disk.
  awk 'index($0, "O_DIRECTORY") && match($0, /= [0-9]+$/) { folder[substr($0, RSTART + 2) + 0] = 1; next }
       match($0, /fsync\([0-9]+/) && folder[substr($0, RSTART + 6) + 0] { synced++ }
       match($0, /close\([0-9]+/) { folder[substr($0, RSTART + 6) + 0] = 0 }
       END { exit synced < 2 }' trace || { cat trace; fail "the folder was not synced"; }
fi
[ "$(stat -c %u:%g:%a first/PLUGINS/Sightlines.ini)" = "$owner:$owner:666" ] ||
  fail "the race file changed hands: $(stat -c %u:%g:%a first/PLUGINS/Sightlines.ini)"
as "$owner" first Oshenni || fail "the owner's later session failed"
for race in Zorg Skarn Oshenni; do
  tr -d '\r' < first/PLUGINS/Sightlines.ini | grep -qx "$race" || fail "$race is not in the race file"
done
grep -qx "Zorg" <(tr -d '\r' < first/PLUGINS/Sightlines.ini.bak) || fail "no backup of the file as it was"
# Once the owner lets others only read it, another user's session neither writes it nor its backup,
# and leaves nothing beside it; its close says the file was not written.
chmod 644 first/PLUGINS/Sightlines.ini
kept=$(cat first/PLUGINS/Sightlines.ini first/PLUGINS/Sightlines.ini.bak | md5sum)
as "$other" second Mirrh && fail "a session that could not write the race file ended as if it had"
[ "$(cat first/PLUGINS/Sightlines.ini first/PLUGINS/Sightlines.ini.bak | md5sum)" = "$kept" ] ||
  fail "a race file the other user may only read was changed, or its backup"
ls first/PLUGINS | grep -q '[~=]' && fail "files left beside a race file the other user may only read: $(ls first/PLUGINS)"
echo "another user's save kept the race file its owner's, and the owner saves after it; one it may only read is left as it is"
