#!/usr/bin/env bash
# Checks that every DLL a folder's programs and DLLs import is in the folder or is part of Windows
# itself, from their import tables. Usage: tools/check-imports.sh FOLDER
set -euo pipefail
folder=$1
windows='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|msvcrt|ntdll|ws2_32|comctl32|comdlg32|version|bcrypt|api-ms-win-.*)\.dll$'
status=0
shopt -s nullglob nocaseglob
for file in "$folder"/*.dll "$folder"/*.exe; do
  while read -r name; do
    lower=$(tr '[:upper:]' '[:lower:]' <<< "$name")
    [[ $lower =~ $windows ]] && continue
    found=
    for present in "$folder"/*; do
      [ "$(basename "$present" | tr '[:upper:]' '[:lower:]')" = "$lower" ] && found=1
    done
    [ -n "$found" ] || { echo "check-imports: $(basename "$file") imports $name, which is not beside it"; status=1; }
  done < <(i686-w64-mingw32-objdump -p "$file" | awk '/DLL Name:/ {print $3}')
done
[ $status -eq 0 ] && echo "check-imports: everything $folder imports is beside it or part of Windows"
exit $status
