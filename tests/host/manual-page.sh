#!/usr/bin/env bash
# The manual page as a reader sees it, whole, against the expected text: but for its date and
# version, and with the folder the build installs its data in written as DATADIR.
# Usage: manual-page.sh HOST EXPECTED DATADIR
set -uo pipefail
host=$1 expected=$2
# As the page writes it: each dash a minus sign.
datadir=$(printf '%s' "$3" | sed 's/-/\\-/g')
"$host" --manual-page | sed 1d |
  DIR=$datadir awk '{ while ((i = index($0, ENVIRON["DIR"])) > 0) $0 = substr($0, 1, i - 1) "DATADIR" substr($0, i + length(ENVIRON["DIR"])); print }' |
  diff -u "$expected" - || { echo "the manual page differs: $expected"; exit 1; }
echo "the manual page matches: $(basename "$expected")"
