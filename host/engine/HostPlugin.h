// A plug-in module loaded as the host loads it: by path, its eleven entry points by plain name,
// each checked against its decorated name.
#pragma once

#include "plugin/Exports.h"

#include <stdexcept>
#include <string>

class CPluginLoadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class CHostPlugin
{
public:
    // Throws CPluginLoadError naming the module and what is missing.
    explicit CHostPlugin(const std::string& strPath);
    CHostPlugin(const CHostPlugin&) = delete;
    CHostPlugin& operator=(const CHostPlugin&) = delete;
    ~CHostPlugin();

    const std::string& Path() const { return m_strPath; }

    PFN_PLUGIN_EVENT OnLoad = nullptr;
    PFN_PLUGIN_MAP_EVENT OnInitialize = nullptr;
    PFN_PLUGIN_EVENT OnClose = nullptr;
    PFN_PLUGIN_MAP_EVENT OnGamesListModified = nullptr;
    PFN_PLUGIN_MAP_EVENT OnTurnChanged = nullptr;
    PFN_PLUGIN_MAP_EVENT OnReportLoaded = nullptr;
    PFN_PLUGIN_MAP_EVENT OnUserCommand = nullptr;
    PFN_PLUGIN_MAP_EVENT OnAbout = nullptr;
    PFN_PLUGIN_TABLE_FILTER OnTableFilter = nullptr;
    PFN_PLUGIN_MAP_EVENT CreateConfig = nullptr;
    PFN_PLUGIN_MAP_EVENT OnOK = nullptr;

private:
    // The entry under both its names, which must be one.
    void* Resolve(const char* pszPlain, const char* pszDecorated);
    template <typename Fn>
    void Bind(Fn& pfn, const char* pszPlain, const char* pszDecorated)
    {
        pfn = reinterpret_cast<Fn>(Resolve(pszPlain, pszDecorated));
    }

    std::string m_strPath;
    void* m_hModule = nullptr;
};
