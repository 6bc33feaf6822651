// What the engine tells its front end as it happens, while the plug-in waits for an answer: each
// front end shows it in its own way (a line at the terminal, a status bar).
#pragma once

#include "framework/CMapStringToString.h"

#include <string>
#include <vector>

// A rescan under the plug-in's wait cursor, as far as it has gone.
struct SBusyState
{
    std::string strGame; // Windows-1251: the game of its first request
    std::string strRequestGame, strTurn; // of the request answered last
    size_t nRequests = 0; // answered in full
    bool bStopping = false; // the request answered last was answered empty, the stop's doing
    bool bStopped = false; // some request was
    // The first turns visited, the last one, and how many there were in all: memory stays flat
    // however long the game.
    std::vector<std::string> turns;
    std::string strLastTurn;
    size_t nTurns = 0;
};

class CEngineEvents
{
public:
    virtual ~CEngineEvents() = default;
    // A request of the plug-in before its answer, and after (the keys from nFrom on are the answer's);
    // told only while tracing.
    virtual void OnTrace(const CMapStringToString& request, int nFrom) = 0;
    // A request answered while the plug-in's wait cursor shows, and the wait's end.
    virtual void OnBusy(const SBusyState& state) = 0;
    virtual void OnBusyEnd(const SBusyState& state) = 0;
    // The plug-in asked for a game's views to be filled again (Windows-1251).
    virtual void OnRefresh(const std::string& strGame) = 0;
    // A write of the settings failed, or went on past something the user should hear of.
    virtual void OnSettingsFailed(const std::string& strWhy) = 0;
    virtual void OnSettingsWarning(const std::string& strWhat) = 0;
};

// Events nobody is shown: the engine run without a front end.
class CQuietEvents : public CEngineEvents
{
public:
    void OnTrace(const CMapStringToString&, int) override {}
    void OnBusy(const SBusyState&) override {}
    void OnBusyEnd(const SBusyState&) override {}
    void OnRefresh(const std::string&) override {}
    void OnSettingsFailed(const std::string&) override {}
    void OnSettingsWarning(const std::string&) override {}
};
