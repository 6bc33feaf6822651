#!/usr/bin/env bash
# Installs a build into a fresh prefix and runs the installed host as a person would: from an
# unrelated folder, with a fresh home, no library path and no --plugin.
# Usage: install-test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/prefix" "$work/home" "$work/elsewhere"
cmake --install "$build" --prefix "$work/prefix" > /dev/null
cd "$work/elsewhere"
output=$(env -i HOME="$work/home" PATH=/usr/bin:/bin "$work/prefix/bin/sightlines-host" demo)
grep -q '"Sightlines\\\\flags": "0111"' <<< "$output" || { echo "the installed demo did not run through:"; echo "$output"; exit 1; }
env -i HOME="$work/home" PATH=/usr/bin:/bin "$work/prefix/bin/sightlines-host" --version
# A module put beside the host is the one it loads, before the installed one.
cp "$build/bin/SightlinesBrokenModule.so" "$work/prefix/bin/Sightlines.so"
output=$(env -i HOME="$work/home" PATH=/usr/bin:/bin "$work/prefix/bin/sightlines-host" --version)
grep -qF "$work/prefix/bin/Sightlines.so" <<< "$output" || { echo "the module beside the host was passed over:"; echo "$output"; exit 1; }
rm "$work/prefix/bin/Sightlines.so"
# Its help names where this installation put the sample game, not where the build meant to.
env -i HOME="$work/home" PATH=/usr/bin:/bin "$work/prefix/bin/sightlines-host" --help |
  grep -qF "Installed with it, in $work/prefix/share/sightlines:" || { echo "the help names another folder"; exit 1; }
for file in share/man/man1/sightlines-host.1.gz share/bash-completion/completions/sightlines-host \
            share/sightlines/sample-game.json share/sightlines/game-files.md; do
  [ -s "$work/prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
# The installed sample game plays.
output=$(echo games | env -i HOME="$work/home" PATH=/usr/bin:/bin "$work/prefix/bin/sightlines-host" play \
  "$work/prefix/share/sightlines/sample-game.json")
grep -q "Pegasus Drift" <<< "$output" || { echo "the installed sample game did not play:"; echo "$output"; exit 1; }
# The completion completes the subcommands and the options.
completed=$(bash -c 'source "$1"; COMP_WORDS=(sightlines-host d); COMP_CWORD=1; _sightlines_host; echo "${COMPREPLY[*]}"' \
  _ "$work/prefix/share/bash-completion/completions/sightlines-host")
[ "$completed" = demo ] || { echo "completion of d gave: $completed"; exit 1; }
completed=$(bash -c 'source "$1"; COMP_WORDS=(sightlines-host play --b); COMP_CWORD=2; _sightlines_host; echo "${COMPREPLY[*]}"' \
  _ "$work/prefix/share/bash-completion/completions/sightlines-host")
[ "$completed" = --bail ] || { echo "completion of play --b gave: $completed"; exit 1; }
# A subcommand typed whole, demo's option, an option's short name and its long one, --home DIR and
# --home=DIR (as one word and as bash parts it at the sign), and a name with a blank kept whole.
complete_words() { # WORDS...: what the completion offers for the last, one per line
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _sightlines_host; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$work/prefix/share/bash-completion/completions/sightlines-host" "$@"
}
mkdir -p "$work/elsewhere/saves" && touch "$work/elsewhere/x y.json"
for case in "demo|demo" "demo --k|--keep-home" "-h|-h" "--he|--help" "--home s|saves" "--home=s|saves" "--home = s|saves" \
  "play x|x y.json"; do
  words=${case%%|*} expected=${case#*|}
  # shellcheck disable=SC2086
  completed=$(complete_words sightlines-host $words)
  [ "$completed" = "$expected" ] || { echo "completion of $words gave: $completed"; exit 1; }
done
echo "installed and ran from $work/prefix"
