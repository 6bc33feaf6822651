#!/usr/bin/env bash
# Installs what is missing, builds and runs the tests. Usage: tools/test.sh [default|asan|release]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
bash tools/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
