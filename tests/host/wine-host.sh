#!/usr/bin/env bash
# sightlines-host.exe under Wine, as a case runs "$HOST": the program is in SIGHTLINES_HOST_PROGRAM.
# Wine keeps its own files under the HOME it started with, whatever HOME a case gives the program.
HOME=$SIGHTLINES_WINE_HOME exec wine "$SIGHTLINES_HOST_PROGRAM" "$@"
