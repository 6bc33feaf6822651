// Locks that die with their process: one serialises the saves of a file, one on each temporary
// file tells a live save's file from one that a crashed save left behind.
#pragma once

#include "AfxTypes.h"
#include "FileSystem.h"

#include <cstdint>
#include <cstdio>

typedef intptr_t FX_LOCK;
const FX_LOCK FX_NO_LOCK = -1;

// Waits for, then holds, the exclusive lock of pszLockPath, made when missing. The wait ends after
// the bound FxSetLockWait gives, or as soon as the cancel hook answers nonzero. FX_NO_LOCK, with
// strWhy saying why, when the lock was not had: a lock is never the reason a file is not saved,
// nor one that a save never ends.
FX_LOCK FxLockFile(const char* pszLockPath, CString& strWhy);
void FxUnlockFile(FX_LOCK hLock);

// How long FxLockFile waits for a lock that another process holds; returns the bound before.
unsigned FxSetLockWait(unsigned nMilliseconds);
unsigned FxGetLockWait();
// Asked while a lock is waited for: nonzero ends the wait (a signal that ends the session, say).
typedef int (*FX_WAIT_CANCEL_HOOK)();
FX_WAIT_CANCEL_HOOK FxSetWaitCancelHook(FX_WAIT_CANCEL_HOOK pfnHook);
int FxWaitCancelled();

// As FxCreateNewFile, and the new file is locked until FxUnlockFile(hHold): no clean-up removes it
// meanwhile, even after the stream is closed. A name whose file is gone, or that a clean-up holds,
// by the time the lock is tried counts as taken (errno EEXIST). Where the file system gives no
// locks, the file is had without one (hHold FX_NO_LOCK): no clean-up can take it either.
FILE* FxCreateHeldFile(const char* pszPath, const FX_FILE_INFO& info, FX_LOCK& hHold);

// Removes a temporary file that a save left behind: only a regular file of the user running this
// process that no live save holds, and that has no other name but, where given, pszAlsoNamed or
// pszOrNamed (a second name of that file is no copy). FALSE, with the file kept, otherwise.
BOOL FxRemoveLeftover(const char* pszPath, const char* pszAlsoNamed = nullptr, const char* pszOrNamed = nullptr);
