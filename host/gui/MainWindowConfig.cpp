// The configuration window as the Windows program shows it: the host's tree of pages with the
// plug-ins' pages under "Plug-ins", the page of the item selected beside it, OK and Cancel. The
// main window waits while it is open, as it would for a dialog.
#include "MainWindow.h"

#include "CodePage.h"

#include <commctrl.h>

#include <algorithm>
#include <filesystem>

// The engine's Config() alone decides whether the window is open, so no separate flag has to be
// kept in step with it.
HWND CMainWindow::ConfigWindow() const
{
    const CConfigWindow* pConfig = m_engine.Config();
    return pConfig ? pConfig->Frame().GetSafeHwnd() : nullptr;
}

// Builds the window hidden, sizes it round the pages, picks the first page and only then shows it
// and disables the main window. A call while it is already open just brings it forward.
void CMainWindow::OpenConfig()
{
    if (HWND hOpen = ConfigWindow()) {
        ::SetForegroundWindow(hOpen);
        return;
    }
    // A window of the main one's, above it, framed as a dialog.
    const DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    // The engine is handed the plain style alone, so the extended one is set on the frame
    // afterwards. The frame takes it into account through SWP_FRAMECHANGED, when it gets its final
    // size.
    const DWORD dwExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    CConfigWindow& config = m_engine.OpenConfig(dwStyle, CWnd::FromHandle(m_hWnd));
    HWND hFrame = config.Frame().GetSafeHwnd();
    HWND hTree = config.Tree().GetSafeHwnd();
    HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
    ::SetWindowLongPtrW(hFrame, GWL_EXSTYLE, dwExStyle);
    ::SetWindowLongPtrW(hTree, GWL_STYLE,
                        ::GetWindowLongPtrW(hTree, GWL_STYLE) | WS_TABSTOP | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS |
                            TVS_LINESATROOT | TVS_SHOWSELALWAYS);
    ::SendMessageW(hTree, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
    ::SetWindowSubclass(hFrame, &CMainWindow::ConfigProc, 1, reinterpret_cast<DWORD_PTR>(this));

    // The pages' place: as large as the largest page the plug-ins made, and no smaller than the host's.
    std::vector<HWND> pages;
    // Entries without a dialog, or whose dialog has no window, have nothing to measure or place,
    // so the loops below work on window handles alone.
    for (const auto& page : config.Pages())
        if (page.second && page.second->GetSafeHwnd())
            pages.push_back(page.second->GetSafeHwnd());
    int nMargin = Scaled(m_hWnd, 8), nTree = Scaled(m_hWnd, 170);
    int nButton = Scaled(m_hWnd, 80), nButtonHeight = Scaled(m_hWnd, 26);
    int nPageWidth = Scaled(m_hWnd, 300), nPageHeight = Scaled(m_hWnd, 150);
    // The widest and the tallest page count separately, and the host's minimum holds when there
    // are none. At 96 dots per inch, pages of 420 by 100 and 200 by 240 give a place of 420 by
    // 240.
    for (HWND hPage : pages) {
        RECT rc;
        ::GetWindowRect(hPage, &rc);
        nPageWidth = std::max<int>(nPageWidth, rc.right - rc.left);
        nPageHeight = std::max<int>(nPageHeight, rc.bottom - rc.top);
    }
    // At 96 dots per inch with the smallest page, the page starts at 8 + 170 + 8 = 186, the width
    // is 186 + 300 + 8 = 494 and the height 8 + 150 + 8 + 26 + 8 = 200.
    int xPage = nMargin + nTree + nMargin;
    int nWidth = xPage + nPageWidth + nMargin;
    int nHeight = nMargin + nPageHeight + nMargin + nButtonHeight + nMargin;
    ::MoveWindow(hTree, nMargin, nMargin, nTree, nPageHeight, TRUE);
    // The pages lie on top of each other at one place, all hidden, and ShowPage uncovers one.
    // SWP_NOSIZE keeps each page's own size, so the zeros are not used.
    for (HWND hPage : pages)
        ::SetWindowPos(hPage, nullptr, xPage, nMargin, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // The host's own page: where this session keeps its files.
    std::error_code error;
    std::wstring strGeneral = L"Home folder:\n" + WideText(Utf8Path(std::filesystem::current_path(error))) +
                              L"\n\nRace file:\n" + WideText(CEngine::RaceFilePath()) + L"\n\nSettings:\n" +
                              WideText(m_engine.SettingsPath());
    m_hGeneral = ::CreateWindowExW(0, WC_STATICW, strGeneral.c_str(), WS_CHILD | SS_LEFT | SS_PATHELLIPSIS, xPage, nMargin,
                                   nPageWidth, nPageHeight, hFrame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_GENERAL)),
                                   hInstance, nullptr);
    ::SendMessageW(m_hGeneral, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
    int yButtons = nHeight - nMargin - nButtonHeight;
    for (int nId : {IDOK, IDCANCEL}) {
        // Counted from the right edge: with a width of 494, OK starts at 494 - 2 * 88 = 318 and
        // Cancel at 406, which leaves one margin after it.
        int x = nWidth - (nId == IDOK ? 2 : 1) * (nButton + nMargin);
        HWND hButton = ::CreateWindowExW(0, WC_BUTTONW, nId == IDOK ? L"OK" : L"Cancel",
                                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | (nId == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                                         x, yButtons, nButton, nButtonHeight, hFrame,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), hInstance, nullptr);
        ::SendMessageW(hButton, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
    }
    // The sizes so far are of the client area; the caption and the borders are added here, or they
    // would cut into the buttons' row.
    RECT rcFrame = {0, 0, nWidth, nHeight};
    ::AdjustWindowRectEx(&rcFrame, dwStyle, FALSE, dwExStyle);
    RECT rcMain;
    ::GetWindowRect(m_hWnd, &rcMain);
    int nFrameWidth = rcFrame.right - rcFrame.left, nFrameHeight = rcFrame.bottom - rcFrame.top;
    ::SetWindowPos(hFrame, nullptr, rcMain.left + ((rcMain.right - rcMain.left) - nFrameWidth) / 2,
                   rcMain.top + ((rcMain.bottom - rcMain.top) - nFrameHeight) / 2, nFrameWidth, nFrameHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

    // The plug-ins' item open, its first page shown.
    m_hGeneralItem = config.Tree().GetRootItem();
    ::SendMessageW(hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(config.PluginsItem()));
    // Without any plug-in page there is no child item, and the host's own page is shown instead.
    HTREEITEM hFirst = config.Tree().GetChildItem(config.PluginsItem());
    HTREEITEM hShown = hFirst ? hFirst : m_hGeneralItem;
    ::SendMessageW(hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hShown));
    // Selecting an item that is already selected sends no notification, so the page is shown here
    // directly. Doing it twice changes nothing.
    ShowPage(hShown);
    ::EnableWindow(m_hWnd, FALSE);
    ::ShowWindow(hFrame, SW_SHOW);
    ::SetFocus(hTree);
}

// The item's data is only compared with the page pointers, never followed, so an item that belongs
// to no page simply leaves them all hidden. Pages without a window are passed over before the
// comparison, so empty data cannot match an empty entry.
void CMainWindow::ShowPage(HTREEITEM hItem)
{
    CConfigWindow* pConfig = m_engine.Config();
    if (!pConfig)
        return;
    HWND hShown = hItem == m_hGeneralItem ? m_hGeneral : nullptr;
    auto* pChosen = reinterpret_cast<CDialog*>(pConfig->Tree().GetItemData(hItem));
    for (const auto& page : pConfig->Pages()) {
        HWND hPage = page.second ? page.second->GetSafeHwnd() : nullptr;
        if (!hPage)
            continue;
        if (page.second == pChosen)
            hShown = hPage;
        else
            ::ShowWindow(hPage, SW_HIDE);
    }
    if (hShown != m_hGeneral)
        ::ShowWindow(m_hGeneral, SW_HIDE);
    if (hShown)
        ::ShowWindow(hShown, SW_SHOW);
}

// OK applies the pages and then confirms; Cancel drops the configuration. Both ways end in
// CancelConfig.
void CMainWindow::CloseConfig(bool bOk)
{
    // Enabled before its owned window goes, so that the system gives it the activation back.
    ::EnableWindow(m_hWnd, TRUE);
    // A second closing can be posted before the first is handled; it finds no configuration and
    // stops here.
    if (!m_engine.Config())
        return;
    // Both belong to the frame that is about to go, so they are cleared first, and ShowPage cannot
    // use them afterwards.
    m_hGeneral = nullptr;
    m_hGeneralItem = nullptr;
    if (!bOk) {
        m_engine.CancelConfig();
        return;
    }
    Guarded([&] {
        m_engine.ApplyConfigPages();
        size_t nRequests = m_engine.ConfirmConfig();
        SetStatus(STATUS_MESSAGE, L"options applied (" + Requests(nRequests) + L")" +
                                      (m_strChanges.empty() ? L"" : L"; " + m_strChanges));
    });
    // Guarded has caught and told a failure by now, so the window is closed even when applying or
    // confirming threw a standard exception.
    m_engine.CancelConfig();
    ::SetActiveWindow(m_hWnd);
}

// Subclass procedure of the frame. The main window's pointer comes in as the reference data given
// to SetWindowSubclass.
LRESULT CALLBACK CMainWindow::ConfigProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR pData)
{
    auto* pThis = reinterpret_cast<CMainWindow*>(pData);
    switch (message) {
    case WM_NOTIFY: {
        // Both forms of the notification carry the new item in the same place.
        auto* pTree = reinterpret_cast<NMTREEVIEWW*>(lParam);
        // Every notification starts with the same header, so its code can be read before the kind
        // is known.
        if (pTree->hdr.code == TVN_SELCHANGEDW || pTree->hdr.code == TVN_SELCHANGEDA) {
            pThis->ShowPage(pTree->itemNew.hItem);
            return 0;
        }
        break;
    }
    case WM_COMMAND:
        // Closed once the button's own message is over: the window goes with the engine's.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            ::PostMessageW(pThis->m_hWnd, WM_CONFIG_DONE, LOWORD(wParam) == IDOK, 0);
            return 0;
        }
        break;
    // Closing from the caption counts as Cancel. Returning 0 keeps the default handling from
    // destroying the window here, while the engine still holds it.
    case WM_CLOSE:
        ::PostMessageW(pThis->m_hWnd, WM_CONFIG_DONE, FALSE, 0);
        return 0;
    // The last message a window gets, hence the place to take the subclass off; the id must be the
    // 1 it was set with.
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(hWnd, &CMainWindow::ConfigProc, 1);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(hWnd, message, wParam, lParam);
}
