// The host's data manager: answers the plug-in's requests from the game data and the settings.
#pragma once

#include "EngineEvents.h"
#include "GameData.h"
#include "SettingsStore.h"
#include "framework/CMapStringToString.h"
#include "framework/CWinApp.h"

#include <functional>
#include <string>
#include <vector>

class CHostDataManager
{
public:
    CHostDataManager(const SGameData& data, CSettingsStore& settings, CEngineEvents& events);
    CHostDataManager(const CHostDataManager&) = delete;
    CHostDataManager& operator=(const CHostDataManager&) = delete;
    ~CHostDataManager();

    // The entry point handed to the plug-in, and its address as the plug-in reads it.
    static void EntryPoint(CMapStringToString& map);
    static std::string Address();

    void SetTrace(bool bTrace) { m_bTrace = bTrace; }
    bool Trace() const { return m_bTrace; }
    // The rows the user selected, by race name (Windows-1251), for "Selection".
    std::vector<std::string> m_selection;
    // Whether a write of the settings failed.
    bool SettingsFailed() const { return m_bSettingsFailed; }
    // Requests answered so far.
    size_t RequestCount() const { return m_nRequests; }
    // Asked before each request: once it says stop (Ctrl-C pressed), lists are answered empty, so
    // that the plug-in's loops end at once and the command comes back.
    std::function<bool()> m_isStopping;
    // A game whose lists were answered empty since the last call, and whether any of its lists had
    // been answered in full before (scanned in part) or none (not scanned at all).
    struct SStoppedGame
    {
        std::string strName;
        bool bPartly;
    };
    // Taking them clears them.
    std::vector<SStoppedGame> TakeStoppedGames();

private:
    void Handle(CMapStringToString& map);
    void Answer(CMapStringToString& map);
    void AnswerList(CMapStringToString& map, const SGame& game, const std::vector<std::string>& parameters,
                    uint32_t nTurn);
    static void OnBusy(BOOL bBusy);
    void CountBusy(const CMapStringToString& map);

    const SGameData& m_data;
    CSettingsStore& m_settings;
    CEngineEvents& m_events;
    bool m_bTrace = false;
    bool m_bBusy = false;
    bool m_bSettingsFailed = false;
    size_t m_nRequests = 0;
    SBusyState m_busy;
    std::vector<SStoppedGame> m_stoppedGames;
    // The games whose lists were answered in full since the stopped games were last taken.
    std::vector<std::string> m_answeredGames;
    AFX_WAITCURSORHOOK m_pfnOldHook;

    static CHostDataManager* s_pInstance;
};
