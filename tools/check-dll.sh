#!/usr/bin/env bash
# Inspects Sightlines.dll with the MinGW binutils: a 32-bit PE DLL; its exports the eleven entry
# points, plain and decorated, in pairs at one address, OnReportLoaded at OnTurnChanged's, and
# nothing else; its resources exactly the options page and the version record.
# Usage: tools/check-dll.sh [build/windows/bin/Sightlines.dll]
set -euo pipefail
cd "$(dirname "$0")/.."
dll=${1:-build/windows/bin/Sightlines.dll}
status=0
fail() { echo "check-dll: $*"; status=1; }

headers=$(i686-w64-mingw32-objdump -p "$dll")
grep -q 'file format pei-i386' <<< "$(i686-w64-mingw32-objdump -f "$dll")" || fail "not an i386 PE file"
grep -qE '^Magic\s+010b\s+\(PE32\)' <<< "$headers" || fail "not PE32"
characteristics=$(awk '/^Characteristics/ {print $2; exit}' <<< "$headers")
(( (characteristics & 0x2000) != 0 )) || fail "not a DLL (characteristics $characteristics)"

# Ordinal index to address, then each exported name to its address.
exports=$(awk '
  /^Export Address Table -- Ordinal Base/ {eat = 1; next}
  eat && /Export RVA/ {gsub(/[][]/, " "); rva[$1] = $4; next}
  eat && /^$/ {eat = 0}
  /^\[Ordinal\/Name Pointer\] Table/ {names = 1; next}
  names && /^\t\[/ {gsub(/[][]/, " "); print $2, rva[$1]; next}
  names && /^$/ {names = 0}
' <<< "$headers" | sort)
count=$(grep -c . <<< "$exports" || true)
[ "$count" -eq 22 ] || fail "expected 22 exports, found $count"
address() { awk -v n="$1" '$1 == n {print $2}' <<< "$exports"; }
while read -r plain decorated; do
  a=$(address "$plain"); b=$(address "$decorated")
  [ -n "$a" ] && [ "$a" = "$b" ] || fail "$plain ($a) and $decorated ($b) are not one entry"
done <<'NAMES'
OnLoad ?OnLoad@@YAXXZ
OnInitialize ?OnInitialize@@YAXAAVCMapStringToString@@@Z
OnClose ?OnClose@@YAXXZ
OnGamesListModified ?OnGamesListModified@@YAXAAVCMapStringToString@@@Z
OnTurnChanged ?OnTurnChanged@@YAXAAVCMapStringToString@@@Z
OnReportLoaded ?OnReportLoaded@@YAXAAVCMapStringToString@@@Z
OnUserCommand ?OnUserCommand@@YAXAAVCMapStringToString@@@Z
OnAbout ?OnAbout@@YAXAAVCMapStringToString@@@Z
OnTableFilter ?OnTableFilter@@YAHAAVCMapStringToString@@AAVCStringArray@@@Z
CreateConfig ?CreateConfig@@YAXAAVCMapStringToString@@@Z
OnOK ?OnOK@@YAXAAVCMapStringToString@@@Z
NAMES
[ "$(address OnReportLoaded)" = "$(address OnTurnChanged)" ] || fail "OnReportLoaded is not the entry of OnTurnChanged"

if ! diff -u tools/Sightlines.dll.rc <(i686-w64-mingw32-windres -i "$dll" -O rc); then
  fail "the resources differ from tools/Sightlines.dll.rc"
fi
[ $status -eq 0 ] && echo "check-dll: $dll is a PE32 DLL with 22 exports in pairs and the expected resources"
exit $status
