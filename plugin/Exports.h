// The module's entry points as a host calls them, by plain name.
#pragma once

class CMapStringToString;
class CStringArray;

typedef void (*PFN_PLUGIN_EVENT)();
typedef void (*PFN_PLUGIN_MAP_EVENT)(CMapStringToString& map);
typedef int (*PFN_PLUGIN_TABLE_FILTER)(CMapStringToString& map, CStringArray& row);
