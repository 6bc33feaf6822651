#pragma once

class CMapStringToString;

// Writes the plug-in's menu and its race table filter into the host's start-up map.
void DeclareMenu(CMapStringToString& map);
