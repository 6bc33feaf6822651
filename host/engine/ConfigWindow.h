// The host's configuration window: a frame with a tree of pages; plug-ins add theirs under one item.
#pragma once

#include "framework/CDialog.h"
#include "framework/CTreeCtrl.h"

#include <memory>
#include <string>
#include <vector>

class CConfigWindow
{
public:
    // A front end that shows the window gives its style and the window that owns it.
    explicit CConfigWindow(DWORD dwStyle = 0, CWnd* pOwner = nullptr);
    CConfigWindow(const CConfigWindow&) = delete;
    CConfigWindow& operator=(const CConfigWindow&) = delete;
    // Destroys the pages the plug-ins handed over.
    ~CConfigWindow();

    // The keys CreateConfig reads: the tree and the item to add under.
    std::string TreeAddress() const;
    std::string ItemHandle() const;

    // The window and its tree, for a front end that shows them.
    CWnd& Frame() const { return *m_pFrame; }
    CTreeCtrl& Tree() const { return *m_pTree; }
    HTREEITEM PluginsItem() const { return m_hPlugins; }
    // The pages under the plug-ins' item, with their item texts.
    std::vector<std::pair<std::string, CDialog*>> Pages() const;
    // The page shown, with its check boxes top to bottom, as text.
    static std::string Describe(CDialog& page);
    // The texts of its check boxes, in Windows-1251.
    static std::vector<std::string> CheckBoxTexts(CDialog& page);
    // The control whose id or text (UTF-8) is given, or NULL.
    static CWnd* FindControl(CDialog& page, const std::string& strWhich);

private:
    std::unique_ptr<CWnd> m_pFrame;
    std::unique_ptr<CTreeCtrl> m_pTree;
    HTREEITEM m_hPlugins;
};
