#!/usr/bin/env bash
# Installs what is missing, builds, and runs the stand-in host's demo on the bundled sample game.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== checking the packages the build needs"
bash tools/install-deps.sh
echo "== configuring (preset default)"
cmake --preset default >/dev/null
echo "== building with $(nproc) jobs"
cmake --build --preset default --parallel "$(nproc)"
echo "== running the demo"
exec build/default/bin/sightlines-host demo
