// The Sightlines module loaded as a host loads it, its entry points resolved by plain name.
#pragma once

#include "plugin/Exports.h"

#include <string>

// Where the build put the module.
std::string DefaultModulePath();

class CPluginModule
{
public:
    explicit CPluginModule(const std::string& strPath = DefaultModulePath());
    CPluginModule(const CPluginModule&) = delete;
    CPluginModule& operator=(const CPluginModule&) = delete;
    ~CPluginModule();

    void* Symbol(const char* pszName) const;

    PFN_PLUGIN_EVENT OnLoad;
    PFN_PLUGIN_MAP_EVENT OnInitialize;
    PFN_PLUGIN_EVENT OnClose;
    PFN_PLUGIN_MAP_EVENT OnGamesListModified;
    PFN_PLUGIN_MAP_EVENT OnTurnChanged;
    PFN_PLUGIN_MAP_EVENT OnReportLoaded;
    PFN_PLUGIN_MAP_EVENT OnUserCommand;
    PFN_PLUGIN_MAP_EVENT OnAbout;
    PFN_PLUGIN_TABLE_FILTER OnTableFilter;
    PFN_PLUGIN_MAP_EVENT CreateConfig;
    PFN_PLUGIN_MAP_EVENT OnOK;

private:
    void* m_hModule;
};
