/* The library's version record. Plain defines: the Windows resource compiler reads this file too. */
#pragma once

#define SIGHTLINES_VERSION_BINARY 1, 3, 1, 0
#define SIGHTLINES_VERSION_TEXT "1, 3, 1, 0"
#define SIGHTLINES_PRODUCT_NAME "Sightlines PlugIn"
#define SIGHTLINES_INTERNAL_NAME "Sightlines"
#define SIGHTLINES_ORIGINAL_FILENAME "Sightlines.DLL"
#define SIGHTLINES_FILE_DESCRIPTION "Quorvan PlugIn"
/* English (U.S.), code page 1200. */
#define SIGHTLINES_VERSION_BLOCK "040904b0"
#define SIGHTLINES_VERSION_LANGUAGE 0x409
#define SIGHTLINES_VERSION_CODEPAGE 1200
