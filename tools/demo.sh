#!/usr/bin/env bash
# Installs what is missing, builds, and runs the stand-in host's demo on the bundled sample game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default >/dev/null
exec build/default/bin/sightlines-host demo
