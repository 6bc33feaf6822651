// A session of the host with the plug-in: its games, its settings, the plug-in loaded, and the
// commands a person types or a script gives.
#pragma once

#include "ConfigWindow.h"
#include "DataManager.h"
#include "GameData.h"
#include "HostPlugin.h"
#include "SettingsStore.h"

#include <map>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// A command that cannot be carried out; the session goes on.
class CCommandError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class CSession
{
public:
    // The home folder is the current directory already. Throws what loading the plug-in throws.
    // Results go to out, errors and warnings to err.
    // gameFiles are where data came from, read again by reload (none for a built-in game).
    CSession(SGameData data, std::vector<std::string> gameFiles, const std::string& strPluginPath, bool bTrace,
             std::ostream& out, std::ostream& err);
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;
    ~CSession();

    // Runs one command line; false when it failed (the message is written, after strWhere when
    // that is given, as "FILE:LINE"). Blank lines and comments ("#") succeed and do nothing.
    bool Execute(const std::string& strLine, const std::string& strWhere = std::string());
    bool Finished() const { return !m_pPlugin; }
    // OnClose, then unload; idempotent. Warns when the plug-in did not write its race file.
    void Quit();
    // Whether the race file was left unwritten at the close.
    bool SaveFailed() const { return m_bSaveFailed; }
    // Asked during a command: once it says stop, the command is cut short (see CHostDataManager).
    void SetStopCheck(std::function<bool()> isStopping) { m_dataManager.m_isStopping = std::move(isStopping); }
    // Says that the last command was stopped, and which games it scanned only in part.
    void ReportStopped();
    // The words that may follow these at the prompt: commands, games, races, captions, boxes.
    std::vector<std::string> Completions(const std::vector<std::string>& words);
    // The commands, as help lists them: how each is written and what it does.
    static std::vector<std::pair<std::string, std::string>> CommandHelp();

private:
    // Says on standard error what the plug-in's reads and saves of the race file met.
    void TellRaceFileReports();
    typedef std::vector<std::string> Args;
    // A command: its name, how it is written and what it does, the words it takes, and its work.
    struct SCommand
    {
        const char* pszName;
        const char* pszUsage;
        const char* pszText;
        const char* pszMore; // what help COMMAND adds
        size_t nMinArgs;
        size_t nMaxArgs;
        void (*pfnRun)(CSession& session, const Args& args);
    };
    static const std::vector<SCommand>& Commands();
    static std::vector<std::string> CommandNames();
    void Dispatch(const std::string& strCommand, const Args& args);

    void Help(const Args& args);
    void Games();
    void Why(const Args& args);
    // A menu command of the plug-in by its own caption, after selecting the rows named, if any.
    void Shortcut(const char* pszCaption, const Args& races);
    void Open(const Args& args);
    void Reload();
    void GamesListModified();
    void ShowTable();
    void Select(const Args& args);
    void Menu();
    void Command(const Args& args);
    void Config();
    void Options();
    void Tick(const Args& args, bool bTick);
    void Confirm();
    void Cancel();
    void About();
    void SetTrace(const Args& args);
    void RaceFile();

    const SGame& CurrentGame() const;
    // The game or the race of the open turn that a typed name stands for, in Windows-1251.
    std::string MatchGame(const std::string& strTyped) const;
    std::string MatchRace(const std::string& strTyped) const;
    // Whether the plug-in filters the game: asked with a row that can never be recorded.
    bool FilteringOn(const std::string& strGame);
    CDialog& OptionsPage();
    void OnRefresh(const std::string& strGame);
    CMapStringToString EventMap() const;
    void Report(const char* pszEvent, size_t nRequestsBefore);

    SGameData m_data;
    std::vector<std::string> m_gameFiles;
    std::ostream& m_out;
    std::ostream& m_err;
    bool m_bSaveFailed = false;
    // Each explanation that would repeat is given once a session.
    bool m_bGamesHintGiven = false;
    bool m_bWhyHintGiven = false;
    CSettingsStore m_settings;
    CHostDataManager m_dataManager;
    std::unique_ptr<CHostPlugin> m_pPlugin;
    std::unique_ptr<CConfigWindow> m_pConfig;
    std::string m_strPluginName;
    std::map<int, std::string> m_menu; // Windows-1251 captions by number
    std::string m_strFilteredTable;
    std::string m_strGame; // Windows-1251; empty until a game is opened
    uint32_t m_nTurn = 0;
    // Per game, whether each race was shown when its table was last shown.
    std::map<std::string, std::map<std::string, bool>> m_lastShown;
    // Per game and race, what was done by hand in this session: "added" or "removed".
    std::map<std::pair<std::string, std::string>, std::string> m_byHand;
};

