/*
 * Plays the host's part towards the plug-in's options page. The map from a test configuration
 * window gives the module a tree and an item to add to; the module hangs its own item there, with
 * the page's pointer as the item's data, and the tests reach the page through it. They then set
 * boxes, confirm the page with IDOK, and read the outcome from the recorded host calls, the stored
 * flags or the row filter. The stored flags must be set before Initialize, which in turn comes
 * before CreateConfig.
 */
#include "PluginTest.h"
#include "TestConfigWindow.h"
#include "resources/OptionsDialog.def"
#include "resources/OptionsTemplate.h"

#include <memory>
#include <string>

namespace {

// The host's side: a configuration window made afresh for each test.
class OptionsPageTest : public PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        m_pConfig = std::make_unique<CTestConfigWindow>();
    }
    // The reverse of SetUp, so that the base fixture's teardown finds no configuration window
    // left.
    void TearDown() override
    {
        m_pConfig.reset();
        PluginTest::TearDown();
    }
    void CreateConfig()
    {
        CMapStringToString map = m_pConfig->CreateConfigMap();
        m_module->CreateConfig(map);
    }
    // Counts every child of the plug-ins item, whoever added it, so index 0 is the module's page
    // only where nothing was inserted before it. Null when there are too few children.
    CDialog* Page(int nIndex)
    {
        HTREEITEM h = m_pConfig->m_tree.GetChildItem(m_pConfig->m_hPlugins);
        // With two children, Page(1) steps once and stops at the second; Page(2) steps twice, runs
        // off the end and leaves h null.
        while (h && nIndex-- > 0)
            h = m_pConfig->m_tree.GetNextSiblingItem(h);
        return h ? reinterpret_cast<CDialog*>(m_pConfig->m_tree.GetItemData(h)) : nullptr;
    }
    // One digit for each box in the order of the ids, which is also the order of the stored flags:
    // "0100" means that only 3001 is ticked.
    std::string Boxes(CWnd* pPage)
    {
        std::string str;
        for (int nId = 3000; nId <= 3003; ++nId)
            str += std::to_string(pPage->IsDlgButtonChecked(nId));
        return str;
    }

    std::unique_ptr<CTestConfigWindow> m_pConfig;
};

// Where a window stands in its parent, as left,top,width,height.
std::string InParent(CWnd* pWnd)
{
    RECT rc;
    pWnd->GetWindowRect(&rc);
    // Both corners move by the same offset, so the width and height taken from them below stay
    // right.
    pWnd->GetParent()->ScreenToClient(&rc);
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right - rc.left) + "," +
           std::to_string(rc.bottom - rc.top);
}

// Where the template's dialog units put a window of the page, in the same terms: the dialog
// manager maps the size apart from the place.
std::string Mapped(CDialog* pPage, long x, long y, long cx, long cy)
{
    // The size goes in where the right and bottom edges would, so that it is rounded on its own.
    // At 6 pixels to 4 units with halves rounded up, x 7 and width 111 give 11 and 167, but an
    // edge at 118 gives 177, which is only 166 away.
    RECT rc = {x, y, cx, cy};
    pPage->MapDialogRect(&rc);
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

// The style of the page as its template gives it: the dialog manager adds its 3-D look.
DWORD TemplateStyle(CWnd* pPage)
{
    return pPage->GetStyle() & ~static_cast<DWORD>(DS_3DLOOK);
}

} // namespace

TEST_F(OptionsPageTest, PageIsAddedUnderTheItemAsAHiddenChildOfTheTreesParent)
{
    // The ship and planet options apart: each box shows its own.
    m_dm.SetSetting("Sightlines\\flags", "0100");
    Initialize();
    m_pConfig->m_tree.InsertItem("Existing", m_pConfig->m_hPlugins);
    CreateConfig();
    // "Existing" is the first child, so the module's item must be the one after it; Page(0) would
    // give the wrong item here.
    HTREEITEM hItem = m_pConfig->m_tree.GetNextSiblingItem(m_pConfig->m_tree.GetChildItem(m_pConfig->m_hPlugins));
    ASSERT_NE(hItem, nullptr);
    EXPECT_EQ(m_pConfig->m_tree.GetItemText(hItem), "Sightlines");
    EXPECT_EQ(m_pConfig->m_tree.GetItemMask(hItem), static_cast<UINT>(TVIF_TEXT | TVIF_PARAM));
    // Neither starts at 0, so the zeros expected below must have come from the tree.
    int nImage = -1, nSelected = -1;
    m_pConfig->m_tree.GetItemImage(hItem, nImage, nSelected);
    EXPECT_EQ(nImage, 0);
    EXPECT_EQ(nSelected, 0);
    EXPECT_EQ(m_pConfig->m_tree.GetItemState(hItem, 0xFFFFFFFF), 0u);

    CWnd* pPage = reinterpret_cast<CWnd*>(m_pConfig->m_tree.GetItemData(hItem));
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->GetParent(), &m_pConfig->m_frame);
    EXPECT_FALSE(pPage->IsWindowVisible());
    EXPECT_EQ(TemplateStyle(pPage), static_cast<DWORD>(WS_CHILD | DS_SETFONT));
    EXPECT_EQ(Boxes(pPage), "0100");
    // Building the page leaves no call to the host on record; the flags are written only at the
    // close.
    EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(OptionsPageTest, PageCarriesTheTemplatesControls)
{
    Initialize();
    CreateConfig();
    CDialog* pPage = Page(0);
    ASSERT_NE(pPage, nullptr);
    std::vector<std::string> controls;
    for (CWnd* p = pPage->GetWindow(GW_CHILD); p; p = p->GetWindow(GW_HWNDNEXT)) {
        CString strText;
        p->GetWindowText(strText);
        controls.push_back(std::to_string(p->GetDlgCtrlID()) + " " + p->GetClassName().Str() + " " +
                           std::to_string(p->GetStyle()) + " " + strText.Str() + " " + InParent(p));
    }
    // The compiled resource's style for an AUTOCHECKBOX: 0x50010003.
    const std::string style = std::to_string(BS_AUTOCHECKBOX | WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    // The controls come in the order of their ids, not from top to bottom: by their y of 41, 7, 24
    // and 58, box 3000 stands third on the page.
    EXPECT_EQ(controls, (std::vector<std::string>{
                            "3000 Button " + style + " Show races when war " + Mapped(pPage, 7, 41, 86, 10),
                            "3001 Button " + style + " Add race when encounter a ship " + Mapped(pPage, 7, 7, 122, 10),
                            "3002 Button " + style + " Add race when found a planet " + Mapped(pPage, 7, 24, 111, 10),
                            "3003 Button " + style + " Scan only \"InMemory\" turns " + Mapped(pPage, 7, 58, 104, 10),
                        }));
    EXPECT_EQ(InParent(pPage), Mapped(pPage, 0, 0, 136, 75));
    EXPECT_EQ(TemplateStyle(pPage), static_cast<DWORD>(WS_CHILD | DS_SETFONT));
}

// On Windows the page is built from the DLL's compiled resource, elsewhere from the portable
// description: both give one window.
TEST_F(OptionsPageTest, PageMatchesThePortableDescriptionFieldForField)
{
    Initialize();
    CreateConfig();
    CDialog* pPage = Page(0);
    ASSERT_NE(pPage, nullptr);
    CDialogTemplateData portable;
    AfxTemplateFromDescription(g_optionsTemplate, portable);
    EXPECT_EQ(pPage->GetFontFaceName(), portable.strFaceName);
    EXPECT_EQ(pPage->GetFontPointSize(), portable.wPointSize);
    EXPECT_EQ(pPage->GetFontPointSize(), OPTIONS_DIALOG_FONT_SIZE);
    EXPECT_EQ(pPage->GetLanguage(), portable.wLanguage);
    EXPECT_EQ(pPage->GetLanguage(), MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT));
    EXPECT_EQ(TemplateStyle(pPage), portable.dwStyle);
    EXPECT_EQ(InParent(pPage), Mapped(pPage, 0, 0, portable.cx, portable.cy));
    size_t i = 0;
    for (CWnd* p = pPage->GetWindow(GW_CHILD); p; p = p->GetWindow(GW_HWNDNEXT), ++i) {
        // Stops before an extra window would index past the description; the count after the loop
        // catches a window too few.
        ASSERT_LT(i, portable.items.size());
        const CDialogTemplateData::CItem& item = portable.items[i];
        CString strText;
        p->GetWindowText(strText);
        EXPECT_EQ(static_cast<UINT>(p->GetDlgCtrlID()), item.nID);
        EXPECT_EQ(p->GetClassName(), item.strClass);
        EXPECT_EQ(strText, item.strText);
        EXPECT_EQ(p->GetStyle(), item.dwStyle);
        EXPECT_EQ(InParent(p), Mapped(pPage, item.x, item.y, item.cx, item.cy));
    }
    EXPECT_EQ(i, portable.items.size());
}

TEST_F(OptionsPageTest, BoxesHoldOnlyTheirTwoStates)
{
    struct Case
    {
        UINT nSet;
        const char* pszFlags;
    };
    // Any state but 0 ticks the box, even 2, which a three-state button would show as
    // indeterminate: set on all four, it reads back as "1111".
    const Case cases[] = {{0, "0000"}, {1, "1111"}, {2, "1111"}, {static_cast<UINT>(-1), "1111"}, {1000000, "1111"}};
    for (const Case& c : cases) {
        // The pages go before the module that made them.
        m_pConfig.reset();
        SetUp();
        // Starting from zeros, "1111" can only have come from the page.
        m_dm.SetSetting("Sightlines\\flags", "0000");
        Initialize();
        CreateConfig();
        CDialog* pPage = Page(0);
        ASSERT_NE(pPage, nullptr);
        for (int nId = 3000; nId <= 3003; ++nId)
            pPage->CheckDlgButton(nId, c.nSet);
        EXPECT_EQ(Boxes(pPage), c.pszFlags) << c.nSet;
        // IDOK alone carries the boxes into the module's flags, without OnOK; OnClose then writes
        // them to the host.
        pPage->SendMessage(WM_COMMAND, IDOK);
        m_module->OnClose();
        EXPECT_EQ(m_dm.Settings().at("Sightlines\\flags"), c.pszFlags) << c.nSet;
    }
}

TEST_F(OptionsPageTest, MissingOrZeroHandlesCreateNothing)
{
    Initialize();
    const std::string strTree = std::to_string(reinterpret_cast<uintptr_t>(&m_pConfig->m_tree));
    const std::string strItem = std::to_string(reinterpret_cast<uintptr_t>(m_pConfig->m_hPlugins));
    // Either handle absent, either one zero, and a tree handle that is no number. The handles
    // travel as decimal text.
    CMapStringToString maps[] = {
        MakeMap({{"TreeCtrl", strTree}}),
        MakeMap({{"Item", strItem}}),
        MakeMap({{"TreeCtrl", "0"}, {"Item", strItem}}),
        MakeMap({{"TreeCtrl", strTree}, {"Item", "0"}}),
        MakeMap({{"TreeCtrl", "none"}, {"Item", strItem}}),
    };
    for (CMapStringToString& map : maps)
        m_module->CreateConfig(map);
    EXPECT_EQ(m_pConfig->m_tree.GetChildItem(m_pConfig->m_hPlugins), nullptr);
    // The frame's first child has no sibling, so no page was left behind without an item either.
    EXPECT_EQ(m_pConfig->m_frame.GetWindow(GW_CHILD)->GetWindow(GW_HWNDNEXT), nullptr) << "no page window";
}

TEST_F(OptionsPageTest, TwiceGivesTwoPagesAndTwoItems)
{
    Initialize();
    CreateConfig();
    CreateConfig();
    ASSERT_NE(Page(0), nullptr);
    ASSERT_NE(Page(1), nullptr);
    EXPECT_NE(Page(0), Page(1));
    EXPECT_EQ(Page(2), nullptr);
    // The plug-ins item itself and the two added under it.
    EXPECT_EQ(m_pConfig->m_tree.GetCount(), 3u);
}

TEST_F(OptionsPageTest, ConfirmingThePageSetsTheFlagsAndRefreshesEveryGame)
{
    m_dm.SetSetting("Sightlines\\flags", "1111");
    Initialize();
    CreateConfig();
    CDialog* pPage = Page(0);
    pPage->CheckDlgButton(3000, 0);
    pPage->CheckDlgButton(3001, 0);
    // Answered out of order on purpose: the refreshes below must follow the numbers in the keys,
    // One, Two, Three.
    m_dm.Answer("List(Games)", {{"Count", "3"}, {"Game.1", "One"}, {"Game.3", "Three"}, {"Game.2", "Two"}});
    pPage->SendMessage(WM_COMMAND, IDOK);
    CMapStringToString map;
    m_module->OnOK(map);
    // The page's own IDOK called nothing: asking for the games and refreshing them is the work of
    // OnOK.
    EXPECT_EQ(TakeCalls(), (Calls{"List(Games) @4294967295", "Refresh(51467) One@4294967295",
                                  "Refresh(51467) Two@4294967295", "Refresh(51467) Three@4294967295"}));
    // Boxes 3000 and 3001 were unticked, so the first two digits of "1111" become 0.
    m_module->OnClose();
    EXPECT_EQ(TakeCalls(), Calls{"WriteRegistry(Sightlines\\flags=0011)"});
}

TEST_F(OptionsPageTest, OkWithoutCountOrWithAMissingGame)
{
    Initialize();
    CMapStringToString map;
    m_module->OnOK(map);
    // With no Count in the answer there is nothing to refresh, and the list request stands alone.
    EXPECT_EQ(TakeCalls(), Calls{"List(Games) @4294967295"});
    m_dm.Answer("List(Games)", {{"Count", "3"}, {"Game.1", "One"}, {"Game.3", "Three"}});
    m_module->OnOK(map);
    // Game.2 is missing but still counted: it is refreshed under an empty name, and the loop goes
    // on to Game.3.
    EXPECT_EQ(TakeCalls(), (Calls{"List(Games) @4294967295", "Refresh(51467) One@4294967295",
                                  "Refresh(51467) @4294967295", "Refresh(51467) Three@4294967295"}));
}

TEST_F(OptionsPageTest, UntickingWarRacesHidesRowsAtWarEndToEnd)
{
    Initialize();
    Command("G", "1", "Disable");
    m_dm.Answer("Selection(51467,Name)", {{"Count", "1"}, {"1", "Met"}});
    Command("G", "1", "Add race(s)");
    Command("G", "1", "Enable");
    // "Enemy" was never added to the game; it shows only because it is at war and box 3000 is
    // still ticked.
    EXPECT_EQ(Filter("G", "Enemy", "War"), 1);
    CreateConfig();
    Page(0)->CheckDlgButton(3000, 0);
    Page(0)->SendMessage(WM_COMMAND, IDOK);
    m_dm.Answer("List(Games)", {{"Count", "1"}, {"Game.1", "G"}});
    CMapStringToString map;
    m_module->OnOK(map);
    EXPECT_EQ(Filter("G", "Enemy", "War"), 0);
    // "Met" was added by hand, so it stays at war or not: the box takes away only the races that
    // war alone had let through.
    EXPECT_EQ(Filter("G", "Met", "War"), 1);
}
