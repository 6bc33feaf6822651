#include "options/OptionFlags.h"
#include "plugin/ListReply.h"
#include "plugin/SightlinesApp.h"

namespace {

// Asks the host for a list and keeps the items that keep() accepts; the set drops repeats before
// any item is asked about. Sorted once at the end: a host may list its items in any order.
template <typename Keep>
void ListInto(CPlugInApp& app, const CString& strGame, DWORD nTurn, const char* pszList, CMapStringToString& reply,
              CSortedStringArray& items, Keep keep)
{
    CStringList parameters;
    parameters.AddTail(pszList);
    app.CallDataManager(strGame, nTurn, "List", parameters, reply);
    CStringArray kept;
    ForEachListItem(reply, ListCount(reply), [&](const CString& strItem) {
        if (keep(strItem))
            kept.Add(strItem);
    });
    items.InsertMany(kept);
}

// One request per item, in the set's order, with the item as the last parameter; answer() reads
// each reply.
template <typename Answer>
void AskEach(CPlugInApp& app, const CString& strGame, DWORD nTurn, const char* pszFunction, const char* pszWhat,
             CSortedStringArray& items, CMapStringToString& reply, Answer answer)
{
    CStringList parameters;
    parameters.AddTail(pszWhat);
    for (CString strItem = items.First(); !strItem.IsEmpty(); strItem = items.Next()) {
        parameters.AddTail(strItem);
        app.CallDataManager(strGame, nTurn, pszFunction, parameters, reply);
        answer(strItem);
        parameters.RemoveTail();
    }
}

} // namespace

void CSightlinesApp::ScanTurn()
{
    DWORD nTurn = FxAtoul(m_strTurn);
    if (g_bAddOnPlanet)
        RecordPlanetOwners(nTurn);
    if (g_bAddOnShip)
        RecordShipSightings(nTurn);
}

// The owners of the planets the turn lists; identifiers beginning with "#" are passed over.
void CSightlinesApp::RecordPlanetOwners(DWORD nTurn)
{
    CString strGame = m_strGameName;
    CMapStringToString reply;
    CSortedStringArray planets;
    ListInto(*this, strGame, nTurn, "Planets", reply, planets,
             [](const CString& strPlanet) { return strPlanet.IsEmpty() || strPlanet.GetAt(0) != '#'; });
    AskEach(*this, strGame, nTurn, "Get", "Planet", planets, reply, [&](const CString&) {
        const CString* pOwner = reply.PLookup("Owner");
        if (pOwner && !pOwner->IsEmpty())
            m_games.AddRace(strGame, *pOwner);
    });
}

// The races not met yet whose ship types are known in the turn.
void CSightlinesApp::RecordShipSightings(DWORD nTurn)
{
    CString strGame = m_strGameName;
    CMapStringToString reply;
    CSortedStringArray races;
    ListInto(*this, strGame, nTurn, "Races", reply, races,
             [&](const CString& strRace) { return !m_games.HasRace(strGame, strRace); });
    AskEach(*this, strGame, nTurn, "List", "ShipTypes", races, reply, [&](const CString& strRace) {
        // Only the exact text "0" says none is known; an unanswered request records the race.
        const CString* pCount = reply.PLookup("Count");
        if (!pCount || *pCount != "0")
            m_games.AddRace(strGame, strRace);
    });
}
