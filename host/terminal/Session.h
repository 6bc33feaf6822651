// A session of the host with the plug-in at the terminal: the commands a person types or a script
// gives, and what the engine answers, as lines of text.
#pragma once

#include "Engine.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

class CSession : private CEngineEvents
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
    bool Finished() const { return !m_engine.IsOpen(); }
    // OnClose, then unload; idempotent. Warns when the plug-in did not write its race file.
    void Quit();
    // Whether the race file was left unwritten at the close.
    bool SaveFailed() const { return m_engine.SaveFailed(); }
    // Asked during a command: once it says stop, the command is cut short (see CHostDataManager).
    void SetStopCheck(std::function<bool()> isStopping) { m_engine.SetStopCheck(std::move(isStopping)); }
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

    // The game or the race of the open turn that a typed name stands for, in Windows-1251.
    std::string MatchGame(const std::string& strTyped) const;
    std::string MatchRace(const std::string& strTyped) const;
    CDialog& OptionsPage();
    void Report(const char* pszEvent, size_t nRequests);

    void OnTrace(const CMapStringToString& request, int nFrom) override;
    void OnBusy(const SBusyState& state) override;
    void OnBusyEnd(const SBusyState& state) override;
    void OnRefresh(const std::string& strGame) override;
    void OnSettingsFailed(const std::string& strWhy) override;
    void OnSettingsWarning(const std::string& strWhat) override;

    std::ostream& m_out;
    std::ostream& m_err;
    // A rescan's progress is shown on a terminal only.
    bool m_bProgress;
    // Each explanation that would repeat is given once a session.
    bool m_bGamesHintGiven = false;
    bool m_bWhyHintGiven = false;
    CEngine m_engine;
};

