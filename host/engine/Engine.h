// The host with the plug-in, whatever shows it: the games, the settings, the data manager, the
// plug-in loaded and what it declared, the game open, the rows selected and what was done by hand.
// A front end (the terminal, the Windows program) asks it and shows the answers its own way.
#pragma once

#include "ConfigWindow.h"
#include "DataManager.h"
#include "EngineEvents.h"
#include "GameData.h"
#include "HostPlugin.h"
#include "RaceTable.h"
#include "SettingsStore.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A request that cannot be carried out; the session goes on.
class CCommandError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The race table of the open turn as the plug-in filters it, and what changed since the game's
// table was last filled.
struct STableView
{
    std::vector<SRaceRow> rows;
    bool bFiltered = false; // the plug-in filters the race table
    bool bFilteringOn = false; // and this game
    std::vector<std::string> nowShown, nowHidden; // Windows-1251
};

// Why a race of the open turn is shown or hidden, and where the plug-in could have met it.
struct SExplanation
{
    bool bFiltered = false; // false: the plug-in does not filter the race table, and the rest is empty
    bool bShown = true;
    std::string strWhy; // a sentence or more
    // Per turn, in Windows-1251: the planets it owns, those passed over ("#"), and the turns whose
    // ship types of it are known.
    std::vector<std::pair<uint32_t, std::vector<std::string>>> planets, passedOver;
    std::vector<uint32_t> shipTurns;
    std::string strByHand; // what was done by hand in this session, or empty

    // The evidence as text, in UTF-8: a line per turn ("\n    turn 3: 1 7"), and the turns of the
    // ship types (" turn 3, 5"; empty for none).
    static std::string ByTurn(const std::vector<std::pair<uint32_t, std::vector<std::string>>>& turns);
    std::string ShipTurns() const;
};

class CEngine
{
public:
    // The home folder is the current directory already. Throws what loading the plug-in throws.
    // gameFiles are where data came from, read again by reload (none for a built-in game).
    CEngine(SGameData data, std::vector<std::string> gameFiles, const std::string& strPluginPath, bool bTrace,
            CEngineEvents& events);
    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;
    ~CEngine();

    // The race file and the settings file, from the home folder.
    static const char RACE_FILE[];
    static std::string RaceFilePath();
    const std::string& SettingsPath() const { return m_settings.Path(); }

    bool IsOpen() const { return m_pPlugin != nullptr; }
    // OnClose, then unload; false when it was closed already. strNotWritten says why the race file
    // was not written, when it was not.
    bool Close(std::string& strNotWritten);
    // Whether the race file was left unwritten at the close, or a write of the settings failed.
    bool SaveFailed() const { return m_bSaveFailed || m_dataManager.SettingsFailed(); }
    // What the plug-in met reading and saving the race file since last asked, in UTF-8.
    std::vector<std::string> TakeRaceFileReports();

    // What the plug-in declared: its name and menu captions (Windows-1251) and whether it filters
    // the race table.
    const std::string& PluginName() const { return m_strPluginName; }
    const std::map<int, std::string>& Menu() const { return m_menu; }
    bool FiltersRaceTable() const { return m_strFilteredTable == "13"; }

    const SGameData& Data() const { return m_data; }
    // The game open (Windows-1251; empty until one is) and its turn.
    const std::string& Game() const { return m_strGame; }
    uint32_t Turn() const { return m_nTurn; }
    // Throws when no game is open.
    const SGame& CurrentGame() const;

    // Each returns how many requests the plug-in made meanwhile.
    size_t Open(const std::string& strGame, uint32_t nTurn);
    // Reads the game files again, unless they were none; false when a stop abandoned it, and the
    // games stay as they were. Throws when they no longer hold the open turn.
    bool ReadGameFilesAgain();
    size_t TurnReloaded();
    size_t GamesListModified();
    size_t RunMenuCommand(const std::string& strCaption);
    size_t GameFileCount() const { return m_gameFiles.size(); }
    // Plays these game files instead: read whole first (throws, changing nothing, when one does not
    // read), then no game is open and the plug-in hears that the games list changed.
    size_t OpenGameFiles(const std::vector<std::string>& files);

    // The rows selected, by race (Windows-1251), for the plug-in's commands.
    void Select(std::vector<std::string> races) { m_dataManager.m_selection = std::move(races); }
    const std::vector<std::string>& Selection() const { return m_dataManager.m_selection; }

    STableView Table();
    bool FilteringOn(const std::string& strGame);
    SExplanation Explain(const std::string& strRace);

    // The configuration window, with the plug-ins' pages in its tree, of a style and owner a front
    // end that shows it gives.
    CConfigWindow& OpenConfig(DWORD dwStyle = 0, CWnd* pOwner = nullptr);
    // Null while it is closed.
    CConfigWindow* Config() const { return m_pConfig.get(); }
    // The plug-in's own page, or null.
    CDialog* OptionsPage() const;
    // Every page's OK action; then the plug-in's OnOK, and the window closes.
    void ApplyConfigPages();
    size_t ConfirmConfig();
    void CancelConfig() { m_pConfig.reset(); }

    // OnAbout's answer: its keys in order, their values in Windows-1251.
    std::vector<std::pair<std::string, std::string>> About();

    void SetTrace(bool bTrace) { m_dataManager.SetTrace(bTrace); }
    void SetStopCheck(std::function<bool()> isStopping) { m_dataManager.m_isStopping = std::move(isStopping); }
    std::vector<CHostDataManager::SStoppedGame> TakeStoppedGames() { return m_dataManager.TakeStoppedGames(); }

private:
    CMapStringToString EventMap() const;
    size_t RequestsSince(size_t nBefore) const { return m_dataManager.RequestCount() - nBefore; }

    SGameData m_data;
    std::vector<std::string> m_gameFiles;
    bool m_bSaveFailed = false;
    CSettingsStore m_settings;
    CHostDataManager m_dataManager;
    std::unique_ptr<CHostPlugin> m_pPlugin;
    std::unique_ptr<CConfigWindow> m_pConfig;
    std::string m_strPluginName;
    std::map<int, std::string> m_menu; // Windows-1251 captions by number
    std::string m_strFilteredTable;
    std::string m_strGame;
    uint32_t m_nTurn = 0;
    // Per game, whether each race was shown when its table was last filled.
    std::map<std::string, std::map<std::string, bool>> m_lastShown;
    // Per game and race, what was done by hand in this session.
    std::map<std::pair<std::string, std::string>, std::string> m_byHand;
};
