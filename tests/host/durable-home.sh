#!/usr/bin/env bash
# A home the host makes is made durable before anything is saved in it: each folder it or the
# plug-in makes is synced in its parent (seen with strace), before a file is made in it, so that a
# power cut cannot take the folders and leave the race file saved in them nowhere. And each file
# saved has all it holds written and synced before it takes its name, so that a power cut cannot
# leave it named but empty. Skipped (77) without strace.
# Usage: durable-home.sh HOST MODULE SAMPLE
set -uo pipefail
HOST=$(realpath "$1") MODULE=$(realpath "$2") SAMPLE=$(realpath "$3")
command -v strace > /dev/null && strace -qq -o /dev/null true 2> /dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
printf '%s\n' 'open "Andromeda Rim" 1' 'add Zorg' > script
# LeakSanitizer cannot run under a tracer.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -o trace -e trace=mkdir,mkdirat,openat,fsync,write,close,rename,renameat,renameat2 \
  "$HOST" --home "$work/new/deep/home" --plugin "$MODULE" play "$SAMPLE" --script script > out 2>&1 ||
  { cat out; echo "the session failed"; exit 1; }
# The parents of the folders made, each opened as a folder and synced after the folder was made,
# before any file is made in the new folder (the plug-in's PLUGINS too, made in the current folder,
# before the race file goes in it).
awk 'match($0, /mkdir(at)?\((AT_FDCWD, )?"[^"]*"/) && / = 0$/ {
       path = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", path); sub(/"$/, "", path)
       parent = path; if (!sub(/\/[^\/]*$/, "", parent)) parent = "."
       # A sync of the parent before the folder was made does not keep it.
       want[parent] = 1; made[path] = parent; delete synced[parent]; next }
     index($0, "O_DIRECTORY") && match($0, /"[^"]*"/) && match($0, /= [0-9]+$/) {
       split($0, quoted, "\""); fd = substr($0, RSTART + 2) + 0; opened[fd] = quoted[2]; next }
     match($0, /fsync\([0-9]+\) +=/) && / = 0$/ { fd = substr($0, RSTART + 6) + 0; if (fd in opened) synced[opened[fd]] = 1; next }
     index($0, "O_CREAT") && match($0, /"[^"]*"/) {
       split($0, quoted, "\""); folder = quoted[2]; sub(/\/[^\/]*$/, "", folder)
       if ((folder in made) && !(made[folder] in synced)) { print quoted[2] " made before " folder " was synced"; bad = 1 } }
     END { for (p in want) if (!(p in synced)) { print "not synced: " p; bad = 1 }; exit bad }' trace ||
  { cat trace; echo "a folder the host made was not synced in its parent"; exit 1; }
# The files made to take a name (O_EXCL), renamed only once synced after their last write.
awk 'index($0, "O_EXCL") && match($0, /= [0-9]+$/) {
       split($0, quoted, "\""); fd = substr($0, RSTART + 2) + 0; temp[fd] = quoted[2]; dirty[quoted[2]] = 1; next }
     match($0, /(write|fsync|close)\([0-9]+[,)]/) {
       call = substr($0, RSTART, RLENGTH); fd = call; sub(/^[a-z]*\(/, "", fd); fd += 0
       if (!(fd in temp)) next
       if (call ~ /^write/) dirty[temp[fd]] = 1
       else if (call ~ /^fsync/ && / = 0$/) dirty[temp[fd]] = 0
       else if (call ~ /^close/) delete temp[fd]
       next }
     /rename(at2?)?\(/ && / = 0$/ {
       split($0, quoted, "\""); from = quoted[2]
       if (from in dirty) { renamed++; if (dirty[from]) { print from " took its name before all it holds was synced"; bad = 1 } } }
     END { if (renamed < 2) { print "the race file and the settings were not both saved by a rename"; bad = 1 }; exit bad }' trace ||
  { cat trace; echo "a file was saved that a power cut could leave empty"; exit 1; }
for folder in new new/deep new/deep/home; do
  grep -q "mkdir.*\"$work/$folder\"" trace || { echo "$folder was not made"; exit 1; }
done
echo "the home's three folders made, each synced in its parent; the files saved synced before they took their names"
