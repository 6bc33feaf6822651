// The simulated tree: items kept in order under their parents.
#include "CTreeCtrl.h"

#include <algorithm>
#include <vector>

// Each item is owned by its parent's children, and pParent only points back. The handle is the
// item's own address, so an item must stay where it was allocated for as long as it lives.
struct CTreeCtrl::CItem
{
    CString strText;
    LPARAM lParam = 0;
    int nImage = 0;
    int nSelectedImage = 0;
    UINT nState = 0;
    UINT nMask = 0;
    CItem* pParent = nullptr;
    // Pointers rather than items: growing or shifting the vector then moves no item, and handles
    // and pParent stay valid.
    std::vector<std::unique_ptr<CItem>> children;

    HTREEITEM Handle() { return reinterpret_cast<HTREEITEM>(this); }
};

// The root is a hidden item that holds the top-level ones. It is not in m_items, so it is neither
// counted nor found by handle.
CTreeCtrl::CTreeCtrl() : m_pRoot(std::make_unique<CItem>())
{
}

CTreeCtrl::~CTreeCtrl()
{
    // Done here, while this class is still whole: from the base destructor, virtual calls would no
    // longer reach PostNcDestroy below.
    if (m_hWnd)
        DestroyWindow();
}

void CTreeCtrl::PostNcDestroy()
{
    DeleteAllItems();
    CWnd::PostNcDestroy();
}

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SysTreeView32", "", dwStyle, rect, pParentWnd, nID);
}

// Looks the handle up without following it, so a stale or foreign one gives null instead of a read
// through a bad pointer.
CTreeCtrl::CItem* CTreeCtrl::Find(HTREEITEM hItem) const
{
    auto it = m_items.find(hItem);
    return it == m_items.end() ? nullptr : it->second;
}

CTreeCtrl::CItem* CTreeCtrl::FindParent(HTREEITEM hItem) const
{
    // NULL and TVI_ROOT both stand for the hidden root; this is for calls that take a parent, the
    // others use Find and do not know these two.
    return hItem == TVI_ROOT || hItem == nullptr ? m_pRoot.get() : Find(hItem);
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    CItem* pParent = FindParent(hParent);
    if (!pParent)
        return nullptr;
    auto& siblings = pParent->children;
    auto where = siblings.end();
    if (hInsertAfter == TVI_FIRST) {
        where = siblings.begin();
    } else if (hInsertAfter != TVI_LAST) {
        where = std::find_if(siblings.begin(), siblings.end(),
                             [&](const std::unique_ptr<CItem>& p) { return p->Handle() == hInsertAfter; });
        if (where == siblings.end())
            return nullptr;
        // insert places before its iterator, so step past the named item: X after A in A, B gives
        // A, X, B.
        ++where;
    }
    auto pItem = std::make_unique<CItem>();
    pItem->nMask = nMask;
    // The text pointer is read only under its flag, so it may be anything when TVIF_TEXT is not
    // set.
    if (nMask & TVIF_TEXT)
        pItem->strText = lpszItem;
    if (nMask & TVIF_PARAM)
        pItem->lParam = lParam;
    if (nMask & TVIF_IMAGE)
        pItem->nImage = nImage;
    if (nMask & TVIF_SELECTEDIMAGE)
        pItem->nSelectedImage = nSelectedImage;
    if (nMask & TVIF_STATE)
        pItem->nState = nState & nStateMask;
    pItem->pParent = pParent;
    HTREEITEM hItem = pItem->Handle();
    // Entered in the map before the tree, and taken out again if the tree cannot take it, so both
    // hold the same items even when memory runs out.
    m_items.emplace(hItem, pItem.get());
    try {
        siblings.insert(where, std::move(pItem));
    } catch (...) {
        m_items.erase(hItem);
        throw;
    }
    return hItem;
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    if (hItem == TVI_ROOT)
        return DeleteAllItems();
    CItem* pItem = Find(hItem);
    if (!pItem)
        return FALSE;
    // The list grows while it is walked: each item adds its children behind it, until the whole
    // subtree is in it, without recursion.
    std::vector<CItem*> doomed{pItem};
    for (size_t i = 0; i < doomed.size(); ++i)
        for (auto& pChild : doomed[i]->children)
            doomed.push_back(pChild.get());
    // The map entries go first, while the items still exist; the erase below frees the item and
    // everything under it.
    for (CItem* p : doomed)
        m_items.erase(p->Handle());
    auto& siblings = pItem->pParent->children;
    siblings.erase(std::find_if(siblings.begin(), siblings.end(),
                                [&](const std::unique_ptr<CItem>& p) { return p.get() == pItem; }));
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    m_pRoot->children.clear();
    m_items.clear();
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    return m_pRoot->children.empty() ? nullptr : m_pRoot->children.front()->Handle();
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    // With NULL or TVI_ROOT this gives the first top-level item, the same as GetRootItem.
    CItem* pItem = FindParent(hItem);
    return pItem && !pItem->children.empty() ? pItem->children.front()->Handle() : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    CItem* pItem = Find(hItem);
    if (!pItem)
        return nullptr;
    const auto& siblings = pItem->pParent->children;
    // Searches the siblings in order, so the cost grows with their number; the last one is never
    // matched and falls through to NULL.
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == pItem)
            return siblings[i + 1]->Handle();
    return nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    CItem* pItem = Find(hItem);
    // A top-level item reports NULL, which keeps the hidden root's handle from reaching callers.
    return pItem && pItem->pParent != m_pRoot.get() ? pItem->pParent->Handle() : nullptr;
}

UINT CTreeCtrl::GetCount() const
{
    return static_cast<UINT>(m_items.size());
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    CItem* pItem = Find(hItem);
    return pItem ? pItem->strText : CString();
}

LPARAM CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    CItem* pItem = Find(hItem);
    return pItem ? pItem->lParam : 0;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    // For an unknown item both outputs keep the values they had.
    CItem* pItem = Find(hItem);
    if (!pItem)
        return FALSE;
    nImage = pItem->nImage;
    nSelectedImage = pItem->nSelectedImage;
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    CItem* pItem = Find(hItem);
    return pItem ? pItem->nState & nStateMask : 0;
}

UINT CTreeCtrl::GetItemMask(HTREEITEM hItem) const
{
    CItem* pItem = Find(hItem);
    return pItem ? pItem->nMask : 0;
}
