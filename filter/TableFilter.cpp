/*
 * Answers the host for each table row: 1 lets it through, 0 hides a race that an enabled game has
 * not recorded.
 */
#include "MenuCommands.h"
#include "options/OptionFlags.h"
#include "plugin/SightlinesApp.h"

int CSightlinesApp::OnTableFilter(CMapStringToString& map, CStringArray& row)
{
    const CString* pId = map.PLookup("ID");
    if (!pId || *pId != RACE_TABLE_ID)
        return 1;
    // A failed Lookup leaves its target unchanged, so an earlier event's game would otherwise be
    // used.
    m_strGameName.Empty();
    map.Lookup("GameName", m_strGameName);
    if (!m_games.IsEnabled(m_strGameName))
        return 1;
    // Cells a short row lacks read as empty.
    if (g_bShowWarRaces && row.GetSize() > 8 && row.GetAt(8) == "War")
        return 1;
    return m_games.HasRace(m_strGameName, row.GetSize() > 0 ? row.GetAt(0) : CString()) ? 1 : 0;
}
