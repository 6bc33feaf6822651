#!/usr/bin/env bash
# Measures the tests by hand-written slips: plants each slip of SLIPS alone in a copy of this
# commit's tree (a git worktree in WORKTREE, default ../sightlines-mutate), builds, runs the tests
# and says whether they caught it. Prints one line per slip and the share caught.
# Usage: [COMMIT=REV] [WINDOWS_TESTS=REGEX] tools/mutate.sh SLIPS [FIRST [LAST]]
# COMMIT is the commit planted in (default: the current one); WINDOWS_TESTS picks the tests run for
# a Windows slip (default: all of them; the host's transcripts too reach Windows-only code). A Linux
# slip that the default build's tests let through is tried in the sanitizer build, as CI runs it;
# SANITIZERS=0 leaves that out.
# SLIPS holds, for each slip, three lines: "@ PATH" (built and tested on Linux) or "@w PATH" (a
# Windows-only file: built for 64-bit Windows and tested under Wine), "- TEXT" as it stands exactly
# once in PATH, and "+ TEXT" to put in its place; "#" lines are comments. "↵" in TEXT is a new line.
set -uo pipefail
cd "$(dirname "$0")/.."
slips=$(realpath "$1") first=${2:-1} last=${3:-100000}
tree=${WORKTREE:-$(realpath ..)/sightlines-mutate}
if [ ! -d "$tree" ]; then
  git worktree add --detach "$tree" HEAD > /dev/null || exit 1
fi
git -C "$tree" checkout --detach -q -f "$(git rev-parse "${COMMIT:-HEAD}")" || exit 1
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX=${WINEPREFIX:-$PWD/build/wine}
# A slip that crashes a Windows test starts Wine's debugger, which can wait for good: it is ended
# after a while, and the crash fails the test as it should.
( while kill -0 $$ 2> /dev/null; do
    for pid in $(pgrep -f 'winedbg --auto'); do
      [ "$(ps -o etimes= -p "$pid" | tr -d ' ')" -gt 30 ] 2> /dev/null && kill "$pid" 2> /dev/null
    done
    sleep 10
  done ) &

build() { # PRESET
  # Bounded: a slip can make a step of the build (the manual page written by the host) run for good.
  (cd "$tree" && { [ -d "build/$1" ] || cmake --preset "$1" > /dev/null; } &&
    timeout 1800 cmake --build --preset "$1" > /dev/null 2>&1)
}
check() { # PRESET: 0 when the tests pass
  case $1 in
    default) (cd "$tree" && timeout 900 ctest --preset default -j${JOBS:-2} --stop-on-failure --timeout 300 > /dev/null 2>&1) ;;
    asan) (cd "$tree" && timeout 1800 ctest --preset asan -j${JOBS:-2} --stop-on-failure --timeout 600 > /dev/null 2>&1) ;;
    # Without address randomization, as tools/windows.sh runs them.
    *) (cd "$tree" && timeout 1500 setarch -R ctest --preset "$1" --stop-on-failure --timeout 600 \
      -R "${WINDOWS_TESTS:-.}" > /dev/null 2>&1) ;;
  esac
}

# The build each preset of the list starts from, unmutated, and its tests passing; configured
# again, so that a build made before takes the preset's settings as they are now.
presets=()
grep -q "^@ " "$slips" && presets+=(default)
grep -q "^@w " "$slips" && presets+=(windows64-tests)
for preset in "${presets[@]}"; do
  (cd "$tree" && cmake --preset "$preset" > /dev/null) && build $preset && check $preset ||
    { echo "mutate: $preset does not build or pass unmutated"; exit 1; }
done

plant() { # the slip of $before and $after in $path
  python3 - "$tree/$path" "$before" "$after" << 'EOF'
import sys
path, before, after = sys.argv[1], sys.argv[2].replace('↵', '\n'), sys.argv[3].replace('↵', '\n')
text = open(path, encoding='utf-8', errors='surrogateescape').read()
if text.count(before) != 1:
    sys.exit(1)
open(path, 'w', encoding='utf-8', errors='surrogateescape').write(text.replace(before, after))
EOF
}
# CI runs the tests of the sanitizer build too: a slip the default build's tests let through is
# tried there (SANITIZERS=0 leaves that out). That build is first made and its tests run unmutated.
asan_base=
sanitizers_catch() { # 0 when the sanitizer build's tests catch the slip planted
  [ "$preset" = default ] && [ "${SANITIZERS:-1}" = 1 ] || return 1
  if [ -z "$asan_base" ]; then
    git -C "$tree" checkout -q -- "$path"
    asan_base=bad
    (cd "$tree" && cmake --preset asan > /dev/null) && build asan && check asan < /dev/null && asan_base=ok
    [ $asan_base = ok ] || echo "mutate: asan does not build or pass unmutated; its tests are left out"
    plant || return 1
  fi
  [ $asan_base = ok ] || return 1
  build asan < /dev/null && ! check asan < /dev/null
}

n=0 planted=0 caught=0
while IFS= read -r line; do
  case $line in
    "@ "*) preset=default path=${line#@ } ;;
    "@w "*) preset=windows64-tests path=${line#@w } ;;
    "- "*) before=${line#- } ;;
    "+ "*)
      after=${line#+ }
      n=$((n + 1))
      [ $n -lt "$first" ] || [ $n -gt "$last" ] && continue
      if ! plant; then
        echo "$n not planted: $path: the text is not there exactly once: $before"
        continue
      fi
      # Nothing run reads the list: a test that reads its input (a terminal's, say) gets none.
      if ! build $preset < /dev/null; then
        echo "$n did not build: $path: $after"
      else
        planted=$((planted + 1))
        if ! check $preset < /dev/null; then
          caught=$((caught + 1))
          echo "$n caught: $path"
        elif sanitizers_catch; then
          caught=$((caught + 1))
          echo "$n caught by the sanitizer build: $path"
        else
          echo "$n SURVIVED: $path: $before => $after"
        fi
      fi
      git -C "$tree" checkout -q -- "$path"
      ;;
  esac
done < "$slips"
# The trees left as built, unmutated.
for preset in "${presets[@]}"; do build $preset; done
[ "$asan_base" = ok ] && build asan
echo "caught $caught of $planted planted"
