// Locks that die with their process: one serialises the saves of a file, one on each temporary
// file tells a live save's file from one that a crashed save left behind.
#pragma once

#include "AfxTypes.h"
#include "FileSystem.h"

#include <cstdint>
#include <cstdio>

typedef intptr_t FX_LOCK;
const FX_LOCK FX_NO_LOCK = -1;

// Waits for, then holds, the exclusive lock of pszLockPath, made when missing. FX_NO_LOCK when
// the lock file cannot be had: a lock is never the reason a file is not saved.
FX_LOCK FxLockFile(const char* pszLockPath);
void FxUnlockFile(FX_LOCK hLock);

// As FxCreateNewFile, and the new file is locked until FxUnlockFile(hHold): no clean-up removes it
// meanwhile, even after the stream is closed. A name whose file is gone by the time the lock is
// had counts as taken (errno EEXIST).
FILE* FxCreateHeldFile(const char* pszPath, const FX_FILE_INFO& info, FX_LOCK& hHold);

// Removes a temporary file that a save left behind: only a regular file of the user running this
// process that no live save holds, and that has no other name but, where given, pszAlsoNamed (a
// second name of that file is no copy). FALSE, with the file kept, otherwise.
BOOL FxRemoveLeftover(const char* pszPath, const char* pszAlsoNamed = nullptr);
