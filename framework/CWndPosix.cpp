// Simulated windows: handles are numbers, nothing is drawn, and each window keeps its own state.
#include "CWnd.h"

#include "CException.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Built on first use, so it is ready whichever static object asks first. The map doesn't own the
// windows: DestroyWindow takes each entry out.
std::unordered_map<HWND, CWnd*>& HandleMap()
{
    static std::unordered_map<HWND, CWnd*> s_map;
    return s_map;
}

HWND NewHandle()
{
    // Handles start at 0x10004 and rise by 4, so a new window doesn't take the number of one just
    // destroyed.
    static uintptr_t s_nLast = 0x10000;
    s_nLast += 4;
    return reinterpret_cast<HWND>(s_nLast);
}

} // namespace

// Takes the window out of the handle map and its parent's list, so neither keeps a pointer to a
// dead object.
CWnd::~CWnd()
{
    if (m_hWnd)
        CWnd::DestroyWindow();
}

BOOL CWnd::Create(const char* pszClassName, const char* pszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID)
{
    // An object holds one window at a time, and a parent must itself be live.
    if (m_hWnd)
        return FALSE;
    if (pParentWnd && !pParentWnd->m_hWnd)
        return FALSE;
    HWND hWnd = NewHandle();
    HandleMap().emplace(hWnd, this);
    if (pParentWnd) {
        // If the parent's list can't grow, the map entry is taken back. The members are set only
        // after this, so the object still has no handle.
        try {
            pParentWnd->m_children.push_back(this);
        } catch (...) {
            HandleMap().erase(hWnd);
            throw;
        }
    }
    m_hWnd = hWnd;
    m_pParentWnd = pParentWnd;
    m_strClassName = pszClassName;
    m_strText = pszWindowName;
    m_dwStyle = dwStyle;
    m_rect = rect;
    m_nID = nID;
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // Each child removes itself from m_children in its DestroyWindow, which is what ends this
    // loop; an override must therefore reach the base version. The last child is fetched afresh
    // each round because the list shrinks and the child may delete itself.
    while (!m_children.empty()) {
        CWnd* pChild = m_children.back();
        pChild->DestroyWindow();
    }
    if (m_pParentWnd) {
        auto& siblings = m_pParentWnd->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_pParentWnd = nullptr;
    }
    HandleMap().erase(m_hWnd);
    m_hWnd = nullptr;
    // Must come last: it may delete this object. The handle is already null, so the destructor
    // won't destroy the window a second time.
    PostNcDestroy();
    return TRUE;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    auto it = HandleMap().find(hWnd);
    return it == HandleMap().end() ? nullptr : it->second;
}

CWnd* CWnd::GetParent() const
{
    return m_pParentWnd;
}

int CWnd::GetDlgCtrlID() const
{
    return static_cast<int>(m_nID);
}

CString CWnd::GetClassName() const
{
    return m_strClassName;
}

void CWnd::SetWindowText(const char* pszString)
{
    m_strText = pszString;
}

void CWnd::GetWindowText(CString& rString) const
{
    rString = m_strText;
}

DWORD CWnd::GetStyle() const
{
    return m_dwStyle;
}

// A window's rectangle is kept in its parent's coordinates: the screen's are the sum of its
// ancestors' origins.
void CWnd::GetWindowRect(LPRECT lpRect) const
{
    *lpRect = m_rect;
    // A child at left 10, in a parent at 100, in a top-level window at 5, ends up at 115.
    for (const CWnd* p = m_pParentWnd; p; p = p->m_pParentWnd) {
        lpRect->left += p->m_rect.left;
        lpRect->right += p->m_rect.left;
        lpRect->top += p->m_rect.top;
        lpRect->bottom += p->m_rect.top;
    }
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    // Takes the window's outer corner as its client origin, as simulated windows have no border:
    // screen 120 in a window at 115 becomes 5.
    RECT rcWindow;
    GetWindowRect(&rcWindow);
    lpRect->left -= rcWindow.left;
    lpRect->right -= rcWindow.left;
    lpRect->top -= rcWindow.top;
    lpRect->bottom -= rcWindow.top;
}

BOOL CWnd::IsWindowVisible() const
{
    // Looks at this window's own style bit only; a hidden ancestor doesn't count.
    return (m_dwStyle & WS_VISIBLE) != 0;
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    if (nCmd == GW_CHILD)
        return m_children.empty() ? nullptr : m_children.front();
    if (nCmd == GW_HWNDNEXT && m_pParentWnd) {
        const auto& siblings = m_pParentWnd->m_children;
        auto it = std::find(siblings.begin(), siblings.end(), this);
        if (it != siblings.end() && ++it != siblings.end())
            return *it;
    }
    return nullptr;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    // Searches direct children only, and the earliest created wins when ids repeat.
    for (CWnd* pChild : m_children)
        if (pChild->m_nID == static_cast<UINT>(nID))
            return pChild;
    return nullptr;
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    // Read before the style changes, because the result is the earlier state.
    BOOL bWasVisible = IsWindowVisible();
    if (nCmdShow == SW_HIDE)
        m_dwStyle &= ~static_cast<DWORD>(WS_VISIBLE);
    else
        m_dwStyle |= WS_VISIBLE;
    return bWasVisible;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A plain call, so an error thrown by a handler goes directly to the sender.
    return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case BM_SETCHECK: {
        // A box holds only the states its style has; a value above them is its highest.
        DWORD dwType = m_dwStyle & BS_TYPEMASK;
        // A value of 2 becomes 1 on a plain check box but stays 2 on a three-state one.
        UINT nHighest = dwType == BS_3STATE || dwType == BS_AUTO3STATE ? BST_INDETERMINATE : BST_CHECKED;
        m_nCheck = wParam > nHighest ? nHighest : static_cast<UINT>(wParam);
        return 0;
    }
    case BM_GETCHECK:
        return m_nCheck;
    default:
        return 0;
    }
}
