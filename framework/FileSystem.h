// What the plug-in needs of the platform's file system.
#pragma once

#include "AfxTypes.h"

#include <cstdio>

#ifdef _WIN32
#define FX_PATH_SEPARATOR "\\"
#else
#define FX_PATH_SEPARATOR "/"
#endif

// As the platform's GetCurrentDirectory: the length written (without the terminator) when it fits
// into nBufferLength bytes, otherwise the size needed (with the terminator); 0 on failure.
DWORD FxGetCurrentDirectory(DWORD nBufferLength, char* pBuffer);

// Creates one folder; its parent must exist. TRUE when it was created.
BOOL FxCreateDirectory(const char* pszPath);

// Replaces pszNew by pszOld in one step. Throws CFileException on failure.
void FxRenameFile(const char* pszOld, const char* pszNew);

// Removes a file; FALSE when there was none or it could not be removed.
BOOL FxRemoveFile(const char* pszPath);

// Makes what was written to the stream durable on disk.
BOOL FxCommitFile(FILE* pStream);
