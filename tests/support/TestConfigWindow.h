// The host's side of a configuration window, for tests: a frame, its page tree and the item that
// plug-ins add their pages under. The pages handed over go with it.
#pragma once

#include "framework/Framework.h"

#include <string>

class CTestConfigWindow
{
public:
    CTestConfigWindow()
    {
        m_frame.Create("ConfigFrame", "Configuration", WS_VISIBLE, {0, 0, 400, 300}, nullptr, 0);
        m_tree.Create(WS_CHILD | WS_VISIBLE, {0, 0, 100, 300}, &m_frame, 1);
        m_hPlugins = m_tree.InsertItem("Plug-ins");
    }
    CTestConfigWindow(const CTestConfigWindow&) = delete;
    CTestConfigWindow& operator=(const CTestConfigWindow&) = delete;
    ~CTestConfigWindow()
    {
        for (HTREEITEM h = m_tree.GetChildItem(m_hPlugins); h; h = m_tree.GetNextSiblingItem(h))
            delete reinterpret_cast<CWnd*>(m_tree.GetItemData(h));
    }

    // The map CreateConfig takes: the tree and the item, as a host writes them.
    CMapStringToString CreateConfigMap() const
    {
        CMapStringToString map;
        map.SetAt("TreeCtrl", std::to_string(reinterpret_cast<uintptr_t>(&m_tree)).c_str());
        map.SetAt("Item", std::to_string(reinterpret_cast<uintptr_t>(m_hPlugins)).c_str());
        return map;
    }

    CWnd m_frame;
    CTreeCtrl m_tree;
    HTREEITEM m_hPlugins;
};
