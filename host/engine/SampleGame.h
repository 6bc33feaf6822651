#pragma once

// The sample game bundled with the host, as its JSON text.
extern const char* const g_pszSampleGame;
