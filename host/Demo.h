#pragma once

#include <string>

// The sample game bundled with the host, as its JSON text.
extern const char* const g_pszSampleGame;

// The demo's script: "## " lines are told, the others run as commands.
const std::string& DemoScript();
