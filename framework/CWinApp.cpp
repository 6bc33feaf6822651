#include "CWinApp.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

int g_nWaitCursorCount = 0;
AFX_WAITCURSORHOOK g_pfnWaitCursorHook = nullptr;

#ifdef _WIN32
HCURSOR g_hRestoreCursor = nullptr;

void ShowSystemCursor(bool bWait)
{
    if (bWait)
        g_hRestoreCursor = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    else
        ::SetCursor(g_hRestoreCursor);
}
#else
// No pointer to change here: the hook is how a host learns of it.
void ShowSystemCursor(bool)
{
}
#endif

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
    if (nOld == 0 && g_nWaitCursorCount > 0)
        ShowSystemCursor(true);
    else if (nOld > 0 && g_nWaitCursorCount == 0)
        ShowSystemCursor(false);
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
