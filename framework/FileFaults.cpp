/*
 * Asks an installed hook whether a file step is to fail.
 */
#include "FileFaults.h"

#include <cerrno>

namespace {

FX_FILE_FAULT_HOOK g_pfnFileFaultHook = nullptr;

} // namespace

FX_FILE_FAULT_HOOK FxSetFileFaultHook(FX_FILE_FAULT_HOOK pfnHook)
{
    FX_FILE_FAULT_HOOK pfnOld = g_pfnFileFaultHook;
    g_pfnFileFaultHook = pfnHook;
    return pfnOld;
}

int FxFileFault(FX_FILE_STEP nStep)
{
    if (!g_pfnFileFaultHook || !g_pfnFileFaultHook(nStep))
        return 0;
    // A full disk for write and flush, an I/O error otherwise.
    errno = nStep == FX_FILE_WRITE || nStep == FX_FILE_FLUSH ? ENOSPC : EIO;
    return 1;
}
