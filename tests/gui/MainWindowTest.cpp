// The Windows program's main window on the sample game, driven by the system's own messages: what
// the list shows, what the plug-in's menu does to it, and what the window tells.
#include "MainWindow.h"
#include "SampleGame.h"
#include "TempFolder.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_told;

void Record(HWND, const std::wstring& strText, UINT)
{
    g_told.push_back(strText);
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_told.clear();
        SGameData data;
        ParseGameFile("sample game", g_pszSampleGame, data);
        m_pWindow = std::make_unique<CMainWindow>(std::move(data), std::vector<std::string>(), SIGHTLINES_MODULE_PATH);
        m_pWindow->SetTeller(&Record);
        ASSERT_TRUE(m_pWindow->Create(SW_HIDE));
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
    wchar_t title[256] = {};
    ::GetWindowTextW(m_pWindow->Window(), title, 256);
    EXPECT_EQ(std::wstring(title), L"Andromeda Rim, turn 2 - Sightlines");
}

TEST_F(MainWindowTest, PluginMenuIsBuiltFromItsDeclarationAndActsOnTheRowsSelected)
{
    HMENU hMenu = ::GetMenu(m_pWindow->Window());
    wchar_t text[64] = {};
    ::GetMenuStringW(hMenu, 2, text, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), L"&Sightlines");
    HMENU hPlugin = ::GetSubMenu(hMenu, 2);
    std::vector<std::wstring> captions;
    for (int i = 0; i < ::GetMenuItemCount(hPlugin); ++i) {
        ::GetMenuStringW(hPlugin, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        captions.push_back(text);
    }
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"Enable", L"Disable", L"Add race(s)", L"Remove race(s)", L"Rescan"}));

    Command("Enable");
    EXPECT_EQ(Status(CMainWindow::STATUS_FILTERING), L"Filtering on");
    std::vector<std::wstring> shown = Column(0);
    ASSERT_NE(std::find(shown.begin(), shown.end(), L"Krell"), shown.end());
    // The rows the plug-in asked for are the ones selected, and they go at once.
    Select(L"Krell");
    Command("Remove race(s)");
    shown = Column(0);
    EXPECT_EQ(std::find(shown.begin(), shown.end(), L"Krell"), shown.end());
    EXPECT_NE(Status(CMainWindow::STATUS_MESSAGE).find(L"now hidden: Krell"), std::wstring::npos)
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
}

TEST_F(MainWindowTest, WhyAndAboutAreTold)
{
    ::SendMessageW(m_pWindow->Window(), WM_COMMAND, CMainWindow::ID_VIEW_WHY, 0);
    ASSERT_EQ(g_told.size(), 1u);
    EXPECT_EQ(g_told[0], L"Select a race of the table first.");
    Select(L"Тарханы");
    ::SendMessageW(m_pWindow->Window(), WM_COMMAND, CMainWindow::ID_VIEW_WHY, 0);
    ASSERT_EQ(g_told.size(), 2u);
    EXPECT_EQ(g_told[1].rfind(L"Тарханы is shown.\n\nWhy: filtering is off for this game", 0), 0u) << g_told[1];
    ::SendMessageW(m_pWindow->Window(), WM_COMMAND, CMainWindow::ID_HELP_ABOUT, 0);
    ASSERT_EQ(g_told.size(), 3u);
    EXPECT_EQ(g_told[2].rfind(L"Name: Sightlines\nAuthor: Emberquill\nVersion: v.1.3.1\n", 0), 0u) << g_told[2];
}

TEST_F(MainWindowTest, AnotherGameAndTurnFromTheLists)
{
    m_pWindow->OpenGame(1, 3);
    wchar_t title[256] = {};
    ::GetWindowTextW(m_pWindow->Window(), title, 256);
    EXPECT_EQ(std::wstring(title), L"Туманность Вуали, turn 3 - Sightlines");
    EXPECT_EQ(m_pWindow->Engine().Turn(), 3u);
    EXPECT_EQ(Column(0).size(), m_pWindow->ShownRaces().size());
}
