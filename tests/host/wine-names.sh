#!/usr/bin/env bash
# sightlines-host.exe unpacked into folders named in the players' languages, with a game file and a
# home named so too, under a Russian locale (code page 1251) and a French one (1252): a race added,
# the race file and the settings where they belong, status 0. A home that the code page cannot
# hold is refused at start, naming the character. A player whose Windows user name is Cyrillic
# plays in the default home, under the profile.
# Usage: wine-names.sh HOST_EXE SAMPLE
set -uo pipefail
exe=$(realpath "$1") sample=$(realpath "$2")
bin=$(dirname "$exe")
work=$(mktemp -d)
trap 'WINEPREFIX="$work/prefix" wineserver -k > /dev/null 2>&1; rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir loc
for locale in ru_RU fr_FR; do
  localedef -i "$locale" -f UTF-8 "loc/$locale.UTF-8" 2> /dev/null
  [ -d "loc/$locale.UTF-8" ] || { echo "no $locale.UTF-8 locale to test in: install the locales package"; exit 1; }
done
export LOCPATH=$work/loc
printf '%s\n' 'open "Andromeda Rim" 1' 'add Zorg' > script
fail() { echo "$*"; cat out; exit 1; }
play() { # LOCALE FOLDER HOME: the host unpacked into FOLDER plays the game file there, on HOME
  mkdir -p "$2"
  cp "$bin"/*.dll "$exe" "$2/"
  cp "$sample" "$2/игра.json"
  LANG=$1 LC_ALL=$1 wine "$2/sightlines-host.exe" --home "$3" play "$2/игра.json" --script script > out 2>&1
}
for c in "ru_RU.UTF-8|Мои игры|Мои игры/Дом" "fr_FR.UTF-8|Jeux vidéo|Jeux vidéo/Maison"; do
  IFS='|' read -r locale folder home <<< "$c"
  play "$locale" "$folder" "$home" || fail "$locale, $folder: exit $?"
  iconv -f CP1251 -t UTF-8 "$home/PLUGINS/Sightlines.ini" | tr -d '\r' | grep -qx "Zorg" ||
    fail "$locale, $folder: Zorg is not in the race file"
  grep -q "Sightlines" "$home/settings.json" || fail "$locale, $folder: no settings"
done
# A damaged settings file in that home is named as the player reads the path, not in the code page.
cp "Мои игры/Дом/settings.json" settings.json
printf '{"Sightlines\\\\flags": ' > "Мои игры/Дом/settings.json"
play ru_RU.UTF-8 "Мои игры" "Мои игры/Дом"
grep -qF 'Мои игры\Дом\settings.json: not a settings file' out || fail "a damaged settings file not named"
mv settings.json "Мои игры/Дом/settings.json"
for c in "ru_RU.UTF-8|Мои игры|café|é" "fr_FR.UTF-8|Jeux vidéo|Дом|Д"; do
  IFS='|' read -r locale folder home missing <<< "$c"
  play "$locale" "$folder" "$home"
  status=$?
  [ "$status" = 2 ] || fail "$locale, home $home: exit $status, not 2"
  grep -qF "$home: cannot be used as the home: the system's code page has no \"$missing\"" out ||
    fail "$locale, home $home: the character not named"
  [ ! -e "$home" ] || fail "$locale, home $home: made all the same"
done
# A prefix of its own for a user named Иван, of the bit width under test.
arch=win32
[ -d "${WINEPREFIX:-$HOME/.wine}/drive_c/windows/syswow64" ] && arch=win64
mkdir -p "$work/prefix"
WINEPREFIX="$work/prefix" WINEARCH=$arch USER=Иван LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 wineboot --init > /dev/null 2>&1
local_data="$work/prefix/drive_c/users/Иван/AppData/Local"
[ -d "$local_data" ] || { echo "no profile Иван in the new prefix"; ls "$work/prefix/drive_c/users"; exit 1; }
WINEPREFIX="$work/prefix" USER=Иван LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 \
  wine "Мои игры/sightlines-host.exe" play "Мои игры/игра.json" --script script > out 2>&1 || fail "profile Иван: exit $?"
grep -qF 'home: C:\users\Иван\AppData\Local\sightlines-host' out || fail "profile Иван: the home not named"
iconv -f CP1251 -t UTF-8 "$local_data/sightlines-host/PLUGINS/Sightlines.ini" | tr -d '\r' | grep -qx "Zorg" ||
  fail "profile Иван: Zorg is not in the race file under the profile"
# That prefix has no display and no null graphics driver: Wine makes no windows, and the
# configuration window says so rather than showing no page.
printf '%s\n' config > config-script
env -u DISPLAY -u WAYLAND_DISPLAY WINEPREFIX="$work/prefix" USER=Иван LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 \
  wine "Мои игры/sightlines-host.exe" play "Мои игры/игра.json" --script config-script > out 2>&1
grep -q "error: the configuration window cannot be made: the system made no window for it" out ||
  fail "no windows: not said"
# Under a Western code page, that profile's name cannot reach the plug-in: said, nothing made.
rm -rf "$local_data/sightlines-host"
WINEPREFIX="$work/prefix" USER=Иван LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 \
  wine "Мои игры/sightlines-host.exe" play "Мои игры/игра.json" --script script > out 2>&1
status=$?
[ "$status" = 2 ] || fail "profile Иван, fr_FR: exit $status, not 2"
grep -q "the system's code page has no \"И\"" out || fail "profile Иван, fr_FR: the character not named"
[ ! -e "$local_data/sightlines-host" ] || fail "profile Иван, fr_FR: a home made all the same"
# The Windows way to ask for help.
wine "Мои игры/sightlines-host.exe" /? > out 2>&1 || fail "/?: exit $?"
grep -q "^Usage: sightlines-host" out || fail "/? gives no help"
echo "unpacked into Мои игры and Jeux vidéo, and a profile Иван: played, saved, a damaged settings file named, a home the code page lacks refused, no windows said"
