/*
 * Builds a hidden frame with a tree, and finds, describes and finally deletes the dialog pages
 * hung under its plug-ins item. A page is reached through its tree item: the text is its name in
 * Windows-1251, the item data its CDialog pointer. The static methods keep no state and walk a
 * given page's child windows afresh on each call.
 */
#include "ConfigWindow.h"

#include "CodePage.h"

#include <algorithm>
#include <stdexcept>

CConfigWindow::CConfigWindow(DWORD dwStyle, CWnd* pOwner)
    : m_pFrame(std::make_unique<CWnd>()), m_pTree(std::make_unique<CTreeCtrl>())
{
    // Hidden until a front end shows it; the terminal only tells of it.
    m_pFrame->Create("SightlinesHostConfig", "Configuration", dwStyle & ~WS_VISIBLE, {0, 0, 480, 320}, pOwner, 0);
    m_pTree->Create(WS_CHILD | WS_VISIBLE, {0, 0, 140, 320}, m_pFrame.get(), 100);
    // Windows where there is no display (Wine without one) are not made: said, not shown as no page.
    if (!m_pTree->GetSafeHwnd())
        throw std::runtime_error("the configuration window cannot be made: the system made no window for it (Wine "
                                 "makes none without a display or its null graphics driver)");
    m_pTree->InsertItem("General");
    // If the constructor throws above, the destructor does not run, so Pages never sees this
    // handle unset.
    m_hPlugins = m_pTree->InsertItem("Plug-ins");
}

CConfigWindow::~CConfigWindow()
{
    // Pages returns a finished list, so the tree is not being walked while pages are deleted. The
    // tree itself still exists here, as members go after this body.
    for (const auto& page : Pages())
        delete page.second;
}

// The pointer as a decimal number, good only inside this process and while this object lives.
std::string CConfigWindow::TreeAddress() const
{
    return std::to_string(reinterpret_cast<uintptr_t>(m_pTree.get()));
}

std::string CConfigWindow::ItemHandle() const
{
    return std::to_string(reinterpret_cast<uintptr_t>(m_hPlugins));
}

// Only direct children of the item count. The item data is cast unchecked, so each must hold a
// CDialog pointer; the window still owns the pages returned.
std::vector<std::pair<std::string, CDialog*>> CConfigWindow::Pages() const
{
    std::vector<std::pair<std::string, CDialog*>> pages;
    for (HTREEITEM h = m_pTree->GetChildItem(m_hPlugins); h; h = m_pTree->GetNextSiblingItem(h))
        pages.emplace_back(ToUtf8(m_pTree->GetItemText(h).Str()), reinterpret_cast<CDialog*>(m_pTree->GetItemData(h)));
    return pages;
}

std::string CConfigWindow::Describe(CDialog& page)
{
    std::vector<CWnd*> controls;
    for (CWnd* p = page.GetWindow(GW_CHILD); p; p = p->GetWindow(GW_HWNDNEXT))
        controls.push_back(p);
    auto top = [](CWnd* p) {
        RECT rc;
        p->GetWindowRect(&rc);
        return rc.top;
    };
    // Child windows come in Z order, not by position. The stable sort keeps that order for
    // controls with the same top edge.
    std::stable_sort(controls.begin(), controls.end(), [&](CWnd* a, CWnd* b) { return top(a) < top(b); });
    std::string strOut;
    for (CWnd* p : controls) {
        CString strText;
        p->GetWindowText(strText);
        // The low four bits of a button's style are its type, and BS_AUTOCHECKBOX is one value of
        // it, so they are compared whole.
        bool bCheckBox = (p->GetStyle() & 0xF) == BS_AUTOCHECKBOX;
        std::string strBox = bCheckBox ? (page.IsDlgButtonChecked(p->GetDlgCtrlID()) ? "[x] " : "[ ] ") : "";
        strOut += "  " + strBox + ToUtf8(strText.Str()) + "  (" + std::to_string(p->GetDlgCtrlID()) + ")\n";
    }
    return strOut;
}

// Texts come in Z order, unlike the sorted lines of Describe.
std::vector<std::string> CConfigWindow::CheckBoxTexts(CDialog& page)
{
    std::vector<std::string> texts;
    for (CWnd* p = page.GetWindow(GW_CHILD); p; p = p->GetWindow(GW_HWNDNEXT)) {
        CString strText;
        p->GetWindowText(strText);
        if ((p->GetStyle() & 0xF) == BS_AUTOCHECKBOX)
            texts.push_back(strText.Str());
    }
    return texts;
}

// The first child matching either way wins: "101" finds id 101 or a control whose text is "101".
CWnd* CConfigWindow::FindControl(CDialog& page, const std::string& strWhich)
{
    for (CWnd* p = page.GetWindow(GW_CHILD); p; p = p->GetWindow(GW_HWNDNEXT)) {
        CString strText;
        p->GetWindowText(strText);
        if (std::to_string(p->GetDlgCtrlID()) == strWhich || ToUtf8(strText.Str()) == strWhich)
            return p;
    }
    return nullptr;
}
