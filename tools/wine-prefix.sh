#!/usr/bin/env bash
# Makes the Wine prefix WINEPREFIX (of architecture WINEARCH, when it is new) ready to run the
# Windows programs here: the framework's windows are real on Windows, and without a display Wine
# makes none unless the prefix draws them with its null graphics driver.
# Usage: WINEPREFIX=DIR [WINEARCH=win32|win64] wine-prefix.sh
set -uo pipefail
: "${WINEPREFIX:?the prefix to make}"
wineboot --init > /dev/null 2>&1 || true
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f > /dev/null 2>&1 ||
  { echo "wine-prefix: cannot set the null graphics driver in $WINEPREFIX"; exit 1; }
