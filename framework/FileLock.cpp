/*
 * Runs the wait for a busy lock, with the bound and the cancel hook it obeys. The caller passes in
 * one non-blocking try, which is repeated until it succeeds or fails outright, the hook answers
 * nonzero, or the bound has passed. Both settings are atomic, so another thread may change them,
 * but a wait already begun keeps its bound.
 */
#include "FileLock.h"

#include "LockWait.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Long enough for any save of this file to end; short enough that a stuck holder costs little.
std::atomic<unsigned> g_nLockWait{5000};
std::atomic<FX_WAIT_CANCEL_HOOK> g_pfnWaitCancel{nullptr};

} // namespace

unsigned FxSetLockWait(unsigned nMilliseconds)
{
    return g_nLockWait.exchange(nMilliseconds);
}

unsigned FxGetLockWait()
{
    return g_nLockWait.load();
}

FX_WAIT_CANCEL_HOOK FxSetWaitCancelHook(FX_WAIT_CANCEL_HOOK pfnHook)
{
    return g_pfnWaitCancel.exchange(pfnHook);
}

int FxWaitCancelled()
{
    FX_WAIT_CANCEL_HOOK pfnHook = g_pfnWaitCancel.load();
    return pfnHook ? pfnHook() : 0;
}

BOOL FxWaitForLock(const char* pszLockPath, const std::function<FX_LOCK_TRY()>& tryLock,
                   const std::function<CString()>& heldBy, CString& strWhy)
{
    auto start = std::chrono::steady_clock::now();
    auto bound = std::chrono::milliseconds(FxGetLockWait());
    // The pauses run 10, 20, 40, 80, 160 and then 100 ms.
    for (unsigned nPause = 10;; nPause = nPause < 100 ? nPause * 2 : 100) {
        switch (tryLock()) {
        case FX_LOCK_TAKEN:
            return TRUE;
        case FX_LOCK_FAILED:
            strWhy = CString(pszLockPath) + ": " + std::strerror(errno);
            return FALSE;
        case FX_LOCK_BUSY:
            break;
        }
        if (FxWaitCancelled()) {
            strWhy = "the wait for " + CString(pszLockPath) + heldBy() + " was ended by a signal";
            return FALSE;
        }
        // Checked after a try, so a bound of 0 still gives one.
        if (std::chrono::steady_clock::now() - start >= bound) {
            // Rounded up to whole seconds: 1 ms reads as 1 s.
            strWhy = CString(pszLockPath) + heldBy() + " was not released within " +
                     CString(std::to_string((bound.count() + 999) / 1000).c_str()) + " s";
            return FALSE;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(nPause));
    }
}
