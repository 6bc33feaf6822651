// A window: handle, parent and children, text, style, position and, for a check box, its state.
// On Windows a CWnd holds a real window of the system; elsewhere the window is simulated, with no
// window system behind it, and answers the same calls.
#pragma once

#include "CString.h"
#include "WinDefs.h"

#include <vector>

class CDataExchange;

class CWnd
{
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd();

    // A window of the class, registered for the framework's windows when the system has none of
    // that name.
    BOOL Create(const char* pszClassName, const char* pszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID);
    virtual BOOL DestroyWindow();
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The window object of a live handle: the framework's own, or one that stands for a window
    // made elsewhere (a dialog's controls, say) and lives as long as the framework. NULL for none.
    static CWnd* FromHandle(HWND hWnd);

    CWnd* GetParent() const;
    // GW_CHILD: the first child; GW_HWNDNEXT: the next sibling; in creation order.
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    CString GetClassName() const;
    void SetWindowText(const char* pszString);
    void GetWindowText(CString& rString) const;
    DWORD GetStyle() const;
    // In screen coordinates; ScreenToClient makes them the window's own.
    void GetWindowRect(LPRECT lpRect) const;
    void ScreenToClient(LPRECT lpRect) const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;

    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Moves data from the controls (TRUE) or into them (FALSE) through DoDataExchange.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    HWND m_hWnd = nullptr;

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // What the window's class does with a message.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void DoDataExchange(CDataExchange* pDX);
    // Called once the window is gone, its handle already detached.
    virtual void PostNcDestroy();
    // Controls made from a template belong to their window and go with it.
    void SetAutoDelete() { m_bAutoDelete = true; }

private:
    bool m_bAutoDelete = false;
#ifdef _WIN32
    // The class's own procedure, under the framework's.
    WNDPROC m_pfnSuper = nullptr;
    // Stands for a window the framework did not make: it never destroys it.
    bool m_bTemporary = false;

    void Attach(HWND hWnd);
    void Detach();
    // A message from the system through WindowProc, its error kept for the caller; after the last
    // one, the window lets go of its handle and PostNcDestroy runs.
    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam);
    friend LRESULT CALLBACK FxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend INT_PTR CALLBACK FxDlgProc(HWND, UINT, WPARAM, LPARAM);
#else
    CWnd* m_pParentWnd = nullptr;
    std::vector<CWnd*> m_children;
    UINT m_nID = 0;
    CString m_strClassName;
    CString m_strText;
    DWORD m_dwStyle = 0;
    RECT m_rect = {0, 0, 0, 0};
    UINT m_nCheck = BST_UNCHECKED;
#endif

    friend class CDialog;
};

#ifdef _WIN32
// An error raised inside a window procedure cannot cross the system's frames: it is kept, and
// raised again once the framework's call into the system has returned.
void AfxKeepWindowException();
void AfxRaiseWindowException();
// The object of a window the framework made, or NULL: never a stand-in.
CWnd* AfxFindFrameworkWindow(HWND hWnd);
#endif
