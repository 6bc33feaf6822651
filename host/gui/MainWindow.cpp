/*
 * Shows a game's race table in a Win32 window and passes the player's commands to the engine it
 * holds. Messages enter through WindowProc, which finds the object and hands them to Receive, and
 * from there to OnCommand and OnNotify. Refill takes the engine's table into m_view, converts its
 * cells into m_cells and lists the rows to show in m_order, which Sort arranges and the list
 * control reads row by row. The engine reports progress, refreshes and settings trouble back
 * through OnBusy, OnRefresh and their like. Create comes before any use of the window, and Close
 * ends the engine's session and tells what was not saved.
 */
#include "MainWindow.h"

#include "CodePage.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdlib>

namespace {

const wchar_t CLASS_NAME[] = L"SightlinesMainWindow";

// Columns whose cells are counts: right-aligned, and sorted as numbers.
bool IsCountColumn(size_t nColumn)
{
    // Counted from 0, as RaceTableColumns is: the race in cell 0 and the relation in cell 8 stay
    // outside the range and are treated as text.
    return nColumn >= 2 && nColumn <= 7;
}

// A caption with an Alt key: its first letter that no caption before it took.
std::wstring WithMnemonic(const std::wstring& strCaption, std::wstring& strTaken)
{
    // With "s" already in strTaken, "Show all" skips its S and comes out as "S&how all", leaving
    // "sh" in strTaken. A caption whose letters and digits are all taken comes back without an Alt
    // key.
    std::wstring str;
    bool bMarked = false;
    for (wchar_t ch : strCaption) {
        // A menu reads a single ampersand as the mark of an Alt key, so one that belongs to the
        // caption is doubled, and it is never itself the marked character.
        if (ch == L'&') {
            str += L"&&";
            continue;
        }
        // CharLowerW takes a single character in place of a pointer when the high bits are zero,
        // and returns the small letter the same way; hence the casts. Folding makes "S" and "s"
        // one key.
        wchar_t chLower = static_cast<wchar_t>(reinterpret_cast<uintptr_t>(::CharLowerW(reinterpret_cast<LPWSTR>(ch))));
        if (!bMarked && ::IsCharAlphaNumericW(ch) && strTaken.find(chLower) == std::wstring::npos) {
            str += L'&';
            strTaken += chLower;
            bMarked = true;
        }
        str += ch;
    }
    return str;
}

std::wstring Joined(const std::vector<std::string>& racesCp1251)
{
    std::wstring str;
    for (const std::string& strRace : racesCp1251)
        str += (str.empty() ? L"" : L", ") + WideFromCp1251(strRace);
    return str;
}

} // namespace

std::wstring Requests(size_t nRequests)
{
    return std::to_wstring(nRequests) + (nRequests == 1 ? L" request" : L" requests");
}

// Sizes are written for 96 dots per inch and grow with the display: at 144, Scaled(hWnd, 6) gives
// 9. A null window measures by the screen, which Create needs before its window exists. If no
// device context can be had, n comes back as it is.
int Scaled(HWND hWnd, int n)
{
    HDC hDc = ::GetDC(hWnd);
    int nDpi = hDc ? ::GetDeviceCaps(hDc, LOGPIXELSY) : 96;
    if (hDc)
        ::ReleaseDC(hWnd, hDc);
    return ::MulDiv(n, nDpi > 0 ? nDpi : 96, 96);
}

std::wstring WideText(const std::string& strUtf8)
{
    std::wstring wide;
    WideFromUtf8(strUtf8, wide, false);
    return wide;
}

std::wstring WideFromCp1251(const std::string& strCp1251)
{
    return WideText(ToUtf8(strCp1251));
}

// The engine is handed this object before any window exists, so the handlers that touch a control
// or the table check their handle first.
CMainWindow::CMainWindow(SGameData data, std::vector<std::string> gameFiles, const std::string& strPluginPath)
    : m_engine(std::move(data), std::move(gameFiles), strPluginPath, false, *this)
{
}

// Configuration is cancelled while the window still stands. Destroying the window sends
// WM_DESTROY, which clears m_hWnd. The font goes after the controls that draw with it, and the
// stock font is not deleted because the system owns it.
CMainWindow::~CMainWindow()
{
    m_engine.CancelConfig();
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
    if (m_hAccelerators)
        ::DestroyAcceleratorTable(m_hAccelerators);
    if (m_hFont && m_hFont != ::GetStockObject(DEFAULT_GUI_FONT))
        ::DeleteObject(m_hFont);
}

bool CMainWindow::Create(int nShowCmd)
{
    HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &CMainWindow::WindowProc;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hIcon = ::LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = CLASS_NAME;
    // A class already registered in this process, by an earlier window of this kind, is good
    // enough to go on with.
    if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;

    HMENU hMenu = ::CreateMenu();
    HMENU hFile = ::CreatePopupMenu();
    ::AppendMenuW(hFile, MF_STRING, ID_FILE_OPEN, L"&Open game files...\tCtrl+O");
    ::AppendMenuW(hFile, MF_STRING, ID_FILE_RELOAD, L"&Reload the game files\tF5");
    ::AppendMenuW(hFile, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(hFile, MF_STRING, ID_FILE_EXIT, L"E&xit");
    ::AppendMenuW(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), L"&File");
    HMENU hView = ::CreatePopupMenu();
    ::AppendMenuW(hView, MF_STRING, ID_VIEW_WHY, L"&Why is this race shown or hidden?\tCtrl+W");
    ::AppendMenuW(hView, MF_STRING, ID_VIEW_REFRESH, L"Re&fresh the table");
    ::AppendMenuW(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hView), L"&View");
    // The plug-in's menu, as it declared it.
    m_hPluginMenu = ::CreatePopupMenu();
    // Shared by all the plug-in's items, so that no two of them get the same Alt key. Each item's
    // id is its key in the engine's menu plus ID_PLUGIN_FIRST; OnCommand subtracts it again to
    // find the item.
    std::wstring strTaken;
    for (const auto& item : m_engine.Menu())
        ::AppendMenuW(m_hPluginMenu, MF_STRING, ID_PLUGIN_FIRST + static_cast<UINT>(item.first),
                      WithMnemonic(WideFromCp1251(item.second), strTaken).c_str());
    // The leading ampersand makes the first letter the Alt key on the menu bar; the About caption
    // below cuts it off with substr(1), having its own on the A.
    std::wstring strPlugin = L"&" + WideFromCp1251(m_engine.PluginName().empty() ? "Plug-in" : m_engine.PluginName());
    ::AppendMenuW(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(m_hPluginMenu), strPlugin.c_str());
    HMENU hOptions = ::CreatePopupMenu();
    ::AppendMenuW(hOptions, MF_STRING, ID_OPTIONS_CONFIG, L"&Configuration...");
    ::AppendMenuW(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hOptions), L"&Options");
    HMENU hHelp = ::CreatePopupMenu();
    ::AppendMenuW(hHelp, MF_STRING, ID_HELP_ABOUT, (L"&About " + strPlugin.substr(1) + L"...").c_str());
    ::AppendMenuW(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hHelp), L"&Help");

    // The last argument reaches WindowProc with WM_NCCREATE and ties the window to this object.
    // m_hWnd is set only when the call returns, so messages sent during creation get the default
    // handling and Receive never runs without its controls' parent.
    m_hWnd = ::CreateWindowExW(WS_EX_CONTROLPARENT, CLASS_NAME, L"Sightlines", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                               CW_USEDEFAULT, CW_USEDEFAULT, Scaled(nullptr, 900), Scaled(nullptr, 560), nullptr, hMenu,
                               hInstance, this);
    // A menu belongs to the window only once the window exists; until then it must be destroyed
    // here, which takes its submenus with it.
    if (!m_hWnd) {
        ::DestroyMenu(hMenu);
        return false;
    }
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    m_hFont = ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)
                  ? ::CreateFontIndirectW(&metrics.lfMessageFont)
                  : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    // Controls are made with no size or place; Layout gives them both. Layout also finds the
    // labels by their place among the siblings, so the order of these calls matters beyond the Alt
    // keys.
    auto child = [&](DWORD dwExStyle, const wchar_t* pszClass, const wchar_t* pszText, DWORD dwStyle, int nId) {
        HWND hChild = ::CreateWindowExW(dwExStyle, pszClass, pszText, WS_CHILD | WS_VISIBLE | dwStyle, 0, 0, 0, 0, m_hWnd,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), hInstance, nullptr);
        ::SendMessageW(hChild, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
        return hChild;
    };
    // Each label before its list, so that its Alt key reaches the list.
    child(0, WC_STATICW, L"&Game:", SS_RIGHT | SS_CENTERIMAGE, -1);
    m_hGames = child(0, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, IDC_GAMES);
    child(0, WC_STATICW, L"&Turn:", SS_RIGHT | SS_CENTERIMAGE, -1);
    m_hTurns = child(0, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, IDC_TURNS);
    // With LVS_OWNERDATA the list stores no text, only a count of rows. It asks for each cell as
    // it draws it, and OnNotify answers from m_order and m_cells.
    m_hRaces = child(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS,
                     IDC_RACES);
    m_hStatus = child(0, STATUSCLASSNAMEW, L"", SBARS_SIZEGRIP, IDC_STATUS);
    ::SendMessageW(m_hRaces, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER,
                   LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    const std::vector<std::string>& columns = RaceTableColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        std::wstring strTitle = WideText(columns[i]);
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = IsCountColumn(i) ? LVCFMT_RIGHT : LVCFMT_LEFT;
        column.cx = Scaled(m_hWnd, i < 2 ? 150 : 80);
        column.pszText = &strTitle[0];
        ::SendMessageW(m_hRaces, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    FillGames();

    // The text after the tab in a menu caption only shows a key; this table is what binds it. A
    // key changed here has to be changed in the caption too.
    ACCEL keys[] = {{FVIRTKEY, VK_F5, ID_FILE_RELOAD},
                    {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
                    {FVIRTKEY | FCONTROL, 'W', ID_VIEW_WHY}};
    m_hAccelerators = ::CreateAcceleratorTableW(keys, static_cast<int>(sizeof keys / sizeof keys[0]));
    Layout();
    // A part the status bar does not have yet takes no text.
    SetStatus(STATUS_RACE_FILE, WideText(CEngine::RaceFilePath()));
    // Shown once it has its table.
    if (!m_engine.Data().games.empty())
        OpenGame(0, m_engine.Data().games.front().NewestTurn());
    ::ShowWindow(m_hWnd, nShowCmd);
    ::SetFocus(m_hRaces);
    // What the plug-in met reading the race file is said now, while the player can still act on it.
    TellRaceFileReports();
    return true;
}

LRESULT CALLBACK CMainWindow::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The first message to carry the pointer given to CreateWindowExW; it is kept with the window
    // for all the later ones.
    if (message == WM_NCCREATE) {
        auto* pCreate = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pCreate->lpCreateParams));
    }
    // Null for messages that come before WM_NCCREATE. m_hWnd is null while the window is being
    // created and again after WM_DESTROY, and since Receive uses it throughout, those messages go
    // to the default handling with the hWnd of the call.
    auto* pThis = reinterpret_cast<CMainWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (!pThis || !pThis->m_hWnd)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    // Nothing thrown crosses the system's call back.
    try {
        return pThis->Receive(message, wParam, lParam);
    } catch (const std::exception& error) {
        pThis->Tell(WideText(error.what()), MB_ICONERROR);
    } catch (...) {
        pThis->Tell(L"an unknown error", MB_ICONERROR);
    }
    return 0;
}

LRESULT CMainWindow::Receive(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        Layout();
        return 0;
    case WM_COMMAND:
        // A menu item or an accelerator comes with lParam 0. That test has to come first: an
        // accelerator has 1 in the high word, the same value as CBN_SELCHANGE, and would otherwise
        // be taken for a choice in a list.
        if (lParam == 0 || HIWORD(wParam) == BN_CLICKED) {
            OnCommand(LOWORD(wParam));
        } else if (HIWORD(wParam) == CBN_SELCHANGE) {
            if (LOWORD(wParam) == IDC_GAMES) {
                // The list already shows the new game by now, so OpenGame sees no change of
                // selection and would not fill the turns itself.
                FillTurns();
                auto nGame = static_cast<size_t>(::SendMessageW(m_hGames, CB_GETCURSEL, 0, 0));
                OpenGame(nGame, m_engine.Data().games.at(nGame).NewestTurn());
            } else if (LOWORD(wParam) == IDC_TURNS) {
                auto nGame = static_cast<size_t>(::SendMessageW(m_hGames, CB_GETCURSEL, 0, 0));
                LRESULT nItem = ::SendMessageW(m_hTurns, CB_GETCURSEL, 0, 0);
                // The turn's number comes from the item's data, not its text, which may end in "
                // (on disk)".
                OpenGame(nGame, static_cast<uint32_t>(::SendMessageW(m_hTurns, CB_GETITEMDATA, nItem, 0)));
            }
        }
        return 0;
    case WM_NOTIFY:
        return OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_CONFIG_DONE:
        CloseConfig(wParam != FALSE);
        return 0;
    case WM_CLOSE:
        // An open configuration window is closed as not accepted before its owner goes.
        if (ConfigWindow())
            CloseConfig(false);
        ::DestroyWindow(m_hWnd);
        return 0;
    case WM_DESTROY:
        // From here WindowProc stops calling Receive, OnRefresh leaves the table alone, and the
        // destructor does not destroy the window a second time.
        m_hWnd = nullptr;
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
    }
}

void CMainWindow::Layout()
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    ::SendMessageW(m_hStatus, WM_SIZE, 0, 0);
    // The status bar places itself on the WM_SIZE just sent, so its height is right only if read
    // after it.
    RECT rcStatus = {};
    ::GetWindowRect(m_hStatus, &rcStatus);
    int nStatus = rcStatus.bottom - rcStatus.top;
    int nWidth = rc.right - rc.left;
    // The parts are given by their right edges, -1 meaning the window's own. At 96 dots per inch
    // and a width of 900, the race file gets min(360, 300) = 300, so the edges are 130, 300, 600
    // and -1. In a narrow window the third edge stays at 310 or more, to the right of the second.
    int nRaceFile = std::min(Scaled(m_hWnd, 360), nWidth / 3);
    int parts[STATUS_PARTS] = {Scaled(m_hWnd, 130), Scaled(m_hWnd, 300), std::max(Scaled(m_hWnd, 310), nWidth - nRaceFile),
                               -1};
    ::SendMessageW(m_hStatus, SB_SETPARTS, STATUS_PARTS, reinterpret_cast<LPARAM>(parts));
    int nGap = Scaled(m_hWnd, 6), nRow = Scaled(m_hWnd, 24), nLabel = Scaled(m_hWnd, 44);
    int x = nGap;
    // The first child is the label of the games' list; the label of the turns is the next sibling
    // after that list. A control created between them would be moved in the label's place.
    HWND hLabel = ::GetWindow(m_hWnd, GW_CHILD);
    for (HWND hCombo : {m_hGames, m_hTurns}) {
        // With the sizes unscaled, the games' list starts at 6 + 44 + 6 = 56 and the next label at
        // 56 + 320 + 12 = 388. The height of 240 given to a list includes the part that drops
        // down.
        int nCombo = hCombo == m_hGames ? Scaled(m_hWnd, 320) : Scaled(m_hWnd, 110);
        ::MoveWindow(hLabel, x, nGap, nLabel, nRow, TRUE);
        ::MoveWindow(hCombo, x + nLabel + nGap, nGap, nCombo, Scaled(m_hWnd, 240), TRUE);
        x += nLabel + nGap + nCombo + 2 * nGap;
        hLabel = ::GetWindow(hCombo, GW_HWNDNEXT);
    }
    int nTop = nGap + nRow + nGap;
    ::MoveWindow(m_hRaces, 0, nTop, nWidth, std::max(0, static_cast<int>(rc.bottom) - nTop - nStatus), TRUE);
}

void CMainWindow::FillGames()
{
    ::SendMessageW(m_hGames, CB_RESETCONTENT, 0, 0);
    for (const SGame& game : m_engine.Data().games)
        ::SendMessageW(m_hGames, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromCp1251(game.strName).c_str()));
}

bool CMainWindow::OpenGameFiles(const std::vector<std::string>& files)
{
    // Set only after the engine's call has returned: if it throws, the lists and the table stay as
    // they were.
    bool bOpened = false;
    Guarded([&] {
        m_engine.OpenGameFiles(files);
        bOpened = true;
    });
    if (!bOpened)
        return false;
    // Filling the list anew clears its selection, so OpenGame(0) below finds a difference and
    // fills the turns, even if the first game was selected before.
    FillGames();
    ::SendMessageW(m_hTurns, CB_RESETCONTENT, 0, 0);
    // The old rows go before the list's count does. A cell asked for in between fails the range
    // check in OnNotify and gets no text.
    m_view = STableView();
    m_order.clear();
    m_cells.clear();
    ::SendMessageW(m_hRaces, LVM_SETITEMCOUNT, 0, 0);
    if (!m_engine.Data().games.empty())
        OpenGame(0, m_engine.Data().games.front().NewestTurn());
    return true;
}

void CMainWindow::ChooseGameFiles()
{
    // Many chosen files share one buffer, so it is far larger than a single path needs. A
    // cancelled dialog leaves everything as it is.
    std::wstring strChosen(65536, L'\0');
    OPENFILENAMEW choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = m_hWnd;
    choose.lpstrFilter = L"Game files (*.json)\0*.json\0All files\0*.*\0";
    choose.lpstrFile = &strChosen[0];
    choose.nMaxFile = static_cast<DWORD>(strChosen.size());
    choose.lpstrTitle = L"Open game files";
    choose.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!::GetOpenFileNameW(&choose))
        return;
    OpenGameFiles(ChosenFiles(strChosen));
}

std::vector<std::string> CMainWindow::ChosenFiles(const std::wstring& strChosen)
{
    // The dialog separates its parts with nulls and ends with an empty one, where this loop stops.
    // One file comes as a whole path. Several come as the folder and then the names: C:\games,
    // a.json, b.json give C:\games\a.json and C:\games\b.json.
    std::vector<std::wstring> parts;
    for (size_t nAt = 0; nAt < strChosen.size() && strChosen[nAt];) {
        size_t nEnd = std::min(strChosen.find(L'\0', nAt), strChosen.size());
        parts.push_back(strChosen.substr(nAt, nEnd - nAt));
        nAt = nEnd + 1;
    }
    std::vector<std::string> files;
    if (parts.size() == 1)
        files.push_back(Utf8FromWide(parts[0]));
    for (size_t i = 1; i < parts.size(); ++i)
        files.push_back(Utf8FromWide(parts[0] + L"\\" + parts[i]));
    return files;
}

void CMainWindow::FillTurns()
{
    ::SendMessageW(m_hTurns, CB_RESETCONTENT, 0, 0);
    LRESULT nGame = ::SendMessageW(m_hGames, CB_GETCURSEL, 0, 0);
    // No game is selected, and the list of turns stays empty.
    if (nGame < 0)
        return;
    for (const STurn& turn : m_engine.Data().games.at(static_cast<size_t>(nGame)).turns) {
        std::wstring strTurn = std::to_wstring(turn.nNumber) + (turn.bInMemory ? L"" : L" (on disk)");
        LRESULT nItem = ::SendMessageW(m_hTurns, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strTurn.c_str()));
        ::SendMessageW(m_hTurns, CB_SETITEMDATA, nItem, turn.nNumber);
    }
}

void CMainWindow::OpenGame(size_t nGame, uint32_t nTurn)
{
    const SGame& game = m_engine.Data().games.at(nGame);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so setting the selection does not lead back here
    // through Receive.
    if (::SendMessageW(m_hGames, CB_GETCURSEL, 0, 0) != static_cast<LRESULT>(nGame)) {
        ::SendMessageW(m_hGames, CB_SETCURSEL, nGame, 0);
        FillTurns();
    }
    // The lists are not sorted, so an item's index is the turn's index in game.turns. A number the
    // game does not have leaves the selection alone.
    for (size_t i = 0; i < game.turns.size(); ++i)
        if (game.turns[i].nNumber == nTurn)
            ::SendMessageW(m_hTurns, CB_SETCURSEL, i, 0);
    // The title changes last, so that it names a turn only once the engine has opened it and the
    // table is filled.
    Guarded([&] {
        m_engine.Open(game.strName, nTurn);
        Refill();
        std::wstring strTitle = WideFromCp1251(game.strName) + L", turn " + std::to_wstring(nTurn) + L" - Sightlines";
        ::SetWindowTextW(m_hWnd, strTitle.c_str());
    });
}

void CMainWindow::Refill()
{
    m_view = m_engine.Table();
    m_cells.clear();
    m_order.clear();
    for (size_t i = 0; i < m_view.rows.size(); ++i) {
        std::vector<std::wstring> cells;
        for (const std::string& strCell : m_view.rows[i].cells)
            cells.push_back(WideFromCp1251(strCell));
        m_cells.push_back(std::move(cells));
        if (m_view.rows[i].bShown)
            m_order.push_back(i);
    }
    Sort();
    // The rows' indices change: a selection would name other races.
    LVITEMW none = {};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(m_hRaces, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    // A new count costs the list its scroll bars' update: the cells alone are drawn again when it holds.
    if (::SendMessageW(m_hRaces, LVM_GETITEMCOUNT, 0, 0) != static_cast<LRESULT>(m_order.size()))
        ::SendMessageW(m_hRaces, LVM_SETITEMCOUNT, m_order.size(), 0);
    ::InvalidateRect(m_hRaces, nullptr, TRUE);
    SetStatus(STATUS_FILTERING, !m_view.bFiltered       ? L"Not filtered"
                                : m_view.bFilteringOn ? L"Filtering on"
                                                      : L"Filtering off");
    SetStatus(STATUS_ROWS, std::to_wstring(m_order.size()) + L" of " + std::to_wstring(m_view.rows.size()) +
                               L" races shown");
    // Kept beyond this call because OnCommand adds it to the outcome of a plug-in's command, which
    // is written to the same part of the status bar.
    m_strChanges.clear();
    if (!m_view.nowShown.empty())
        m_strChanges += L"now shown: " + Joined(m_view.nowShown);
    if (!m_view.nowHidden.empty())
        m_strChanges += (m_strChanges.empty() ? L"" : L"; ") + std::wstring(L"now hidden: ") + Joined(m_view.nowHidden);
    SetStatus(STATUS_MESSAGE, m_strChanges);
}

void CMainWindow::Sort()
{
    // No column was clicked yet: the rows keep the order of the engine's table.
    if (m_nSortColumn < 0)
        return;
    auto nColumn = static_cast<size_t>(m_nSortColumn);
    // Equal rows keep their order. After a click on another column that is the order of the
    // previous sort, so sorting by race and then by a count leaves equal counts in order of race.
    std::stable_sort(m_order.begin(), m_order.end(), [&](size_t a, size_t b) {
        const std::wstring& strA = m_cells[a][nColumn];
        const std::wstring& strB = m_cells[b][nColumn];
        int nOrder;
        if (IsCountColumn(nColumn)) {
            // As numbers, 9 comes before 10; as text it would come after. A cell that does not
            // begin with a number counts as 0.
            unsigned long long nA = std::wcstoull(strA.c_str(), nullptr, 10);
            unsigned long long nB = std::wcstoull(strB.c_str(), nullptr, 10);
            // Gives 1, 0 or -1 without subtracting the unsigned values, which would wrap when nA
            // is the smaller.
            nOrder = (nA > nB) - (nA < nB);
        } else {
            // CompareString answers 1, 2 or 3 for less, equal and greater.
            nOrder = ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, strA.c_str(), -1, strB.c_str(), -1) - 2;
        }
        // Equal cells answer false in both directions, as the sort requires; negating the upward
        // result would break that.
        return m_bSortDown ? nOrder > 0 : nOrder < 0;
    });
}

LRESULT CMainWindow::OnNotify(NMHDR* pHeader)
{
    if (pHeader->idFrom != IDC_RACES)
        return 0;
    switch (pHeader->code) {
    case LVN_GETDISPINFOW: {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(pHeader)->item;
        auto nRow = static_cast<size_t>(item.iItem);
        auto nColumn = static_cast<size_t>(item.iSubItem);
        if ((item.mask & LVIF_TEXT) && item.cchTextMax > 0 && nRow < m_order.size() &&
            nColumn < m_cells[m_order[nRow]].size()) {
            const std::wstring& strCell = m_cells[m_order[nRow]][nColumn];
            // cchTextMax counts the closing null: room for 260 leaves 259 characters, and a longer
            // cell is cut.
            size_t n = std::min(strCell.size(), static_cast<size_t>(item.cchTextMax - 1));
            strCell.copy(item.pszText, n);
            item.pszText[n] = L'\0';
        }
        return 0;
    }
    case LVN_COLUMNCLICK: {
        int nColumn = reinterpret_cast<NMLISTVIEW*>(pHeader)->iSubItem;
        // A second click on the same column turns the order round; a click on another column
        // starts upwards again. Both lines must keep this order, as the first compares with the
        // column sorted until now.
        m_bSortDown = nColumn == m_nSortColumn && !m_bSortDown;
        m_nSortColumn = nColumn;
        Sort();
        ::InvalidateRect(m_hRaces, nullptr, TRUE);
        return 0;
    }
    case NM_DBLCLK:
        Why();
        return 0;
    default:
        return 0;
    }
}

void CMainWindow::OnCommand(UINT nId)
{
    // Every id from ID_PLUGIN_FIRST up is taken for the plug-in's, so the window's own commands
    // need ids below it.
    if (nId >= ID_PLUGIN_FIRST) {
        auto it = m_engine.Menu().find(static_cast<int>(nId - ID_PLUGIN_FIRST));
        if (it == m_engine.Menu().end())
            return;
        std::string strCaption = it->second;
        Guarded([&] {
            // The engine learns the selection before the command runs. The status is written last
            // and replaces any progress that OnBusy left in that part.
            m_engine.Select(SelectedRaces());
            size_t nRequests = m_engine.RunMenuCommand(strCaption);
            SetStatus(STATUS_MESSAGE, WideFromCp1251(strCaption) + L": " + Requests(nRequests) +
                                          (m_strChanges.empty() ? L"" : L"; " + m_strChanges));
        });
        return;
    }
    switch (nId) {
    case ID_FILE_RELOAD:
        Guarded([&] {
            // The engine is told of the new turn, and the table filled, only when the files were
            // read again.
            if (!m_engine.ReadGameFilesAgain()) {
                SetStatus(STATUS_MESSAGE, L"reload abandoned: the games stay as they were");
                return;
            }
            m_engine.TurnReloaded();
            Refill();
        });
        break;
    case ID_FILE_OPEN:
        ChooseGameFiles();
        break;
    case ID_FILE_EXIT:
        ::SendMessageW(m_hWnd, WM_CLOSE, 0, 0);
        break;
    case ID_VIEW_WHY:
        Why();
        break;
    case ID_VIEW_REFRESH:
        Guarded([&] { Refill(); });
        break;
    case ID_HELP_ABOUT:
        About();
        break;
    case ID_OPTIONS_CONFIG:
        Guarded([&] { OpenConfig(); });
        break;
    default:
        break;
    }
}

std::vector<std::string> CMainWindow::SelectedRaces() const
{
    std::vector<std::string> races;
    // The search starts after line -1, that is at the first, and each answer is where the next
    // search begins; -1 ends it. The names are returned in Windows-1251 as the engine gave them,
    // not as the list shows them.
    for (LRESULT n = -1; (n = ::SendMessageW(m_hRaces, LVM_GETNEXTITEM, n, LVNI_SELECTED)) >= 0;)
        if (static_cast<size_t>(n) < m_order.size())
            races.push_back(m_view.rows[m_order[static_cast<size_t>(n)]].cells[0]);
    return races;
}

std::vector<std::string> CMainWindow::ShownRaces() const
{
    // In the order on screen, since Sort arranges m_order itself.
    std::vector<std::string> races;
    for (size_t i : m_order)
        races.push_back(m_view.rows[i].cells[0]);
    return races;
}

void CMainWindow::Why()
{
    // The focused line wins over a selected one. Refill clears both, so after the table is filled
    // anew a race has to be picked again.
    LRESULT nRow = ::SendMessageW(m_hRaces, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
    if (nRow < 0)
        nRow = ::SendMessageW(m_hRaces, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    if (nRow < 0 || static_cast<size_t>(nRow) >= m_order.size()) {
        Tell(L"Select a race of the table first.", MB_ICONINFORMATION);
        return;
    }
    Guarded([&] {
        const std::string& strRace = m_view.rows[m_order[static_cast<size_t>(nRow)]].cells[0];
        SExplanation why = m_engine.Explain(strRace);
        std::wstring strText = WideFromCp1251(strRace);
        // Without a filter there are no reasons to list, and the rest of the explanation is not
        // used.
        if (!why.bFiltered) {
            Tell(strText + L" is shown: the plug-in does not filter the race table.", MB_ICONINFORMATION);
            return;
        }
        strText += std::wstring(L" is ") + (why.bShown ? L"shown" : L"hidden") + L".\n\nWhy: " + WideText(why.strWhy);
        strText += L"\n\nPlanets it owns:" +
                   (why.planets.empty() ? std::wstring(L" none") : WideText(SExplanation::ByTurn(why.planets)));
        if (!why.passedOver.empty())
            strText += L"\nPlanets passed over, their ids beginning with \"#\":" + WideText(SExplanation::ByTurn(why.passedOver));
        std::string strShips = why.ShipTurns();
        strText += L"\nIts ship types known in:" + (strShips.empty() ? std::wstring(L" no turn") : WideText(strShips));
        strText += L"\nBy hand in this session: " + (why.strByHand.empty() ? std::wstring(L"nothing") : WideText(why.strByHand));
        Tell(strText, MB_ICONINFORMATION);
    });
}

void CMainWindow::About()
{
    Guarded([&] {
        std::wstring strText;
        for (const auto& item : m_engine.About())
            strText += WideText(item.first) + L": " + WideFromCp1251(item.second) + L"\n";
        Tell(strText, MB_ICONINFORMATION);
    });
}

void CMainWindow::SetStatus(int nPart, const std::wstring& strText)
{
    ::SendMessageW(m_hStatus, SB_SETTEXTW, static_cast<WPARAM>(nPart), reinterpret_cast<LPARAM>(strText.c_str()));
}

void CMainWindow::Tell(const std::wstring& strText, UINT nType)
{
    // When set, the function takes the message in place of the modal box, and nobody has to click
    // it away.
    if (m_pfnTell)
        m_pfnTell(m_hWnd, strText, nType);
    else
        ::MessageBoxW(m_hWnd, strText.c_str(), L"Sightlines", nType | MB_OK);
}

// The engine calls this in the middle of its work, when the message loop is not running. The
// status bar is therefore painted at once; an ordinary repaint would wait until the work is over.
void CMainWindow::OnBusy(const SBusyState& state)
{
    if (!m_hStatus)
        return;
    SetStatus(STATUS_MESSAGE, L"busy: " + WideFromCp1251(state.strRequestGame) + L", turn " + WideText(state.strTurn) +
                                  L", " + std::to_wstring(state.nRequests) + L" requests answered");
    ::UpdateWindow(m_hStatus);
}

void CMainWindow::OnBusyEnd(const SBusyState& state)
{
    if (m_hStatus)
        SetStatus(STATUS_MESSAGE, L"scanned " + WideFromCp1251(state.strGame) + L" (" +
                                      std::to_wstring(state.nRequests) + L" requests)");
}

void CMainWindow::OnRefresh(const std::string& strGame)
{
    // A refresh for a game other than the open one does not concern the table shown.
    if (m_hWnd && strGame == m_engine.Game())
        Refill();
}

void CMainWindow::OnSettingsFailed(const std::string& strWhy)
{
    Tell(WideText("The settings were not written: " + m_engine.SettingsPath() + ": " + strWhy +
                  "; the options of this session are lost"),
         MB_ICONERROR);
}

void CMainWindow::OnSettingsWarning(const std::string& strWhat)
{
    Tell(WideText("The settings " + m_engine.SettingsPath() + ": " + strWhat), MB_ICONWARNING);
}

void CMainWindow::TellRaceFileReports()
{
    for (const std::string& strReport : m_engine.TakeRaceFileReports())
        Tell(WideText("The race file " + CEngine::RaceFilePath() + ": " + strReport), MB_ICONWARNING);
}

bool CMainWindow::Close()
{
    // The engine closes first, since closing can itself add reports on the race file. After
    // WM_DESTROY m_hWnd is null, and the messages then appear without an owner window. The result
    // covers only what SaveFailed tells; strNotWritten decides the warning alone.
    std::string strNotWritten;
    m_engine.Close(strNotWritten);
    TellRaceFileReports();
    if (!strNotWritten.empty())
        Tell(WideText("The race file was not written: " + CEngine::RaceFilePath() + ": " + strNotWritten +
                      "; this session's changes to it are lost"),
             MB_ICONWARNING);
    return !m_engine.SaveFailed();
}
