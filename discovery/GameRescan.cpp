/*
 * Brings the record of a game's races up to date when the host reports a new turn or a changed
 * list of games. The game and turn travel in m_strGameName and m_strTurn, which must be set before
 * ScanTurn reads them. A changed turn is scanned alone; a game without an entry has its earlier
 * turns walked.
 */
#include "options/OptionFlags.h"
#include "plugin/ListReply.h"
#include "plugin/SightlinesApp.h"

void CSightlinesApp::OnTurnChanged(CMapStringToString& map)
{
    if (!map.Lookup("GameName", m_strGameName))
        return;
    if (!map.Lookup("Turn", m_strTurn))
        return;
    ScanTurn();
}

void CSightlinesApp::OnGamesListModified(CMapStringToString& map)
{
    const CString* pCount = map.PLookup("Count");
    if (!pCount)
        return;
    int nCount = FxAtoi(*pCount);
    CString strKey;
    // Wider than nCount, so a count of 2147483647 cannot overflow the counter. The first missing
    // key ends the list, whatever Count says.
    for (long long i = 1; i <= nCount; ++i) {
        strKey.Format("Game.%lld", i);
        CString strName;
        if (!map.Lookup(strKey, strName))
            break;
        // A game whose rescan found no race has no entry yet, and is tried again next time.
        if (!m_games.HasGame(strName)) {
            m_strGameName = strName;
            RescanGame();
        }
    }
}

void CSightlinesApp::RescanGame()
{
    CWaitCursor wait;
    CStringList parameters;
    parameters.AddTail("Turns");
    CMapStringToString turns;
    CallDataManager(m_strGameName, FxAtoul(m_strTurn), "List", parameters, turns);
    const CString* pCount = turns.PLookup("Count");
    if (!pCount)
        return;
    // The newest turn itself is left out; turn 0 never counts.
    long long nCount = FxAtoi(*pCount);
    // Newest first: a Count of 5 scans turns 4, 3, 2 and 1, and a Count of 1 or 0 scans none.
    for (long long nTurn = nCount - 1; nTurn >= 1; --nTurn) {
        m_strTurn.Format("%lu", static_cast<unsigned long>(nTurn));
        // The first turn not in memory ends the walk, so older ones are not looked at.
        if (g_bInMemoryOnly) {
            const CString* pStatus = turns.PLookup(m_strTurn);
            if (!pStatus || *pStatus != "InMemory")
                break;
        }
        ScanTurn();
    }
}
