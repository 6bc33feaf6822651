#include "CWinApp.h"

namespace {

int g_nWaitCursorCount = 0;
AFX_WAITCURSORHOOK g_pfnWaitCursorHook = nullptr;

} // namespace

void CWinApp::DoWaitCursor(int nCode)
{
    AfxDoWaitCursor(nCode);
}

AFX_WAITCURSORHOOK AfxSetWaitCursorHook(AFX_WAITCURSORHOOK pfnHook)
{
    AFX_WAITCURSORHOOK pfnOld = g_pfnWaitCursorHook;
    g_pfnWaitCursorHook = pfnHook;
    return pfnOld;
}

void AfxDoWaitCursor(int nCode)
{
    int nOld = g_nWaitCursorCount;
    if (nCode > 0)
        ++g_nWaitCursorCount;
    else if (nCode < 0 && g_nWaitCursorCount > 0)
        --g_nWaitCursorCount;
    if (!g_pfnWaitCursorHook)
        return;
    // The cursor is restored from destructors, while an error may be on its way out.
    try {
        if (nOld == 0 && g_nWaitCursorCount > 0)
            g_pfnWaitCursorHook(TRUE);
        else if (nOld > 0 && g_nWaitCursorCount == 0)
            g_pfnWaitCursorHook(FALSE);
    } catch (...) {
    }
}

int AfxGetWaitCursorCount()
{
    return g_nWaitCursorCount;
}
