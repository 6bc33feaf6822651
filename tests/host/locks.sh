#!/usr/bin/env bash
# The host where locks fail or are held: on a file system that gives no locks (flock failing with
# ENOLCK or EOPNOTSUPP, injected by strace) the session starts and says the home is not locked, and
# every save succeeds, says so once and leaves no temporary file; a lock
# that another process holds delays the save at close a bounded time, and SIGTERM ends that wait
# with the race file written. Skipped (77) without strace.
# Usage: locks.sh HOST MODULE SAMPLE
set -uo pipefail
HOST=$(realpath "$1") MODULE=$(realpath "$2") SAMPLE=$(realpath "$3")
command -v strace > /dev/null && strace -qq -o /dev/null true 2> /dev/null || exit 77
work=$(mktemp -d)
trap '[ -n "$holder" ] && { pkill -P "$holder"; kill "$holder"; } 2> /dev/null; rm -rf "$work"' EXIT
holder=
cd "$work" || exit 1
has() { tr -d '\r' < home/PLUGINS/Sightlines.ini | grep -qx "$1"; }
fail() { echo "$*"; for f in err*; do echo "--- $f"; cat "$f"; done; exit 1; }

for run in Zorg:ENOLCK Skarn:EOPNOTSUPP; do
  race=${run%:*} errno=${run#*:}
  printf '%s\n' 'open "Andromeda Rim" 1' "add $race" "config" 'untick "Show races when war"' ok > script
  # LeakSanitizer cannot run under ptrace.
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -o /dev/null -e inject=flock:error=$errno \
    "$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script script > out 2> err-$race
  status=$?
  [ "$status" = 0 ] || fail "no locks, $race: exit $status, not 0"
  # Named by the lock's file, which the player may look for.
  grep -qF "$work/home/.sightlines-host.lock: the home's file system gives no locks" err-$race ||
    fail "no locks, $errno: the home's lock not said"
  has "$race" || fail "no locks: $race not in the race file"
  # Once for each file saved: the race file and the settings.
  [ "$(grep -c 'race file .*saved without waiting for other saves' err-$race)" = 1 ] || fail "no locks: not said once"
  [ "$(grep -c 'settings .*saved without waiting for other saves' err-$race)" = 1 ] || fail "no locks: settings not said once"
  leftovers=$(find home -name '*~*')
  [ -z "$leftovers" ] || fail "no locks: temporary files left: $leftovers"
done
has "Zorg" || fail "no locks: the first session's race lost"

# A lock held by another process, and SIGTERM while the save waits for it.
flock home/PLUGINS/Sightlines.ini.lock sleep 60 < /dev/null > /dev/null 2>&1 &
holder=$!
sleep 0.3
printf '%s\n' 'open "Andromeda Rim" 1' 'add Oshenni' > script
started=$(date +%s%N)
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script script > out 2> err-held &
host=$!
sleep 1.5
kill -TERM "$host"
wait "$host"
status=$?
waited=$((($(date +%s%N) - started) / 1000000))
[ "$waited" -lt 4000 ] || fail "held lock: SIGTERM did not end the wait (${waited} ms)"
has "Oshenni" || fail "held lock: the race file was not written"
grep -q "the wait for .*Sightlines.ini.lock, held by process [0-9]*, was ended by a signal" err-held ||
  fail "held lock: the wait's end not said"
[ "$status" = 0 ] || [ "$status" = 143 ] || fail "held lock: exit $status"

# Without a signal the wait ends by itself, and the save goes on.
printf '%s\n' 'open "Andromeda Rim" 1' 'remove Zorg' > script
"$HOST" --home home --plugin "$MODULE" play "$SAMPLE" --script script > out 2> err-bound
status=$?
[ "$status" = 0 ] || fail "held lock: exit $status without a signal"
! has "Zorg" || fail "held lock: not written after the wait"
grep -q "was not released within 5 s" err-bound || fail "held lock: the bound not said"
echo "no locks: saved, said once, nothing left; a held lock: bounded, ended by SIGTERM, said"
