// The plug-in: the races met per game, kept in the register and shown through the race table filter.
#pragma once

#include "PlugInApp.h"
#include "register/GameList.h"

class CSightlinesApp : public CPlugInApp
{
public:
    void OnInitialize(CMapStringToString& map) override;
    void OnClose() override;
    void OnGamesListModified(CMapStringToString& map) override;
    void OnTurnChanged(CMapStringToString& map) override;
    void OnReportLoaded(CMapStringToString& map) override { OnTurnChanged(map); }
    void OnUserCommand(CMapStringToString& map) override;
    void OnAbout(CMapStringToString& map) override;
    int OnTableFilter(CMapStringToString& map, CStringArray& row) override;
    void CreateConfig(CMapStringToString& map) override;
    void OnOK(CMapStringToString& map) override;

    // Records the races met in the current turn of the current game.
    void ScanTurn();
    // Scans the current game's turns from the newest but one down, leaving the current turn at the
    // last turn visited.
    void RescanGame();

protected:
    CString m_strIniPath;
    CString m_strTurn;
    CString m_strGameName;
    CGameList m_games;

private:
    void RecordPlanetOwners(DWORD nTurn);
    void RecordShipSightings(DWORD nTurn);
    void ApplySelection(const CString& strCommand);
    void RequestRefresh(const CString& strGameName);
};
