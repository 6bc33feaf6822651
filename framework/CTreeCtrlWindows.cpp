// The system's tree view, its texts in the framework's code page.
#include "CTreeCtrl.h"

#include "WindowText.h"

#include <vector>

namespace {

// Goes straight through the system's SendMessageW, so the const methods can use it:
// CWnd::SendMessage isn't const. A relation the item doesn't have comes back as null.
HTREEITEM NextItem(HWND hWnd, HTREEITEM hItem, UINT nCode)
{
    return reinterpret_cast<HTREEITEM>(::SendMessageW(hWnd, TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
}

} // namespace

CTreeCtrl::CTreeCtrl() = default;

CTreeCtrl::~CTreeCtrl()
{
    // Done here while the object is still a CTreeCtrl, so the window's last message reaches this
    // class's PostNcDestroy. In ~CWnd the virtual call would stop at CWnd's own version.
    if (m_hWnd)
        DestroyWindow();
}

void CTreeCtrl::PostNcDestroy()
{
    // Cleared before the base call, which may delete this object.
    m_masks.clear();
    CWnd::PostNcDestroy();
}

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_TREEVIEWA, "", dwStyle, rect, pParentWnd, nID);
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    if (!m_hWnd)
        return nullptr;
    if (hParent == nullptr)
        hParent = TVI_ROOT;
    // TVI_FIRST and TVI_LAST pass as positions; any other hInsertAfter must be known and a child
    // of hParent. GetParentItem gives null for a top-level item, so TVI_ROOT is compared as null.
    if ((hParent != TVI_ROOT && !Knows(hParent)) ||
        (hInsertAfter != TVI_FIRST && hInsertAfter != TVI_LAST && !Knows(hInsertAfter)) ||
        (Knows(hInsertAfter) && GetParentItem(hInsertAfter) != (hParent == TVI_ROOT ? nullptr : hParent)))
        return nullptr;
    // Held in a local because the insert structure points into it until the message returns.
    std::wstring strText = WideFromWindowText(lpszItem);
    TVINSERTSTRUCTW insert = {};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    // Fields outside the mask are zero, as the caller would find them.
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
    insert.item.pszText = const_cast<wchar_t*>((nMask & TVIF_TEXT) ? strText.c_str() : L"");
    insert.item.lParam = (nMask & TVIF_PARAM) ? lParam : 0;
    insert.item.iImage = (nMask & TVIF_IMAGE) ? nImage : 0;
    insert.item.iSelectedImage = (nMask & TVIF_SELECTEDIMAGE) ? nSelectedImage : 0;
    // State bits outside nStateMask are dropped: nState 0x30 with mask 0x10 sends 0x10.
    insert.item.state = (nMask & TVIF_STATE) ? (nState & nStateMask) : 0;
    insert.item.stateMask = (nMask & TVIF_STATE) ? nStateMask : 0;
    auto hItem = reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    // Keeps the caller's own mask, not the full one sent above, for GetItemMask to report.
    if (hItem)
        m_masks[hItem] = nMask;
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
    if (!m_hWnd || !Knows(hItem))
        return FALSE;
    // The whole subtree is listed before the delete, since its handles can't be walked afterwards.
    // The list grows while it is read, so it goes by index: an item with children A and B, and C
    // under A, gives item, A, B, C.
    std::vector<HTREEITEM> doomed{hItem};
    for (size_t i = 0; i < doomed.size(); ++i)
        for (HTREEITEM h = GetChildItem(doomed[i]); h; h = GetNextSiblingItem(h))
            doomed.push_back(h);
    // On failure the items still exist, so their masks stay.
    if (!SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem)))
        return FALSE;
    for (HTREEITEM h : doomed)
        m_masks.erase(h);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    if (m_hWnd)
        SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    // Runs without a window too, so the masks never outlast the items.
    m_masks.clear();
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    return m_hWnd ? NextItem(m_hWnd, nullptr, TVGN_ROOT) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    if (!m_hWnd || (hItem != TVI_ROOT && hItem != nullptr && !Knows(hItem)))
        return nullptr;
    // Null and TVI_ROOT both mean the top level, which is asked for with TVGN_ROOT because
    // TVI_ROOT is no real item.
    return hItem == TVI_ROOT || hItem == nullptr ? NextItem(m_hWnd, nullptr, TVGN_ROOT) : NextItem(m_hWnd, hItem, TVGN_CHILD);
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    return m_hWnd && Knows(hItem) ? NextItem(m_hWnd, hItem, TVGN_NEXT) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    // Null stands for a top-level item as well as for an unknown one.
    return m_hWnd && Knows(hItem) ? NextItem(m_hWnd, hItem, TVGN_PARENT) : nullptr;
}

UINT CTreeCtrl::GetCount() const
{
    return m_hWnd ? static_cast<UINT>(::SendMessageW(m_hWnd, TVM_GETCOUNT, 0, 0)) : 0;
}

// The caller sets the mask and any text buffer first; only hItem is filled in here.
BOOL CTreeCtrl::GetItem(HTREEITEM hItem, TVITEMW& item) const
{
    item.hItem = hItem;
    return m_hWnd && Knows(hItem) &&
           ::SendMessageW(m_hWnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != FALSE;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    // As long as the tree view gives: it says no more of an item's length.
    std::wstring strText(260, L'\0');
    for (;;) {
        TVITEMW item = {};
        item.mask = TVIF_TEXT;
        // Taken anew each round, as growing the string may move its storage.
        item.pszText = &strText[0];
        item.cchTextMax = static_cast<int>(strText.size());
        if (!GetItem(hItem, item))
            return CString();
        size_t nLength = std::char_traits<wchar_t>::length(strText.c_str());
        // A text that fills the buffer can't be told from one cut short, so one spare place is
        // required. With 259 characters in 260 places, 260 < 260 fails and the read is repeated
        // with 1040. Sizes go 260, 1040, 4160, 16640, 66560, and the last is accepted as it is.
        if (nLength + 1 < strText.size() || strText.size() >= 65536) {
            strText.resize(nLength);
            return WindowTextFromWide(strText);
        }
        strText.assign(strText.size() * 4, L'\0');
    }
}

LPARAM CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TVITEMW item = {};
    item.mask = TVIF_PARAM;
    // A result of 0 may be the stored value or a failed read.
    return GetItem(hItem, item) ? item.lParam : 0;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    TVITEMW item = {};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    if (!GetItem(hItem, item))
        return FALSE;
    // The outputs are written only on success.
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    TVITEMW item = {};
    item.mask = TVIF_STATE;
    item.stateMask = nStateMask;
    return GetItem(hItem, item) ? item.state & nStateMask : 0;
}

UINT CTreeCtrl::GetItemMask(HTREEITEM hItem) const
{
    auto it = m_masks.find(hItem);
    return it == m_masks.end() ? 0 : it->second;
}
