// The host's view of a plug-in's page: only auto check boxes are boxes to tick; an item without a
// page is passed over.
#include "ConfigWindow.h"
#include "Engine.h"
#include "SampleGame.h"
#include "TempFolder.h"
#include "framework/DialogTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

#ifndef _WIN32
// The ids run out of order on purpose of the check below: the listing expected there follows the
// order of these entries, 4103 first and 4104 last, not the numbers.
const DLGITEMDESC g_mixedItems[] = {
    {4103, "Button", "Group", BS_GROUPBOX | WS_CHILD | WS_VISIBLE, 1, 1, 110, 70},
    {4101, "Button", "Ticked box", BS_AUTOCHECKBOX | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 12, 100, 10},
    {4102, "Button", "Radio", BS_AUTORADIOBUTTON | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 24, 100, 10},
    {4105, "Button", "Box", BS_AUTOCHECKBOX | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 36, 100, 10},
    {4104, "Button", "Apply", BS_DEFPUSHBUTTON | WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 50, 50, 14},
};
// The closing 5 is the count of entries in g_mixedItems and has to change with them.
const DLGTEMPLATEDESC g_mixedPage = {4100, 0, WS_CHILD, 120, 80, "Tahoma", 9, g_mixedItems, 5};
const CDialogTemplateRegistrar g_mixedPageRegistrar(g_mixedPage);
#endif

class CMixedPage : public CDialog
{
public:
    CMixedPage() : CDialog(4100) {}
};

SGameData SampleGame()
{
    SGameData data;
    ParseGameFile("sample game", g_pszSampleGame, data);
    return data;
}

// A session's engine on the sample game, its plug-in loaded, in a fresh home.
struct SSampleSession
{
    CTempFolder home;
    CQuietEvents events;
    CEngine engine{SampleGame(), {}, SIGHTLINES_MODULE_PATH, false, events};
};

} // namespace

TEST(ConfigWindowTest, OnlyCheckBoxesAreShownAsBoxes)
{
    CConfigWindow config;
    CMixedPage page;
    // The page becomes a child of the configuration's frame, so config is declared before it and
    // outlives it.
    ASSERT_TRUE(page.Create(4100, &config.Frame()));
    // Of the two check boxes just 4101 is ticked, so the listing has to show both marks, [x] for
    // it and [ ] for 4105.
    page.CheckDlgButton(4101, BST_CHECKED);
    EXPECT_EQ(CConfigWindow::Describe(page), "  Group  (4103)\n"
                                             "  [x] Ticked box  (4101)\n"
                                             "  Radio  (4102)\n"
                                             "  [ ] Box  (4105)\n"
                                             "  Apply  (4104)\n");
    EXPECT_EQ(CConfigWindow::CheckBoxTexts(page), (std::vector<std::string>{"Ticked box", "Box"}));
    ASSERT_NE(CConfigWindow::FindControl(page, "Radio"), nullptr);
    // A control is found by its caption or by its id written as text; both must lead to the same
    // button.
    EXPECT_EQ(CConfigWindow::FindControl(page, "4104"), CConfigWindow::FindControl(page, "Apply"));
}

// An item a plug-in put under Plug-ins without a page (one it could not make) is passed over at OK;
// the page beside it is applied.
TEST(ConfigWindowTest, AnItemWithoutAPageIsPassedOverAtOk)
{
    SSampleSession session;
    CEngine& engine = session.engine;
    CConfigWindow& config = engine.OpenConfig();
    CTreeCtrl* pTree = reinterpret_cast<CTreeCtrl*>(static_cast<uintptr_t>(std::stoull(config.TreeAddress())));
    HTREEITEM hPlugins = reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(std::stoull(config.ItemHandle())));
    ASSERT_NE(pTree->InsertItem(TVIF_TEXT | TVIF_PARAM, "Pageless", 0, 0, 0, 0, 0, hPlugins, TVI_LAST), nullptr);
    CDialog* pPage = engine.OptionsPage();
    ASSERT_NE(pPage, nullptr);
    pPage->CheckDlgButton(3000, BST_UNCHECKED); // "Show races when war"
    engine.ApplyConfigPages();
    engine.ConfirmConfig();
    std::string strNotWritten;
    ASSERT_TRUE(engine.Close(strNotWritten));
    EXPECT_NE(ReadFile("settings.json").find("\"0111\""), std::string::npos) << ReadFile("settings.json");
}

// The window's tree: the host's own item first, then the plug-ins' with each page under it.
TEST(ConfigWindowTest, TheTreeHoldsTheHostsItemThenThePlugIns)
{
    SSampleSession session;
    CTreeCtrl& tree = session.engine.OpenConfig().Tree();
    HTREEITEM hGeneral = tree.GetRootItem();
    ASSERT_NE(hGeneral, nullptr);
    EXPECT_EQ(tree.GetItemText(hGeneral).Str(), "General");
    HTREEITEM hPlugins = tree.GetNextSiblingItem(hGeneral);
    ASSERT_NE(hPlugins, nullptr);
    EXPECT_EQ(tree.GetItemText(hPlugins).Str(), "Plug-ins");
    EXPECT_EQ(tree.GetNextSiblingItem(hPlugins), nullptr);
    ASSERT_NE(tree.GetChildItem(hPlugins), nullptr);
    EXPECT_EQ(tree.GetItemText(tree.GetChildItem(hPlugins)).Str(), "Sightlines");
}
