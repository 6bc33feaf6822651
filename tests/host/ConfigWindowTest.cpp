// The host's view of a plug-in's page: only auto check boxes are boxes to tick.
#include "ConfigWindow.h"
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
