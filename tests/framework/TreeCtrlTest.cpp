// The tree control: the system's tree view on Windows, simulated elsewhere, answering alike.
#include "framework/Framework.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TreeCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.Create("SightlinesTestWindow", "Frame", 0, {0, 0, 300, 200}, nullptr, 0));
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE, {0, 0, 150, 200}, &m_frame, 1));
    }

    CWnd m_frame;
    CTreeCtrl m_tree;
};

} // namespace

TEST_F(TreeCtrlTest, AnItemHoldsWhatItsMaskNamesAndNothingElse)
{
    HTREEITEM hNamed = m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_STATE, "named", 0, 0, TVIS_BOLD | TVIS_EXPANDED,
                                         TVIS_BOLD | TVIS_EXPANDED, 1234, TVI_ROOT, TVI_LAST);
    HTREEITEM hTextOnly = m_tree.InsertItem(TVIF_TEXT, "text only", 0, 0, TVIS_BOLD, TVIS_BOLD, 5678, TVI_ROOT, TVI_LAST);
    ASSERT_NE(hNamed, nullptr);
    ASSERT_NE(hTextOnly, nullptr);
    EXPECT_EQ(m_tree.GetItemData(hNamed), 1234);
    EXPECT_EQ(m_tree.GetItemData(hTextOnly), 0);
    EXPECT_EQ(m_tree.GetItemMask(hTextOnly), static_cast<UINT>(TVIF_TEXT));
    // A state asked for alone comes alone.
    EXPECT_EQ(m_tree.GetItemState(hNamed, TVIS_BOLD), static_cast<UINT>(TVIS_BOLD));
    EXPECT_EQ(m_tree.GetItemState(hNamed, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
    EXPECT_EQ(m_tree.GetItemState(hTextOnly, TVIS_BOLD), 0u);
}

TEST_F(TreeCtrlTest, LongTextsComeBackWhole)
{
    for (size_t nLength : {259u, 260u, 261u, 1000u}) {
        std::string strText(nLength, 'x');
        strText.back() = 'y';
        HTREEITEM hItem = m_tree.InsertItem(strText.c_str());
        EXPECT_EQ(std::string(m_tree.GetItemText(hItem)), strText) << nLength;
    }
}

TEST_F(TreeCtrlTest, AnItemDeletedTakesItsChildrenWithIt)
{
    HTREEITEM hParent = m_tree.InsertItem("parent");
    HTREEITEM hChild = m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "child", 0, 0, 0, 0, 42, hParent, TVI_LAST);
    HTREEITEM hGrandchild = m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "grandchild", 0, 0, 0, 0, 43, hChild, TVI_LAST);
    HTREEITEM hKept = m_tree.InsertItem("kept");
    ASSERT_TRUE(m_tree.DeleteItem(hParent));
    EXPECT_EQ(m_tree.GetCount(), 1u);
    EXPECT_EQ(m_tree.GetRootItem(), hKept);
    // The handles below it, however deep, are no items any more.
    for (HTREEITEM hGone : {hChild, hGrandchild}) {
        EXPECT_EQ(m_tree.GetItemMask(hGone), 0u);
        EXPECT_EQ(m_tree.GetItemData(hGone), 0);
        EXPECT_EQ(m_tree.GetParentItem(hGone), nullptr);
    }
}

TEST_F(TreeCtrlTest, ItemsStandWhereTheyArePutUnderTheirParents)
{
    HTREEITEM hLast = m_tree.InsertItem("last");
    HTREEITEM hFirst = m_tree.InsertItem(TVIF_TEXT, "first", 0, 0, 0, 0, 0, TVI_ROOT, TVI_FIRST);
    HTREEITEM hMiddle = m_tree.InsertItem(TVIF_TEXT, "middle", 0, 0, 0, 0, 0, TVI_ROOT, hFirst);
    HTREEITEM hChild = m_tree.InsertItem("child", hMiddle);
    EXPECT_EQ(m_tree.GetRootItem(), hFirst);
    EXPECT_EQ(m_tree.GetNextSiblingItem(hFirst), hMiddle);
    EXPECT_EQ(m_tree.GetNextSiblingItem(hMiddle), hLast);
    EXPECT_EQ(m_tree.GetNextSiblingItem(hLast), nullptr);
    EXPECT_EQ(m_tree.GetChildItem(hMiddle), hChild);
    EXPECT_EQ(m_tree.GetParentItem(hChild), hMiddle);
    // An item at the top has no parent item: the root is none.
    EXPECT_EQ(m_tree.GetParentItem(hMiddle), nullptr);
    // No parent given is the root, as the system takes it.
    HTREEITEM hTop = m_tree.InsertItem("top", nullptr);
    ASSERT_NE(hTop, nullptr);
    EXPECT_EQ(m_tree.GetNextSiblingItem(hLast), hTop);
    EXPECT_EQ(m_tree.GetParentItem(hTop), nullptr);
}

// Images as the mask names them; an item that is gone, or a place that is no sibling, answers no.
TEST_F(TreeCtrlTest, ImagesAndItemsThatAreGone)
{
    HTREEITEM hImaged = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, "imaged", 3, 4, 0, 0, 0, TVI_ROOT,
                                          TVI_LAST);
    HTREEITEM hPlain = m_tree.InsertItem(TVIF_TEXT, "plain", 5, 6, 0, 0, 0, TVI_ROOT, TVI_LAST);
    int nImage = -1, nSelected = -1;
    ASSERT_TRUE(m_tree.GetItemImage(hImaged, nImage, nSelected));
    EXPECT_EQ(nImage, 3);
    EXPECT_EQ(nSelected, 4);
    ASSERT_TRUE(m_tree.GetItemImage(hPlain, nImage, nSelected));
    EXPECT_EQ(nImage, 0);
    EXPECT_EQ(nSelected, 0);
    HTREEITEM hChild = m_tree.InsertItem("child", hImaged);
    ASSERT_TRUE(m_tree.DeleteItem(TVI_ROOT));
    EXPECT_EQ(m_tree.GetCount(), 0u);
    EXPECT_EQ(m_tree.GetRootItem(), nullptr);
    EXPECT_FALSE(m_tree.DeleteItem(hPlain));
    EXPECT_FALSE(m_tree.GetItemImage(hImaged, nImage, nSelected));
    EXPECT_EQ(m_tree.GetNextSiblingItem(hImaged), nullptr);
    EXPECT_EQ(m_tree.GetParentItem(hChild), nullptr);
    // Nothing of them is kept: a handle of an item gone is one the tree does not know.
    for (HTREEITEM hGone : {hImaged, hPlain, hChild})
        EXPECT_EQ(m_tree.GetItemMask(hGone), 0u);
    // Nor is one put under an item gone, or after one.
    EXPECT_EQ(m_tree.InsertItem("orphan", hImaged), nullptr);
    EXPECT_EQ(m_tree.InsertItem("orphan", TVI_ROOT, hPlain), nullptr);
    EXPECT_EQ(m_tree.GetCount(), 0u);
    // Nor after an item of another parent's.
    HTREEITEM hParent = m_tree.InsertItem("parent");
    HTREEITEM hKid = m_tree.InsertItem("kid", hParent);
    EXPECT_EQ(m_tree.InsertItem(TVIF_TEXT, "stray", 0, 0, 0, 0, 0, TVI_ROOT, hKid), nullptr);
    EXPECT_EQ(m_tree.GetCount(), 2u);
}

// A tree that goes takes its window with it, before its parent does: nothing is left to send a
// message to an object that is no more.
TEST_F(TreeCtrlTest, ATreeGoneTakesItsWindowWithIt)
{
    HWND hTree = nullptr;
    {
        CTreeCtrl tree;
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, {0, 0, 150, 200}, &m_frame, 2));
        tree.InsertItem("item");
        hTree = tree.GetSafeHwnd();
        ASSERT_NE(hTree, nullptr);
    }
#ifdef _WIN32
    EXPECT_FALSE(::IsWindow(hTree));
#else
    EXPECT_EQ(CWnd::FromHandle(hTree), nullptr);
#endif
    EXPECT_EQ(m_frame.GetDlgItem(2), nullptr);
}
