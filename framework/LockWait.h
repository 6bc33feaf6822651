// The wait for a lock, the same on every platform: tries again and again, without blocking, until
// the lock is had, fails for good, the bound passes or a signal ends the wait.
#pragma once

#include "CString.h"

#include <functional>

enum FX_LOCK_TRY {
    FX_LOCK_TAKEN,
    FX_LOCK_BUSY,
    // errno says why.
    FX_LOCK_FAILED,
};

// TRUE once tryLock took the lock; FALSE with strWhy saying why not. heldBy gives ", held by
// process N," where the system tells who holds it, or nothing.
BOOL FxWaitForLock(const char* pszLockPath, const std::function<FX_LOCK_TRY()>& tryLock,
                   const std::function<CString()>& heldBy, CString& strWhy);
