// The host's data-manager entry point: one map carries a request in and its answer back.
#pragma once

class CMapStringToString;

typedef void (*DataManagerProc)(CMapStringToString& map);
