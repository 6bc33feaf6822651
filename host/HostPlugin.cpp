#include "HostPlugin.h"

#include <dlfcn.h>

CHostPlugin::CHostPlugin(const std::string& strPath) : m_strPath(strPath)
{
    m_hModule = ::dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_hModule) {
        const char* pszError = ::dlerror();
        throw CPluginLoadError("cannot load plug-in " + strPath + ": " + (pszError ? pszError : "unknown error"));
    }
    try {
        OnLoad = reinterpret_cast<PFN_PLUGIN_EVENT>(Resolve("OnLoad", "_Z6OnLoadv"));
        OnInitialize = reinterpret_cast<PFN_PLUGIN_MAP_EVENT>(
            Resolve("OnInitialize", "_Z12OnInitializeR18CMapStringToString"));
        OnClose = reinterpret_cast<PFN_PLUGIN_EVENT>(Resolve("OnClose", "_Z7OnClosev"));
        OnGamesListModified = reinterpret_cast<PFN_PLUGIN_MAP_EVENT>(
            Resolve("OnGamesListModified", "_Z19OnGamesListModifiedR18CMapStringToString"));
        OnTurnChanged = reinterpret_cast<PFN_PLUGIN_MAP_EVENT>(
            Resolve("OnTurnChanged", "_Z13OnTurnChangedR18CMapStringToString"));
        OnReportLoaded = reinterpret_cast<PFN_PLUGIN_MAP_EVENT>(
            Resolve("OnReportLoaded", "_Z14OnReportLoadedR18CMapStringToString"));
        OnUserCommand = reinterpret_cast<PFN_PLUGIN_MAP_EVENT>(
            Resolve("OnUserCommand", "_Z13OnUserCommandR18CMapStringToString"));
        OnAbout = reinterpret_cast<PFN_PLUGIN_MAP_EVENT>(Resolve("OnAbout", "_Z7OnAboutR18CMapStringToString"));
        OnTableFilter = reinterpret_cast<PFN_PLUGIN_TABLE_FILTER>(
            Resolve("OnTableFilter", "_Z13OnTableFilterR18CMapStringToStringR12CStringArray"));
        CreateConfig = reinterpret_cast<PFN_PLUGIN_MAP_EVENT>(
            Resolve("CreateConfig", "_Z12CreateConfigR18CMapStringToString"));
        OnOK = reinterpret_cast<PFN_PLUGIN_MAP_EVENT>(Resolve("OnOK", "_Z4OnOKR18CMapStringToString"));
    } catch (...) {
        ::dlclose(m_hModule);
        throw;
    }
}

CHostPlugin::~CHostPlugin()
{
    ::dlclose(m_hModule);
}

void* CHostPlugin::Resolve(const char* pszPlain, const char* pszDecorated)
{
    void* pPlain = ::dlsym(m_hModule, pszPlain);
    if (!pPlain)
        throw CPluginLoadError("plug-in " + m_strPath + " lacks the export " + pszPlain);
    void* pDecorated = ::dlsym(m_hModule, pszDecorated);
    if (!pDecorated)
        throw CPluginLoadError("plug-in " + m_strPath + " lacks the export " + pszDecorated + " (" + pszPlain + ")");
    if (pDecorated != pPlain)
        throw CPluginLoadError("plug-in " + m_strPath + ": " + pszPlain + " and " + pszDecorated +
                               " are not one entry");
    return pPlain;
}
