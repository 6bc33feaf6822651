#!/usr/bin/env bash
# Makes the Wine prefix WINEPREFIX (of architecture WINEARCH, when it is new) ready to run the
# Windows programs here: the framework's windows are real on Windows, and without a display Wine
# makes none unless the prefix draws them with its null graphics driver.
# Usage: WINEPREFIX=DIR [WINEARCH=win32|win64] wine-prefix.sh
set -uo pipefail
: "${WINEPREFIX:?the prefix to make}"
said="no answer"
for attempt in 1 2 3; do
  # A busy machine can leave a new prefix half made, its setup hung: each try finishes it and waits
  # a bounded time for the server's last process, which writes the registry; one still hung then is
  # ended with its server before the next try.
  timeout 300 wineboot --init > /dev/null 2>&1
  timeout 120 wineserver -w > /dev/null 2>&1 &&
    said=$(timeout 120 wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f 2>&1) &&
    timeout 120 wine reg query 'HKCU\Software\Wine\Drivers' /v Graphics 2> /dev/null | grep -q null && exit 0
  wineserver -k > /dev/null 2>&1
  sleep 1
done
echo "wine-prefix: cannot set the null graphics driver in $WINEPREFIX: $said"
exit 1
