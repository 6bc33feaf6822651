// Real windows: each CWnd holds a window of the system, the framework's own under its procedure.
// Texts cross as Windows-1251, the code page of the framework's strings, whatever the system's.
#include "CWnd.h"

#include "CException.h"
#include "WindowText.h"

#include <exception>
#include <memory>
#include <unordered_map>

namespace {

// The windows the framework made, by handle.
std::unordered_map<HWND, CWnd*>& Permanent()
{
    static std::unordered_map<HWND, CWnd*> s_map;
    return s_map;
}

// Objects that stand for windows made elsewhere; each holds only its handle.
std::unordered_map<HWND, std::unique_ptr<CWnd>>& Temporary()
{
    // Entries are not erased, so pointers given out by FromHandle stay good, and a handle value
    // used again finds the same object.
    static std::unordered_map<HWND, std::unique_ptr<CWnd>> s_map;
    return s_map;
}

// One slot per thread, so an error is raised only on the thread whose window procedure kept it.
thread_local std::exception_ptr g_pendingException;

HINSTANCE FrameworkModule()
{
    // Finds the module that contains this very function, which need not be the executable. The
    // reference count is left alone, so nothing has to be released.
    static HINSTANCE s_hModule = [] {
        HMODULE hModule = nullptr;
        ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             reinterpret_cast<LPCWSTR>(&FrameworkModule), &hModule);
        return hModule;
    }();
    return s_hModule;
}

// A class the system does not know is registered as one of the framework's windows.
bool EnsureClass(const std::wstring& strClass)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    if (::GetClassInfoExW(FrameworkModule(), strClass.c_str(), &wc))
        return true;
    // The common controls library registers its classes on request, so the tree view's may appear
    // only after this call; hence the second lookup.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    if (::GetClassInfoExW(FrameworkModule(), strClass.c_str(), &wc))
        return true;
    // Create later puts FxWndProc over this procedure, so DefWindowProcW becomes the window's
    // m_pfnSuper.
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = FrameworkModule();
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // The system takes a colour index plus one in place of a brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = strClass.c_str();
    return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

void AfxKeepWindowException()
{
    // Must be called from a catch block, where there is a current exception. The first error is
    // kept and later ones are dropped until it has been raised.
    if (!g_pendingException)
        g_pendingException = std::current_exception();
}

void AfxRaiseWindowException()
{
    if (std::exception_ptr pException = g_pendingException) {
        // Emptied before the throw, so the same error isn't raised twice.
        g_pendingException = nullptr;
        std::rethrow_exception(pException);
    }
}

CWnd* AfxFindFrameworkWindow(HWND hWnd)
{
    auto it = Permanent().find(hWnd);
    return it == Permanent().end() ? nullptr : it->second;
}

LRESULT CALLBACK FxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto it = Permanent().find(hWnd);
    if (it == Permanent().end())
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    return it->second->Receive(message, wParam, lParam);
}

// Runs inside the system's frames, so nothing may be thrown out of it. A handler that throws
// leaves the result at 0, and the error waits for AfxRaiseWindowException.
LRESULT CWnd::Receive(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT nResult = 0;
    try {
        nResult = WindowProc(message, wParam, lParam);
    } catch (...) {
        AfxKeepWindowException();
    }
    if (message == WM_NCDESTROY) {
        // Done even when the handler failed, and before PostNcDestroy, which may delete the
        // object: with the handle already null, the destructor doesn't destroy the window again.
        // Only locals are used after that.
        Detach();
        try {
            PostNcDestroy();
        } catch (...) {
            AfxKeepWindowException();
        }
    }
    return nResult;
}

void CWnd::Attach(HWND hWnd)
{
    Permanent()[hWnd] = this;
    m_hWnd = hWnd;
}

void CWnd::Detach()
{
    // A second call does nothing.
    if (!m_hWnd)
        return;
    // The class's procedure again, for what the system still sends the handle.
    if (m_pfnSuper && ::IsWindow(m_hWnd))
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    Permanent().erase(m_hWnd);
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
}

CWnd::~CWnd()
{
    if (m_bTemporary)
        m_hWnd = nullptr;
    else if (m_hWnd)
        CWnd::DestroyWindow();
}

BOOL CWnd::Create(const char* pszClassName, const char* pszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID)
{
    if (m_hWnd)
        return FALSE;
    if (pParentWnd && !pParentWnd->m_hWnd)
        return FALSE;
    std::wstring strClass = WideFromWindowText(pszClassName);
    if (!EnsureClass(strClass))
        return FALSE;
    // A child's id goes where a top-level window's menu would.
    HMENU hIdOrMenu = (dwStyle & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)) : nullptr;
    HWND hWnd = ::CreateWindowExW(0, strClass.c_str(), WideFromWindowText(pszWindowName).c_str(), dwStyle, rect.left,
                                  rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                  pParentWnd ? pParentWnd->m_hWnd : nullptr, hIdOrMenu, FrameworkModule(), nullptr);
    // Procedures of other framework windows, the parent's for one, can run during the creation
    // call; an error they kept is raised here.
    AfxRaiseWindowException();
    if (!hWnd)
        return FALSE;
    // Attached before the procedure is replaced, so FxWndProc finds the object from its first
    // message. Messages sent during creation, such as WM_CREATE, have already gone to the class's
    // own procedure and don't reach WindowProc.
    Attach(hWnd);
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FxWndProc)));
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd || m_bTemporary)
        return FALSE;
    // Copied because the object may be deleted during the call below; from there on, members can't
    // be read until the map shows it is still alive.
    HWND hWnd = m_hWnd;
    BOOL bDestroyed = ::DestroyWindow(hWnd);
    // Its last message has let it go, and may have deleted it; one that is not the framework's to
    // destroy (another thread's) is let go all the same.
    auto it = Permanent().find(hWnd);
    // If the window's last message came through Receive, the entry is gone and this is skipped.
    // The pointer is compared without being followed.
    if (it != Permanent().end() && it->second == this)
        Detach();
    AfxRaiseWindowException();
    return bDestroyed;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    // Checked first, so a dead handle gives null even if Temporary still has an entry for it.
    if (!hWnd || !::IsWindow(hWnd))
        return nullptr;
    auto it = Permanent().find(hWnd);
    if (it != Permanent().end())
        return it->second;
    // Makes an empty slot for a new handle, filled just below and reused by later calls.
    std::unique_ptr<CWnd>& pTemporary = Temporary()[hWnd];
    if (!pTemporary) {
        pTemporary = std::make_unique<CWnd>();
        pTemporary->m_hWnd = hWnd;
        pTemporary->m_bTemporary = true;
    }
    return pTemporary.get();
}

CWnd* CWnd::GetParent() const
{
    // For a top-level popup the system answers with its owner.
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

CString CWnd::GetClassName() const
{
    wchar_t buffer[256];
    int n = ::GetClassNameW(m_hWnd, buffer, static_cast<int>(sizeof buffer / sizeof buffer[0]));
    return WindowTextFromWide(std::wstring(buffer, n > 0 ? static_cast<size_t>(n) : 0));
}

void CWnd::SetWindowText(const char* pszString)
{
    ::SetWindowTextW(m_hWnd, WideFromWindowText(pszString).c_str());
    AfxRaiseWindowException();
}

void CWnd::GetWindowText(CString& rString) const
{
    int nLength = ::GetWindowTextLengthW(m_hWnd);
    // The reported length can exceed the real one, so it only sizes the buffer, with one place for
    // the terminator. The count actually copied sets the final length.
    std::wstring strText(static_cast<size_t>(nLength > 0 ? nLength : 0) + 1, L'\0');
    int n = ::GetWindowTextW(m_hWnd, &strText[0], static_cast<int>(strText.size()));
    strText.resize(n > 0 ? static_cast<size_t>(n) : 0);
    rString = WindowTextFromWide(strText);
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE));
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    if (!::GetWindowRect(m_hWnd, lpRect))
        *lpRect = RECT{0, 0, 0, 0};
}

// Converts the rectangle as two points, its top left and bottom right corners.
void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    BOOL bWasVisible = ::ShowWindow(m_hWnd, nCmdShow);
    AfxRaiseWindowException();
    return bWasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    // Unlike a look at the style bit, this also needs every ancestor to be visible.
    return ::IsWindowVisible(m_hWnd);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // For a window the framework made, this comes back through FxWndProc and Receive to
    // WindowProc. An error kept there is raised once the system has returned.
    LRESULT nResult = ::SendMessageW(m_hWnd, message, wParam, lParam);
    AfxRaiseWindowException();
    return nResult;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A dialog's default is the dialog manager's, which its procedure's FALSE asks for.
    return m_pfnSuper ? ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam) : 0;
}
