// A window: handle, parent and children, text, style, position and, for a check box, its state.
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

    BOOL Create(const char* pszClassName, const char* pszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID);
    virtual BOOL DestroyWindow();
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The window object of a live handle, or NULL.
    static CWnd* FromHandle(HWND hWnd);

    CWnd* GetParent() const { return m_pParentWnd; }
    // GW_CHILD: the first child; GW_HWNDNEXT: the next sibling; in creation order.
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const { return static_cast<int>(m_nID); }
    const CString& GetClassName() const { return m_strClassName; }
    void SetWindowText(const char* pszString) { m_strText = pszString; }
    void GetWindowText(CString& rString) const { rString = m_strText; }
    DWORD GetStyle() const { return m_dwStyle; }
    const RECT& GetWindowRect() const { return m_rect; }
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const { return (m_dwStyle & WS_VISIBLE) != 0; }

    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Moves data from the controls (TRUE) or into them (FALSE) through DoDataExchange.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    HWND m_hWnd = nullptr;

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void DoDataExchange(CDataExchange* pDX);
    // Controls made from a template belong to their window and go with it.
    void SetAutoDelete() { m_bAutoDelete = true; }

private:
    CWnd* m_pParentWnd = nullptr;
    std::vector<CWnd*> m_children;
    UINT m_nID = 0;
    CString m_strClassName;
    CString m_strText;
    DWORD m_dwStyle = 0;
    RECT m_rect = {0, 0, 0, 0};
    UINT m_nCheck = BST_UNCHECKED;
    bool m_bAutoDelete = false;

    friend class CDialog;
};
