/*
 * Loads a plug-in module through the dynamic loader and binds its entry points, each listed under
 * a plain and a C++-mangled name. The constructor either gets through the whole list or throws.
 * The module stays loaded until the destructor, so no entry may be called after that.
 */
#include "HostPlugin.h"

#include <dlfcn.h>

CHostPlugin::CHostPlugin(const std::string& strPath) : m_strPath(strPath)
{
    // With RTLD_NOW an unresolved function fails here, not in the middle of a later call.
    m_hModule = ::dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_hModule) {
        const char* pszError = ::dlerror();
        throw CPluginLoadError("cannot load plug-in " + strPath + ": " + (pszError ? pszError : "unknown error"));
    }
    // A constructor that throws gets no destructor call, so the module must be released here.
    try {
        Bind(OnLoad, "OnLoad", "_Z6OnLoadv");
        Bind(OnInitialize, "OnInitialize", "_Z12OnInitializeR18CMapStringToString");
        Bind(OnClose, "OnClose", "_Z7OnClosev");
        Bind(OnGamesListModified, "OnGamesListModified", "_Z19OnGamesListModifiedR18CMapStringToString");
        Bind(OnTurnChanged, "OnTurnChanged", "_Z13OnTurnChangedR18CMapStringToString");
        Bind(OnReportLoaded, "OnReportLoaded", "_Z14OnReportLoadedR18CMapStringToString");
        Bind(OnUserCommand, "OnUserCommand", "_Z13OnUserCommandR18CMapStringToString");
        Bind(OnAbout, "OnAbout", "_Z7OnAboutR18CMapStringToString");
        Bind(OnTableFilter, "OnTableFilter", "_Z13OnTableFilterR18CMapStringToStringR12CStringArray");
        Bind(CreateConfig, "CreateConfig", "_Z12CreateConfigR18CMapStringToString");
        Bind(OnOK, "OnOK", "_Z4OnOKR18CMapStringToString");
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
    // Two addresses would mean two functions, and which one ran would depend on the name it was
    // looked up by.
    if (pDecorated != pPlain)
        throw CPluginLoadError("plug-in " + m_strPath + ": " + pszPlain + " and " + pszDecorated +
                               " are not one entry");
    return pPlain;
}
