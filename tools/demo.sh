#!/usr/bin/env bash
# Installs what is missing, builds, and runs the stand-in host's demo on the bundled sample game.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== checking the packages the build needs"
bash tools/install-deps.sh
echo "== configuring (preset default)"
cmake --preset default >/dev/null
# Only what the demo runs: the host and the plug-in with its framework. tools/test.sh builds the rest.
echo "== building the host and the plug-in with $(nproc) jobs (a minute or two the first time)"
cmake --build --preset default --parallel "$(nproc)" --target sightlines-host
echo "== running the demo"
exec build/default/bin/sightlines-host demo
