// The Windows program's main window on the sample game, driven by the system's own messages: what
// the list shows, what the plug-in's menu does to it, and what the window tells.
#include "CodePage.h"
#include "MainWindow.h"
#include "SampleGame.h"
#include "TempFolder.h"
#include "framework/FileLock.h"

#include <commctrl.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::wstring> g_told;

void Record(HWND, const std::wstring& strText, UINT)
{
    g_told.push_back(strText);
}

// A shown window that another owns: the message a dialog shows over itself.
struct SOwned
{
    HWND hOwner, hSaid;
};

BOOL CALLBACK FindOwned(HWND hWnd, LPARAM lParam)
{
    auto* pOwned = reinterpret_cast<SOwned*>(lParam);
    if (::GetWindow(hWnd, GW_OWNER) == pOwned->hOwner && ::IsWindowVisible(hWnd))
        pOwned->hSaid = hWnd;
    return TRUE;
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_told.clear();
        // The quit the last test's window posted as it went would end the next modal loop at once.
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
        Make(SW_HIDE);
    }

    // The window on the sample game, made afresh and shown as asked.
    void Make(int nShowCmd)
    {
        SGameData data;
        ParseGameFile("sample game", g_pszSampleGame, data);
        m_pWindow.reset();
        m_pWindow = std::make_unique<CMainWindow>(std::move(data), std::vector<std::string>(), SIGHTLINES_MODULE_PATH);
        m_pWindow->SetTeller(&Record);
        ASSERT_TRUE(m_pWindow->Create(nShowCmd));
    }

    // What the list view shows, row by row, in one column.
    std::vector<std::wstring> Column(int nColumn) const
    {
        std::vector<std::wstring> cells;
        HWND hList = m_pWindow->Races();
        auto nRows = static_cast<int>(::SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < nRows; ++i) {
            wchar_t buffer[256] = {};
            LVITEMW item = {};
            item.iSubItem = nColumn;
            item.pszText = buffer;
            item.cchTextMax = 256;
            ::SendMessageW(hList, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            cells.push_back(buffer);
        }
        return cells;
    }

    std::wstring Status(int nPart) const
    {
        wchar_t buffer[512] = {};
        ::SendMessageW(m_pWindow->Status(), SB_GETTEXTW, static_cast<WPARAM>(nPart), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }

    void Select(const std::wstring& strRace)
    {
        std::vector<std::wstring> races = Column(0);
        auto it = std::find(races.begin(), races.end(), strRace);
        ASSERT_NE(it, races.end());
        LVITEMW item = {};
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageW(m_pWindow->Races(), LVM_SETITEMSTATE, static_cast<WPARAM>(it - races.begin()),
                       reinterpret_cast<LPARAM>(&item));
    }

    void Command(const std::string& strCaption)
    {
        for (const auto& item : m_pWindow->Engine().Menu())
            if (item.second == strCaption)
                ::SendMessageW(m_pWindow->Window(), WM_COMMAND, CMainWindow::ID_PLUGIN_FIRST + item.first, 0);
    }

    void ClickColumn(int nColumn)
    {
        NMLISTVIEW click = {};
        click.hdr.hwndFrom = m_pWindow->Races();
        click.hdr.idFrom = CMainWindow::IDC_RACES;
        click.hdr.code = LVN_COLUMNCLICK;
        click.iItem = -1;
        click.iSubItem = nColumn;
        ::SendMessageW(m_pWindow->Window(), WM_NOTIFY, CMainWindow::IDC_RACES, reinterpret_cast<LPARAM>(&click));
    }

    // What was posted is handled, as the program's loop would.
    static void Pump()
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }

    // The configuration window opened from the menu, and its plug-in page.
    HWND OpenConfig()
    {
        ::SendMessageW(m_pWindow->Window(), WM_COMMAND, CMainWindow::ID_OPTIONS_CONFIG, 0);
        return m_pWindow->ConfigWindow();
    }
    CDialog* Page() { return m_pWindow->Engine().OptionsPage(); }
    HWND Box(const char* pszText) { return CConfigWindow::FindControl(*Page(), pszText)->GetSafeHwnd(); }

    bool Shows(const wchar_t* pszRace) const
    {
        std::vector<std::wstring> races = Column(0);
        return std::find(races.begin(), races.end(), pszRace) != races.end();
    }

    CTempFolder m_home;
    std::unique_ptr<CMainWindow> m_pWindow;
};

} // namespace

TEST_F(MainWindowTest, ListShowsTheRowsTheFilterShowsWithTheirCells)
{
    // The first game at its newest turn: its races met there give it an entry, filtering off.
    std::vector<std::wstring> races = Column(0);
    EXPECT_EQ(races, (std::vector<std::wstring>{L"Velari", L"Krell", L"Oshenni", L"Zorg", L"Skarn", L"Тарханы"}));
    EXPECT_EQ(Column(1)[5], L"steppe_lord");
    EXPECT_EQ(Column(8)[3], L"War");
    EXPECT_EQ(Status(CMainWindow::STATUS_FILTERING), L"Filtering off");
    EXPECT_EQ(Status(CMainWindow::STATUS_ROWS), L"6 of 6 races shown");
    EXPECT_EQ(Status(CMainWindow::STATUS_RACE_FILE), WideText(CEngine::RaceFilePath()));
    wchar_t title[256] = {};
    ::GetWindowTextW(m_pWindow->Window(), title, 256);
    EXPECT_EQ(std::wstring(title), L"Andromeda Rim, turn 2 - Sightlines");
    // Counts stand to the right, as numbers do; names and relations to the left.
    for (int nColumn = 0; nColumn < 9; ++nColumn) {
        LVCOLUMNW column = {};
        column.mask = LVCF_FMT;
        ASSERT_TRUE(::SendMessageW(m_pWindow->Races(), LVM_GETCOLUMNW, nColumn, reinterpret_cast<LPARAM>(&column)));
        bool bCount = nColumn >= 2 && nColumn <= 7;
        EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, bCount ? LVCFMT_RIGHT : LVCFMT_LEFT) << nColumn;
    }
    // A row is selected by a click anywhere on it, and drawn again without flicker.
    LRESULT nStyle = ::SendMessageW(m_pWindow->Races(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    EXPECT_EQ(nStyle & (LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER), LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
}

// The row above the list: each label, then its list, left to right, a gap between a label and its
// list and twice that before the next label; the race list below, as wide as the window, down to
// the status bar.
TEST_F(MainWindowTest, GameAndTurnListsStandInARowAboveTheRaceList)
{
    HWND hWnd = m_pWindow->Window();
    ::SetWindowPos(hWnd, nullptr, 0, 0, 1000, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    auto place = [hWnd](HWND hChild) {
        RECT rc = {};
        ::GetWindowRect(hChild, &rc);
        ::MapWindowPoints(HWND_DESKTOP, hWnd, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    };
    std::vector<RECT> row;
    std::vector<std::wstring> labels;
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != m_pWindow->Races(); hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        ASSERT_NE(hChild, nullptr);
        wchar_t text[32] = {};
        ::GetClassNameW(hChild, text, 32);
        std::wstring strShown = text;
        if (strShown == WC_STATICW) {
            ::GetWindowTextW(hChild, text, 32);
            strShown = text;
        }
        labels.push_back(strShown);
        row.push_back(place(hChild));
    }
    ASSERT_EQ(labels, (std::vector<std::wstring>{L"&Game:", WC_COMBOBOXW, L"&Turn:", WC_COMBOBOXW}));
    int nGap = row[1].left - row[0].right;
    EXPECT_GT(nGap, 0);
    EXPECT_EQ(row[0].left, nGap);
    EXPECT_EQ(row[2].left - row[1].right, 2 * nGap);
    EXPECT_EQ(row[3].left - row[2].right, nGap);
    for (const RECT& rc : row)
        EXPECT_EQ(rc.top, nGap);
    RECT rcClient = {}, rcList = place(m_pWindow->Races());
    ::GetClientRect(hWnd, &rcClient);
    EXPECT_EQ(rcList.top, row[0].bottom + nGap);
    EXPECT_EQ(rcList.left, 0);
    EXPECT_EQ(rcList.right, rcClient.right);
    // Down to the status bar, which keeps the window's bottom.
    RECT rcStatus = place(m_pWindow->Status());
    EXPECT_EQ(rcStatus.bottom, rcClient.bottom);
    EXPECT_EQ(rcList.bottom, rcStatus.top);
}

// Shown, the window has the race list in focus: the arrow keys move through the races at once.
TEST_F(MainWindowTest, ShownTheRaceListHasTheFocus)
{
    Make(SW_SHOWNORMAL);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(::GetFocus(), m_pWindow->Races());
}

// Over the window's own ground, between its controls, and over the configuration window's, the
// pointer is the arrow: it does not keep the shape it had where it came from (a frame's edge).
TEST_F(MainWindowTest, PointerOverTheWindowsIsTheArrow)
{
    Make(SW_SHOWNORMAL);
    if (HasFatalFailure())
        return;
    HWND hConfig = OpenConfig();
    ASSERT_NE(hConfig, nullptr);
    for (HWND hWnd : {m_pWindow->Window(), hConfig}) {
        ::SetCursor(nullptr);
        ::SendMessageW(hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW))) << (hWnd == hConfig);
    }
}

// Each menu of the bar, with its commands in order ("-" for a separator).
TEST_F(MainWindowTest, MenuBarHoldsEachCommandUnderItsMenu)
{
    HMENU hMenu = ::GetMenu(m_pWindow->Window());
    auto texts = [](HMENU h) {
        std::vector<std::wstring> items;
        for (int i = 0; i < ::GetMenuItemCount(h); ++i) {
            wchar_t text[80] = {};
            ::GetMenuStringW(h, static_cast<UINT>(i), text, 80, MF_BYPOSITION);
            items.push_back(::GetMenuState(h, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR ? L"-" : text);
        }
        return items;
    };
    EXPECT_EQ(texts(hMenu), (std::vector<std::wstring>{L"&File", L"&View", L"&Sightlines", L"&Options", L"&Help"}));
    EXPECT_EQ(texts(::GetSubMenu(hMenu, 0)), (std::vector<std::wstring>{L"&Open game files...\tCtrl+O",
                                                                         L"&Reload the game files\tF5", L"-", L"E&xit"}));
    EXPECT_EQ(texts(::GetSubMenu(hMenu, 1)),
              (std::vector<std::wstring>{L"&Why is this race shown or hidden?\tCtrl+W", L"Re&fresh the table"}));
    EXPECT_EQ(texts(::GetSubMenu(hMenu, 3)), std::vector<std::wstring>{L"&Configuration..."});
    EXPECT_EQ(texts(::GetSubMenu(hMenu, 4)), std::vector<std::wstring>{L"&About Sightlines..."});
}

TEST_F(MainWindowTest, PluginMenuIsBuiltFromItsDeclarationAndActsOnTheRowsSelected)
{
    HMENU hMenu = ::GetMenu(m_pWindow->Window());
    wchar_t text[64] = {};
    ::GetMenuStringW(hMenu, 2, text, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), L"&Sightlines");
    // Help names the plug-in too, with an Alt key of its own.
    ::GetMenuStringW(hMenu, CMainWindow::ID_HELP_ABOUT, text, 64, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(text), L"&About Sightlines...");
    HMENU hPlugin = ::GetSubMenu(hMenu, 2);
    std::vector<std::wstring> captions;
    for (int i = 0; i < ::GetMenuItemCount(hPlugin); ++i) {
        ::GetMenuStringW(hPlugin, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        captions.push_back(text);
    }
    // Each with an Alt key of its own.
    EXPECT_EQ(captions,
              (std::vector<std::wstring>{L"&Enable", L"&Disable", L"&Add race(s)", L"&Remove race(s)", L"Re&scan"}));

    Command("Enable");
    EXPECT_EQ(Status(CMainWindow::STATUS_FILTERING), L"Filtering on");
    std::vector<std::wstring> shown = Column(0);
    ASSERT_NE(std::find(shown.begin(), shown.end(), L"Krell"), shown.end());
    // The rows the plug-in asked for are the ones selected, and they go at once.
    Select(L"Krell");
    Command("Remove race(s)");
    shown = Column(0);
    EXPECT_EQ(std::find(shown.begin(), shown.end(), L"Krell"), shown.end());
    // Its row now holds another race: nothing stays selected, lest the next command take that one.
    EXPECT_EQ(::SendMessageW(m_pWindow->Races(), LVM_GETSELECTEDCOUNT, 0, 0), 0);
    // What the command cost, then what went: nothing came into view.
    EXPECT_NE(Status(CMainWindow::STATUS_MESSAGE).find(L" requests; now hidden: Krell"), std::wstring::npos)
        << Status(CMainWindow::STATUS_MESSAGE);
    EXPECT_EQ(m_pWindow->Engine().Selection(), std::vector<std::string>{"Krell"});
    EXPECT_TRUE(g_told.empty());
}

TEST_F(MainWindowTest, ColumnClickSortsCountsAsNumbersThenTheOtherWay)
{
    ClickColumn(3); // Ships: 11, 7, 5, 17, 2, 8
    EXPECT_EQ(Column(3), (std::vector<std::wstring>{L"2", L"5", L"7", L"8", L"11", L"17"}));
    ClickColumn(3);
    EXPECT_EQ(Column(3), (std::vector<std::wstring>{L"17", L"11", L"8", L"7", L"5", L"2"}));
    ClickColumn(0);
    EXPECT_EQ(Column(0).front(), L"Krell");
    // Every count, from Planets to Score (99 before 131, not after it).
    for (int nColumn = 2; nColumn <= 7; ++nColumn) {
        ClickColumn(nColumn);
        std::vector<unsigned long long> counts;
        for (const std::wstring& strCell : Column(nColumn))
            counts.push_back(std::wcstoull(strCell.c_str(), nullptr, 10));
        EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end())) << nColumn;
    }
    // A row selected in the sorted table is that row's race: added by hand, it stays in view once
    // filtering is on.
    ClickColumn(3);
    ASSERT_EQ(Column(0).front(), L"Skarn");
    Select(L"Skarn");
    Command("Add race(s)");
    Command("Enable");
    EXPECT_TRUE(Shows(L"Skarn"));
}

TEST_F(MainWindowTest, WhyAndAboutAreTold)
{
    ::SendMessageW(m_pWindow->Window(), WM_COMMAND, CMainWindow::ID_VIEW_WHY, 0);
    ASSERT_EQ(g_told.size(), 1u);
    EXPECT_EQ(g_told[0], L"Select a race of the table first.");
    // The race of the row selected, in the table's order of the moment; asked by its key (Ctrl+W),
    // as the system gives an accelerator's command.
    ClickColumn(3);
    Select(L"Тарханы");
    ::SendMessageW(m_pWindow->Window(), WM_COMMAND, MAKEWPARAM(CMainWindow::ID_VIEW_WHY, 1), 0);
    ASSERT_EQ(g_told.size(), 2u);
    EXPECT_EQ(g_told[1].rfind(L"Тарханы is shown.\n\nWhy: filtering is off for this game", 0), 0u) << g_told[1];
    // No ship type of theirs was ever known, and nothing was done by hand: each is said in words.
    EXPECT_NE(g_told[1].find(L"\nIts ship types known in: no turn\nBy hand in this session: nothing"), std::wstring::npos)
        << g_told[1];
    ::SendMessageW(m_pWindow->Window(), WM_COMMAND, CMainWindow::ID_HELP_ABOUT, 0);
    ASSERT_EQ(g_told.size(), 3u);
    EXPECT_EQ(g_told[2].rfind(L"Name: Sightlines\nAuthor: Emberquill\nVersion: v.1.3.1\n", 0), 0u) << g_told[2];
    // The plug-in's description, in its code page, read as Russian.
    EXPECT_NE(g_told[2].find(L"Description: Ограничение видимости рас"), std::wstring::npos) << g_told[2];
    // A race that owns no planet of its own, only ones passed over.
    Select(L"Oshenni");
    ::SendMessageW(m_pWindow->Window(), WM_COMMAND, CMainWindow::ID_VIEW_WHY, 0);
    ASSERT_EQ(g_told.size(), 4u);
    EXPECT_NE(g_told[3].find(L"\n\nPlanets it owns: none\nPlanets passed over"), std::wstring::npos) << g_told[3];
}

TEST_F(MainWindowTest, AnotherGameAndTurnFromTheLists)
{
    m_pWindow->OpenGame(1, 3);
    wchar_t title[256] = {};
    ::GetWindowTextW(m_pWindow->Window(), title, 256);
    EXPECT_EQ(std::wstring(title), L"Туманность Вуали, turn 3 - Sightlines");
    EXPECT_EQ(m_pWindow->Engine().Turn(), 3u);
    EXPECT_EQ(Column(0).size(), m_pWindow->ShownRaces().size());
    // The lists show the games in the files' order, and the game and turn open.
    HWND hGames = ::GetDlgItem(m_pWindow->Window(), CMainWindow::IDC_GAMES);
    const auto& games = m_pWindow->Engine().Data().games;
    ASSERT_EQ(::SendMessageW(hGames, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(games.size()));
    for (size_t i = 0; i < games.size(); ++i) {
        wchar_t name[256] = {};
        ::SendMessageW(hGames, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
        EXPECT_EQ(std::wstring(name), WideFromCp1251(games[i].strName)) << i;
    }
    EXPECT_EQ(::SendMessageW(hGames, CB_GETCURSEL, 0, 0), 1);
    HWND hTurns = ::GetDlgItem(m_pWindow->Window(), CMainWindow::IDC_TURNS);
    LRESULT nTurn = ::SendMessageW(hTurns, CB_GETCURSEL, 0, 0);
    ASSERT_GE(nTurn, 0);
    EXPECT_EQ(::SendMessageW(hTurns, CB_GETITEMDATA, nTurn, 0), 3);
    // Each turn by its number; one kept on disk says so.
    for (size_t i = 0; i < games[1].turns.size(); ++i) {
        wchar_t text[64] = {};
        ::SendMessageW(hTurns, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        const STurn& turn = games[1].turns[i];
        EXPECT_EQ(std::wstring(text), std::to_wstring(turn.nNumber) + (turn.bInMemory ? L"" : L" (on disk)")) << i;
    }
    // A game picked from its list: the list of turns becomes that game's, its newest turn open.
    ::SendMessageW(hGames, CB_SETCURSEL, 0, 0);
    ::SendMessageW(m_pWindow->Window(), WM_COMMAND, MAKEWPARAM(CMainWindow::IDC_GAMES, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(hGames));
    ASSERT_EQ(::SendMessageW(hTurns, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(games[0].turns.size()));
    for (size_t i = 0; i < games[0].turns.size(); ++i)
        EXPECT_EQ(::SendMessageW(hTurns, CB_GETITEMDATA, i, 0), static_cast<LRESULT>(games[0].turns[i].nNumber)) << i;
    EXPECT_EQ(m_pWindow->Engine().Turn(), games[0].NewestTurn());
}

TEST_F(MainWindowTest, ConfigurationShowsThePluginsPageBesideTheTree)
{
    HWND hFrame = OpenConfig();
    ASSERT_NE(hFrame, nullptr);
    EXPECT_TRUE(::IsWindowVisible(hFrame));
    // Framed as a dialog, without an icon in its caption; the main window keeps its own frame.
    EXPECT_NE(::GetWindowLongPtrW(hFrame, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0);
    EXPECT_EQ(::GetWindowLongPtrW(m_pWindow->Window(), GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0);
    // The main window waits for it, as for a dialog, and has it in its middle.
    EXPECT_FALSE(::IsWindowEnabled(m_pWindow->Window()));
    RECT rcMain, rcFrame;
    ::GetWindowRect(m_pWindow->Window(), &rcMain);
    ::GetWindowRect(hFrame, &rcFrame);
    EXPECT_LE(std::abs((rcFrame.left + rcFrame.right) - (rcMain.left + rcMain.right)), 1);
    EXPECT_LE(std::abs((rcFrame.top + rcFrame.bottom) - (rcMain.top + rcMain.bottom)), 1);
    CConfigWindow& config = *m_pWindow->Engine().Config();
    CTreeCtrl& tree = config.Tree();
    HTREEITEM hGeneral = tree.GetRootItem();
    EXPECT_EQ(std::string(tree.GetItemText(hGeneral)), "General");
    EXPECT_EQ(std::string(tree.GetItemText(config.PluginsItem())), "Plug-ins");
    HTREEITEM hPage = tree.GetChildItem(config.PluginsItem());
    EXPECT_EQ(std::string(tree.GetItemText(hPage)), "Sightlines");
    // The page of the item selected, right of the tree, its boxes as the flags are.
    HWND hPageWnd = Page()->GetSafeHwnd();
    EXPECT_TRUE(::IsWindowVisible(hPageWnd));
    RECT rcTree, rcPage;
    ::GetWindowRect(tree.GetSafeHwnd(), &rcTree);
    ::GetWindowRect(hPageWnd, &rcPage);
    // As far from the page as from the window's edge.
    POINT ptClient = {0, 0};
    ::ClientToScreen(hFrame, &ptClient);
    EXPECT_GT(rcTree.left, ptClient.x);
    EXPECT_EQ(rcPage.left - rcTree.right, rcTree.left - ptClient.x);
    // OK, then Cancel, in a row below the tree and the page, inside the window.
    RECT rcOk, rcCancel;
    ::GetWindowRect(::GetDlgItem(hFrame, IDOK), &rcOk);
    ::GetWindowRect(::GetDlgItem(hFrame, IDCANCEL), &rcCancel);
    EXPECT_GE(rcOk.top, std::max(rcTree.bottom, rcPage.bottom));
    EXPECT_EQ(rcOk.top, rcCancel.top);
    EXPECT_EQ(rcOk.bottom, rcCancel.bottom);
    EXPECT_LT(rcOk.right, rcCancel.left);
    EXPECT_LE(rcCancel.bottom, rcFrame.bottom);
    EXPECT_LE(rcCancel.right, rcFrame.right);
    // The General page and the buttons write in the window's font, as the tree does.
    LRESULT hFont = ::SendMessageW(tree.GetSafeHwnd(), WM_GETFONT, 0, 0);
    EXPECT_NE(hFont, 0);
    for (int nId : {static_cast<int>(CMainWindow::IDC_GENERAL), IDOK, IDCANCEL})
        EXPECT_EQ(::SendMessageW(::GetDlgItem(hFrame, nId), WM_GETFONT, 0, 0), hFont) << nId;
    for (const char* pszBox : {"Show races when war", "Add race when encounter a ship", "Add race when found a planet"})
        EXPECT_EQ(::SendMessageW(Box(pszBox), BM_GETCHECK, 0, 0), BST_CHECKED) << pszBox;
    // Another item, another page.
    ::SendMessageW(tree.GetSafeHwnd(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hGeneral));
    EXPECT_FALSE(::IsWindowVisible(hPageWnd));
    HWND hGeneralPage = ::GetDlgItem(hFrame, CMainWindow::IDC_GENERAL);
    EXPECT_TRUE(::IsWindowVisible(hGeneralPage));
    // In the pages' place: beside the tree, as tall, out to the margin at the window's right.
    RECT rcGeneral, rcClient;
    ::GetWindowRect(hGeneralPage, &rcGeneral);
    ::GetClientRect(hFrame, &rcClient);
    POINT ptRight = {rcClient.right, 0};
    ::ClientToScreen(hFrame, &ptRight);
    EXPECT_EQ(rcGeneral.left, rcPage.left);
    EXPECT_EQ(rcGeneral.top, rcTree.top);
    EXPECT_EQ(rcGeneral.bottom, rcTree.bottom);
    EXPECT_EQ(ptRight.x - rcGeneral.right, rcTree.left - ptClient.x);
    // Where the session keeps its files.
    wchar_t general[1024] = {};
    ::GetWindowTextW(hGeneralPage, general, 1024);
    EXPECT_EQ(std::wstring(general), L"Home folder:\n" + WideText(m_home.Path()) + L"\n\nRace file:\n" +
                                         WideText(CEngine::RaceFilePath()) + L"\n\nSettings:\n" +
                                         WideText(m_pWindow->Engine().SettingsPath()));
    ::SendMessageW(tree.GetSafeHwnd(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hPage));
    EXPECT_TRUE(::IsWindowVisible(hPageWnd));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hFrame, CMainWindow::IDC_GENERAL)));
}

TEST_F(MainWindowTest, OkAppliesTheBoxesAndRefreshesTheTableCancelLeavesThem)
{
    Command("Enable");
    ASSERT_TRUE(Shows(L"Zorg")); // at war, and not met
    for (int nButton : {IDCANCEL, IDOK}) {
        HWND hFrame = OpenConfig();
        ASSERT_NE(hFrame, nullptr);
        ::SendMessageW(Box("Show races when war"), BM_CLICK, 0, 0);
        EXPECT_EQ(::SendMessageW(Box("Show races when war"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        ::SendMessageW(::GetDlgItem(hFrame, nButton), BM_CLICK, 0, 0);
        Pump();
        EXPECT_EQ(m_pWindow->ConfigWindow(), nullptr);
        EXPECT_FALSE(::IsWindow(hFrame));
        EXPECT_TRUE(::IsWindowEnabled(m_pWindow->Window()));
        EXPECT_EQ(Shows(L"Zorg"), nButton == IDCANCEL);
        if (nButton == IDOK) {
            EXPECT_NE(Status(CMainWindow::STATUS_MESSAGE).find(L"now hidden: Zorg"), std::wstring::npos)
                << Status(CMainWindow::STATUS_MESSAGE);
        }
    }
    // Zorg out of view, every row removed: the list is left empty, not with rows of races hidden.
    LVITEMW all = {};
    all.stateMask = all.state = LVIS_SELECTED;
    ::SendMessageW(m_pWindow->Races(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&all));
    Command("Remove race(s)");
    EXPECT_EQ(::SendMessageW(m_pWindow->Races(), LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(Status(CMainWindow::STATUS_ROWS), L"0 of 6 races shown");
    // The flags the plug-in keeps at its close are the ones applied.
    EXPECT_TRUE(m_pWindow->Close());
    std::string strSettings = ReadFile("settings.json");
    EXPECT_NE(strSettings.find("\"Sightlines\\\\flags\": \"0111\""), std::string::npos) << strSettings;
    EXPECT_TRUE(g_told.empty());
}

// Another program holds the lock of the race file's saves past the wait: the save at the close goes
// on without it, and the window says so.
TEST_F(MainWindowTest, WhatTheSaveAtTheCloseReportsIsTold)
{
    std::filesystem::create_directories("PLUGINS");
    HANDLE hHolder = ::CreateFileA("PLUGINS\\Sightlines.ini.lock", GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(hHolder, INVALID_HANDLE_VALUE);
    OVERLAPPED overlapped = {};
    ASSERT_TRUE(::LockFileEx(hHolder, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &overlapped));
    unsigned nWait = FxSetLockWait(100);
    EXPECT_TRUE(m_pWindow->Close());
    FxSetLockWait(nWait);
    ::CloseHandle(hHolder);
    ASSERT_EQ(g_told.size(), 1u);
    EXPECT_EQ(g_told[0].rfind(L"The race file " + WideText(CEngine::RaceFilePath()) +
                                  L": saved without waiting for other saves of it (",
                              0),
              0u)
        << g_told[0];
    EXPECT_NE(g_told[0].find(L"was not released within 1 s"), std::wstring::npos) << g_told[0];
}

TEST_F(MainWindowTest, OtherGameFilesReplaceTheGamesOrChangeNothing)
{
    WriteFile("broken.json", R"({"games": [{"name": "Half")");
    EXPECT_FALSE(m_pWindow->OpenGameFiles({m_home.Path() + "/broken.json"}));
    ASSERT_EQ(g_told.size(), 1u);
    EXPECT_NE(g_told[0].find(L"broken.json"), std::wstring::npos) << g_told[0];
    EXPECT_EQ(Column(0).size(), 6u);

    // A file named in Russian, as the system's dialog gives it.
    std::string strGame = Utf8Path(std::filesystem::current_path() / PathFromUtf8("игра.json"));
    std::ofstream(PathFromUtf8(strGame), std::ios::binary)
        << R"({"games": [{"name": "Новая", "races": [{"name": "Alpha"}, {"name": "Beta"}], "turns": [
        {"number": 7, "planets": [{"id": "1", "owner": "Alpha"}], "races": [{"name": "Alpha", "relation": "Peace", "shipTypes": 0},
                                                                            {"name": "Beta", "relation": "War", "shipTypes": 0}]}]}]})";
    ASSERT_TRUE(m_pWindow->OpenGameFiles({strGame})) << (g_told.size() > 1 ? Utf8FromWide(g_told.back()) : "");
    EXPECT_EQ(::SendMessageW(::GetDlgItem(m_pWindow->Window(), CMainWindow::IDC_GAMES), CB_GETCOUNT, 0, 0), 1);
    wchar_t title[256] = {};
    ::GetWindowTextW(m_pWindow->Window(), title, 256);
    EXPECT_EQ(std::wstring(title), L"Новая, turn 7 - Sightlines");
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"Alpha", L"Beta"}));
    EXPECT_EQ(m_pWindow->Engine().GameFileCount(), 1u);
    // Opened again, the file replaces itself: a reload reads it once.
    ASSERT_TRUE(m_pWindow->OpenGameFiles({strGame}));
    EXPECT_EQ(m_pWindow->Engine().GameFileCount(), 1u);
    // A file of no games: no game, no turn, no row is left from before.
    WriteFile("none.json", R"({"games": []})");
    ASSERT_TRUE(m_pWindow->OpenGameFiles({m_home.Path() + "/none.json"}));
    EXPECT_EQ(::SendMessageW(::GetDlgItem(m_pWindow->Window(), CMainWindow::IDC_GAMES), CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(::SendMessageW(::GetDlgItem(m_pWindow->Window(), CMainWindow::IDC_TURNS), CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Column(0), std::vector<std::wstring>{});
}

// Open asks in the system's dialog, which the window waits for as its owner; the file chosen there,
// in a folder named in Russian, is opened.
TEST_F(MainWindowTest, OpenAsksForTheFilesInADialogOfTheWindow)
{
    std::filesystem::create_directory(PathFromUtf8("Игры"));
    std::string strGame = Utf8Path(std::filesystem::current_path() / PathFromUtf8("Игры") / PathFromUtf8("новая.json"));
    std::ofstream(PathFromUtf8(strGame), std::ios::binary)
        << R"({"games": [{"name": "Новая", "races": [{"name": "Alpha"}],
                          "turns": [{"number": 3, "planets": [], "races": [{"name": "Alpha", "relation": "Peace", "shipTypes": 1}]}]}]})";
    HWND hMain = m_pWindow->Window();
    HWND hOwner = nullptr;
    BOOL bMainEnabled = TRUE;
    std::wstring strRefused;
    std::thread chooser([&] {
        HWND hDialog = nullptr;
        for (int i = 0; i < 600 && !hDialog; ++i, ::Sleep(50))
            hDialog = ::FindWindowW(L"#32770", L"Open game files");
        if (!hDialog)
            return;
        hOwner = ::GetWindow(hDialog, GW_OWNER);
        bMainEnabled = ::IsWindowEnabled(hMain);
        DWORD_PTR nResult = 0;
        ::SendMessageTimeoutW(::GetDlgItem(hDialog, cmb13), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(WideText(strGame).c_str()),
                              SMTO_NORMAL, 5000, &nResult);
        ::PostMessageW(hDialog, WM_COMMAND, IDOK, 0);
        for (int i = 0; i < 100 && ::IsWindow(hDialog); ++i)
            ::Sleep(50);
        // Not taken: the dialog's own message about the name, if any, then the dialog, are closed.
        SOwned said = {hDialog, nullptr};
        ::EnumThreadWindows(::GetWindowThreadProcessId(hDialog, nullptr), &FindOwned, reinterpret_cast<LPARAM>(&said));
        if (said.hSaid) {
            wchar_t text[256] = {};
            ::GetWindowTextW(said.hSaid, text, 256);
            strRefused = text;
            ::PostMessageW(said.hSaid, WM_COMMAND, IDOK, 0);
            ::Sleep(500);
        }
        ::PostMessageW(hDialog, WM_COMMAND, IDCANCEL, 0);
    });
    ::SendMessageW(hMain, WM_COMMAND, CMainWindow::ID_FILE_OPEN, 0);
    chooser.join();
    EXPECT_EQ(hOwner, hMain);
    EXPECT_FALSE(bMainEnabled);
    EXPECT_TRUE(::IsWindowEnabled(hMain));
    EXPECT_EQ(strRefused, L"");
    wchar_t title[256] = {};
    ::GetWindowTextW(hMain, title, 256);
    EXPECT_EQ(std::wstring(title), L"Новая, turn 3 - Sightlines");
    EXPECT_EQ(Column(0), std::vector<std::wstring>{L"Alpha"});
}

TEST_F(MainWindowTest, EachCommandOfThePluginsMenuDoesItsWork)
{
    // Filtering on: the races met in the turn, and the one at war.
    Command("Enable");
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"Velari", L"Krell", L"Oshenni", L"Zorg", L"Тарханы"}));
    EXPECT_EQ(Status(CMainWindow::STATUS_ROWS), L"5 of 6 races shown");
    // Off again: every race; one selected and added by hand stays once filtering is back.
    Command("Disable");
    // One request asked, and what came into view.
    EXPECT_EQ(Status(CMainWindow::STATUS_MESSAGE), L"Disable: 1 request; now shown: Skarn");
    EXPECT_EQ(Status(CMainWindow::STATUS_FILTERING), L"Filtering off");
    EXPECT_EQ(Column(0).size(), 6u);
    Select(L"Skarn");
    Command("Add race(s)");
    // Nothing came into view or went: the requests alone.
    EXPECT_EQ(Status(CMainWindow::STATUS_MESSAGE), L"Add race(s): 2 requests");
    Command("Enable");
    EXPECT_TRUE(Shows(L"Skarn"));
    // A rescan forgets the game's races and finds them again in the turns but the newest: what was
    // added by hand, or met only in the newest turn, drops out.
    Command("Rescan");
    EXPECT_FALSE(Shows(L"Skarn"));
    EXPECT_TRUE(Shows(L"Zorg"));
    EXPECT_EQ(Status(CMainWindow::STATUS_MESSAGE).rfind(L"Rescan: ", 0), 0u) << Status(CMainWindow::STATUS_MESSAGE);
    EXPECT_TRUE(g_told.empty());
}

// A refresh that keeps the number of rows still draws the cells again: what they say may have changed.
TEST_F(MainWindowTest, ARefreshOfAsManyRowsIsDrawnAgain)
{
    ::ShowWindow(m_pWindow->Window(), SW_SHOWNA);
    ::UpdateWindow(m_pWindow->Window());
    HWND hList = m_pWindow->Races();
    ::ValidateRect(hList, nullptr);
    ASSERT_FALSE(::GetUpdateRect(hList, nullptr, FALSE));
    ::SendMessageW(m_pWindow->Window(), WM_COMMAND, CMainWindow::ID_VIEW_REFRESH, 0);
    EXPECT_EQ(Column(0).size(), 6u);
    EXPECT_TRUE(::GetUpdateRect(hList, nullptr, FALSE));
}

// The dialog for choosing game files gives one file as its path, several as their folder and then
// each name.
// What the plug-in met reading the race file is told as the window opens, not only at its close.
TEST(MainWindowStartTest, WhatTheLoadOfTheRaceFileMetIsToldAtOnce)
{
    CTempFolder home;
    std::filesystem::create_directories("PLUGINS");
    std::ofstream("PLUGINS\\Sightlines.ini", std::ios::binary) << "+G\r\n\xd0\xa0\xd0\xb0\xd1\x81\xd0\xb0\r\n\r\n";
    g_told.clear();
    SGameData data;
    ParseGameFile("sample game", g_pszSampleGame, data);
    CMainWindow window(std::move(data), std::vector<std::string>(), SIGHTLINES_MODULE_PATH);
    window.SetTeller(&Record);
    ASSERT_TRUE(window.Create(SW_HIDE));
    ASSERT_EQ(g_told.size(), 1u);
    EXPECT_EQ(g_told[0].rfind(L"The race file " + WideText(CEngine::RaceFilePath()) + L": it was saved in UTF-8", 0), 0u)
        << g_told[0];
    EXPECT_TRUE(window.Close());
    EXPECT_EQ(g_told.size(), 1u);
}

TEST(MainWindowFilesTest, FilesChosenAreTheirFullPaths)
{
    using Files = std::vector<std::string>;
    const std::wstring strFolder = L"C:\\\x418\x433\x440\x44b";
    const wchar_t NUL = L'\0';
    EXPECT_EQ(CMainWindow::ChosenFiles(strFolder + L"\\a.json" + NUL + NUL), Files{"C:\\Игры\\a.json"});
    EXPECT_EQ(CMainWindow::ChosenFiles(strFolder + NUL + L"a.json" + NUL + L"\x431.json" + NUL + NUL),
              (Files{"C:\\Игры\\a.json", "C:\\Игры\\б.json"}));
    EXPECT_EQ(CMainWindow::ChosenFiles(std::wstring(L"C:\\a.json")), Files{"C:\\a.json"});
    EXPECT_EQ(CMainWindow::ChosenFiles(std::wstring()), Files{});
}
