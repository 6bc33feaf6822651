/*
 * Puts the plug-in's options page into the host's configuration tree and, on OK, asks the host to
 * refresh its games. The tree and parent item arrive as addresses in text form; a missing or null
 * one ends the call before a page is made. OnOK fetches the list of games first, then sends one
 * request per game.
 */
#include "OptionsPage.h"
#include "plugin/HostConstants.h"
#include "plugin/ListReply.h"
#include "plugin/SightlinesApp.h"

#include <memory>
#include <new>

void CSightlinesApp::CreateConfig(CMapStringToString& map)
{
    CString strValue;
    if (!map.Lookup("TreeCtrl", strValue))
        return;
    CTreeCtrl* pTree = reinterpret_cast<CTreeCtrl*>(FxAtoAddress(strValue));
    if (!pTree || !map.Lookup("Item", strValue))
        return;
    HTREEITEM hItem = reinterpret_cast<HTREEITEM>(FxAtoAddress(strValue));
    if (!hItem)
        return;
    // A page that could not be made, or whose window could not be, still gets its item.
    std::unique_ptr<COptionsPage> pPage(new (std::nothrow) COptionsPage);
    if (pPage) {
        try {
            pPage->Create(COptionsPage::IDD, pTree->GetParent());
        } catch (...) {
        }
    }
    // Until the insertion succeeds pPage still owns the page and deletes it on return.
    if (pTree->InsertItem(TVIF_TEXT | TVIF_PARAM, "Sightlines", 0, 0, 0, 0, reinterpret_cast<LPARAM>(pPage.get()),
                          hItem, TVI_LAST))
        pPage.release(); // the host's from now on, reached through the item
}

void CSightlinesApp::OnOK(CMapStringToString&)
{
    CStringList parameters;
    parameters.AddTail("Games");
    CMapStringToString games;
    CallDataManager(m_strGameName, TURN_NONE, "List", parameters, games);
    parameters.RemoveAll();
    parameters.AddTail(SIGHTLINES_PLUGIN_NUMBER);
    // Kept apart from games, because CallDataManager empties the map it is given and the names are
    // still needed.
    CMapStringToString reply;
    CString strKey;
    long long nCount = ListCount(games);
    for (long long i = 1; i <= nCount; ++i) {
        strKey.Format("Game.%lld", i);
        CString strName;
        games.Lookup(strKey, strName);
        CallDataManager(strName, TURN_NONE, "Refresh", parameters, reply);
    }
}
