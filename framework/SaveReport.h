// What a save met that the user should hear of, though the save went on: the file on disk found
// damaged, a lock that could not be had, content kept under another name. A plug-in says nothing
// of its saves; the host it shares this library with takes the sentences and tells them.
#pragma once

#include "CStringArray.h"

// Adds a sentence about a save of pszPath, unless it is already waiting to be told.
void FxReportSave(const char* pszPath, const char* pszText);
// Takes the sentences reported for pszPath since the last call, oldest first.
void FxTakeSaveReports(const char* pszPath, CStringArray& reports);
