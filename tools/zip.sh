#!/usr/bin/env bash
# Makes the Windows ZIP from the windows build (build/windows/Sightlines-VERSION-windows.zip) and
# checks it as a player meets it: one folder, Sightlines-VERSION, holding exactly its files;
# binaries without debug sections; text files with CR LF line ends; its DLL passes check-dll.sh and
# all they import beyond Windows itself is in it; unpacked, its host runs the demo and a game under
# 32-bit Wine from another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
echo "== the Windows ZIP"
bash tools/install-deps.sh windows
cmake --preset windows > /dev/null
cmake --build --preset windows
rm -f build/windows/Sightlines-*-windows.zip
(cd build/windows && cpack -G ZIP > /dev/null)
zip=$(ls build/windows/Sightlines-*-windows.zip)
folder=$(basename "$zip" -windows.zip)
echo "made $zip"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
listed=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort | tr '\n' ' ')
expected=""
for file in Sightlines.dll game-files.md libSightlinesFramework.dll libgcc_s_dw2-1.dll libstdc++-6.dll \
  libwinpthread-1.dll players-guide.txt sample-game.json sightlines-gui.exe sightlines-host.exe; do
  expected+="$folder/$file "
done
[ "$listed" = "$expected" ] || { echo "the ZIP holds: $listed"; exit 1; }
unzip -q "$zip" -d "$work/zip"
unpacked=$work/zip/$folder
for binary in "$unpacked"/*.dll "$unpacked"/*.exe; do
  ! i686-w64-mingw32-objdump -h "$binary" | grep -q '\.debug' || { echo "$(basename "$binary") keeps debug sections"; exit 1; }
done
for text in players-guide.txt game-files.md sample-game.json; do
  [ "$(grep -c $'\r$' "$unpacked/$text")" = "$(wc -l < "$unpacked/$text")" ] ||
    { echo "$text has lines without CR LF"; exit 1; }
done
echo "$(du -k "$zip" | cut -f1) KB, one folder $folder, stripped, text in CR LF"
bash "$root/tools/check-dll.sh" "$unpacked/Sightlines.dll"
bash "$root/tools/check-imports.sh" "$unpacked"
# As a player runs it: from another folder, the host finding its DLLs beside it.
bash tools/wine32.sh > /dev/null
export WINEPREFIX="$root/build/wine32" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
bash "$root/tools/wine-prefix.sh"
mkdir "$work/player"
(cd "$work/player" && wine "$unpacked/sightlines-host.exe" demo > demo.out) &&
  grep -q '"Sightlines\\\\flags": "0111"' "$work/player/demo.out" || { echo "the host in the ZIP did not run its demo"; exit 1; }
printf '%s\n' 'open "Andromeda Rim" 1' 'add Skarn' > "$work/player/script"
(cd "$work/player" && wine "$unpacked/sightlines-host.exe" --home home play "$unpacked/sample-game.json" \
  --script script > /dev/null) || { echo "the host in the ZIP did not play the sample game"; exit 1; }
grep -q "^Skarn" "$work/player/home/PLUGINS/Sightlines.ini" || { echo "the host in the ZIP wrote no race file"; exit 1; }
wineserver -k > /dev/null 2>&1 || true
echo "unpacked, its host ran the demo and a game under 32-bit Wine"
