#include "FileLock.h"

#include <atomic>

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
