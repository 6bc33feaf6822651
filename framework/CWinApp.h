// The application object and the application's wait cursor.
#pragma once

#include "AfxTypes.h"

class CWinApp
{
public:
    explicit CWinApp(const char* pszAppName = nullptr) : m_pszAppName(pszAppName) {}
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp() = default;

    void BeginWaitCursor() { DoWaitCursor(1); }
    void EndWaitCursor() { DoWaitCursor(-1); }
    // 1 shows the wait cursor, -1 takes one showing back, 0 shows it again if it is showing.
    virtual void DoWaitCursor(int nCode);

    const char* m_pszAppName;
};

// Told TRUE when the wait cursor comes up and FALSE when it goes away, process-wide.
typedef void (*AFX_WAITCURSORHOOK)(BOOL bBusy);
AFX_WAITCURSORHOOK AfxSetWaitCursorHook(AFX_WAITCURSORHOOK pfnHook);
void AfxDoWaitCursor(int nCode);
// How many wait cursors are showing now.
int AfxGetWaitCursorCount();

// Shows the wait cursor for its lifetime.
class CWaitCursor
{
public:
    CWaitCursor() { AfxDoWaitCursor(1); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    ~CWaitCursor() { AfxDoWaitCursor(-1); }
    void Restore() { AfxDoWaitCursor(0); }
};
