/*
 * Carries out the menu command whose caption the host sends, for the game and turn in the same
 * map. Each command works on m_games, directly or through a rescan or the host's selection, and
 * then the host is asked to refresh. Unknown commands, and enabling or disabling a game already in
 * that state, return before the refresh.
 */
#include "MenuCommands.h"
#include "plugin/HostConstants.h"
#include "plugin/ListReply.h"
#include "plugin/SightlinesApp.h"

void CSightlinesApp::OnUserCommand(CMapStringToString& map)
{
    if (!map.Lookup("GameName", m_strGameName) || !map.Lookup("Turn", m_strTurn))
        return;
    CString strCommand;
    if (!map.Lookup("Command", strCommand))
        return;
    // A copy keeps the refresh on this game even if m_strGameName changes while the command runs.
    CString strGame = m_strGameName;
    if (strCommand == COMMAND_ENABLE) {
        if (m_games.IsEnabled(strGame))
            return;
        m_games.SetEnabled(strGame, 1);
    } else if (strCommand == COMMAND_DISABLE) {
        if (!m_games.IsEnabled(strGame))
            return;
        m_games.SetEnabled(strGame, 0);
    } else if (strCommand == COMMAND_RESCAN) {
        // Cleared first, because the ship scan passes over races already recorded and would not
        // ask about them again.
        m_games.ClearRaces(strGame);
        RescanGame();
    } else if (strCommand == COMMAND_ADD_RACES || strCommand == COMMAND_REMOVE_RACES) {
        ApplySelection(strCommand);
    } else {
        return;
    }
    RequestRefresh(strGame);
}

// Adds or removes the races of the rows the user selected in the host's view.
void CSightlinesApp::ApplySelection(const CString& strCommand)
{
    CString strGame = m_strGameName;
    CStringList parameters;
    parameters.AddTail(SIGHTLINES_PLUGIN_NUMBER);
    parameters.AddTail("Name");
    CMapStringToString reply;
    CallDataManager(strGame, FxAtoul(m_strTurn), "Selection", parameters, reply);
    // Decided once for all rows: OnUserCommand passes only the add or the remove caption, so
    // anything but add means remove.
    bool bAdd = strCommand == COMMAND_ADD_RACES;
    ForEachListItem(reply, ListCount(reply), [&](const CString& strRace) {
        if (bAdd)
            m_games.AddRaceByHand(strGame, strRace);
        else
            m_games.RemoveRace(strGame, strRace);
    });
}

void CSightlinesApp::RequestRefresh(const CString& strGameName)
{
    CStringList parameters;
    parameters.AddTail(SIGHTLINES_PLUGIN_NUMBER);
    CMapStringToString reply;
    CallDataManager(strGameName, TURN_NONE, "Refresh", parameters, reply);
}
