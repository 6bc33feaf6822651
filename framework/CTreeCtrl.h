// Tree control: items with text, item data, images and state, each under a parent, in order. On
// Windows the system's tree view; elsewhere simulated.
#pragma once

#include "CWnd.h"

#include <memory>
#include <unordered_map>

class CTreeCtrl : public CWnd
{
public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Fields outside nMask are left at zero. NULL when hParent or hInsertAfter is no item of this tree.
    HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                         UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    UINT GetCount() const;

    CString GetItemText(HTREEITEM hItem) const;
    LPARAM GetItemData(HTREEITEM hItem) const;
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    // Which fields the item was given at insertion (TVIF_ flags).
    UINT GetItemMask(HTREEITEM hItem) const;

protected:
    // The items go with the window.
    void PostNcDestroy() override;

private:
#ifdef _WIN32
    // The items of the window, with the fields each was given: a handle the tree view does not
    // know would send it reading anywhere.
    bool Knows(HTREEITEM hItem) const { return m_masks.count(hItem) != 0; }
    BOOL GetItem(HTREEITEM hItem, TVITEMW& item) const;

    std::unordered_map<HTREEITEM, UINT> m_masks;
#else
    struct CItem;
    CItem* Find(HTREEITEM hItem) const;
    CItem* FindParent(HTREEITEM hItem) const;

    std::unique_ptr<CItem> m_pRoot;
    std::unordered_map<HTREEITEM, CItem*> m_items;
#endif
};
