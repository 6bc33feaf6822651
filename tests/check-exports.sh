#!/usr/bin/env bash
# The module exports its eleven entry points twice each, plain and decorated, both at one address,
# OnReportLoaded at OnTurnChanged's, and no other symbol of its own.
set -euo pipefail
module=$1
expected=$(cat <<'NAMES'
CreateConfig _Z12CreateConfigR18CMapStringToString
OnAbout _Z7OnAboutR18CMapStringToString
OnClose _Z7OnClosev
OnGamesListModified _Z19OnGamesListModifiedR18CMapStringToString
OnInitialize _Z12OnInitializeR18CMapStringToString
OnLoad _Z6OnLoadv
OnOK _Z4OnOKR18CMapStringToString
OnReportLoaded _Z14OnReportLoadedR18CMapStringToString
OnTableFilter _Z13OnTableFilterR18CMapStringToStringR12CStringArray
OnTurnChanged _Z13OnTurnChangedR18CMapStringToString
OnUserCommand _Z13OnUserCommandR18CMapStringToString
NAMES
)
# Sanitizer builds bring their runtime's own symbols; they are not ours.
symbols=$(nm -D --defined-only "$module" | awk '$2 ~ /^[TtDdBbRrVvWwi]$/ && $3 !~ /^(__asan|__ubsan|__sanitizer|__lsan|_init$|_fini$)/ {print $1, $3}')
count=$(printf '%s\n' "$symbols" | wc -l)
status=0
if [ "$count" -ne 22 ]; then
  echo "expected 22 exported symbols, found $count:"; printf '%s\n' "$symbols"; status=1
fi
address() { printf '%s\n' "$symbols" | awk -v n="$1" '$2 == n {print $1}'; }
while read -r plain decorated; do
  a=$(address "$plain"); b=$(address "$decorated")
  if [ -z "$a" ] || [ "$a" != "$b" ]; then
    echo "$plain ($a) and $decorated ($b) are not one entry"; status=1
  fi
done <<< "$expected"
if [ "$(address OnReportLoaded)" != "$(address OnTurnChanged)" ]; then
  echo "OnReportLoaded is not the entry of OnTurnChanged"; status=1
fi
[ $status -eq 0 ] && echo "22 exports, in pairs at one address"
exit $status
