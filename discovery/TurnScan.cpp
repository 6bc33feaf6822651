#include "options/OptionFlags.h"
#include "plugin/ListReply.h"
#include "plugin/SightlinesApp.h"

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
    CStringList parameters;
    CMapStringToString reply;
    CSortedStringArray planets;
    parameters.AddTail("Planets");
    CallDataManager(strGame, nTurn, "List", parameters, reply);
    // The set drops repeated identifiers before any planet is asked for.
    ForEachListItem(reply, ListCount(reply), [&](const CString& strPlanet) {
        if (strPlanet.IsEmpty() || strPlanet.GetAt(0) != '#')
            planets.Insert(strPlanet);
    });
    parameters.RemoveAll();
    parameters.AddTail("Planet");
    for (CString strPlanet = planets.First(); !strPlanet.IsEmpty(); strPlanet = planets.Next()) {
        parameters.AddTail(strPlanet);
        CallDataManager(strGame, nTurn, "Get", parameters, reply);
        const CString* pOwner = reply.PLookup("Owner");
        if (pOwner && !pOwner->IsEmpty())
            m_games.AddRace(strGame, *pOwner);
        parameters.RemoveTail();
    }
}

// The races not met yet whose ship types are known in the turn.
void CSightlinesApp::RecordShipSightings(DWORD nTurn)
{
    CString strGame = m_strGameName;
    CStringList parameters;
    CMapStringToString reply;
    CSortedStringArray races;
    parameters.AddTail("Races");
    CallDataManager(strGame, nTurn, "List", parameters, reply);
    ForEachListItem(reply, ListCount(reply), [&](const CString& strRace) {
        if (!m_games.HasRace(strGame, strRace))
            races.Insert(strRace);
    });
    parameters.RemoveAll();
    parameters.AddTail("ShipTypes");
    for (CString strRace = races.First(); !strRace.IsEmpty(); strRace = races.Next()) {
        parameters.AddTail(strRace);
        CallDataManager(strGame, nTurn, "List", parameters, reply);
        // Only the exact text "0" says none is known; an unanswered request records the race.
        const CString* pCount = reply.PLookup("Count");
        if (!pCount || *pCount != "0")
            m_games.AddRace(strGame, strRace);
        parameters.RemoveTail();
    }
}
