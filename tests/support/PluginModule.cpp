#include "PluginModule.h"

#include <dlfcn.h>
#include <stdexcept>

CPluginModule::CPluginModule(const std::string& strPath)
{
    m_hModule = ::dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_hModule)
        throw std::runtime_error(::dlerror());
    OnLoad = reinterpret_cast<PFN_PLUGIN_EVENT>(Symbol("OnLoad"));
    OnInitialize = reinterpret_cast<PFN_PLUGIN_MAP_EVENT>(Symbol("OnInitialize"));
    OnClose = reinterpret_cast<PFN_PLUGIN_EVENT>(Symbol("OnClose"));
    OnGamesListModified = reinterpret_cast<PFN_PLUGIN_MAP_EVENT>(Symbol("OnGamesListModified"));
    OnTurnChanged = reinterpret_cast<PFN_PLUGIN_MAP_EVENT>(Symbol("OnTurnChanged"));
    OnReportLoaded = reinterpret_cast<PFN_PLUGIN_MAP_EVENT>(Symbol("OnReportLoaded"));
    OnUserCommand = reinterpret_cast<PFN_PLUGIN_MAP_EVENT>(Symbol("OnUserCommand"));
    OnAbout = reinterpret_cast<PFN_PLUGIN_MAP_EVENT>(Symbol("OnAbout"));
    OnTableFilter = reinterpret_cast<PFN_PLUGIN_TABLE_FILTER>(Symbol("OnTableFilter"));
    CreateConfig = reinterpret_cast<PFN_PLUGIN_MAP_EVENT>(Symbol("CreateConfig"));
    OnOK = reinterpret_cast<PFN_PLUGIN_MAP_EVENT>(Symbol("OnOK"));
}

CPluginModule::~CPluginModule()
{
    ::dlclose(m_hModule);
}

void* CPluginModule::Symbol(const char* pszName) const
{
    void* p = ::dlsym(m_hModule, pszName);
    if (!p)
        throw std::runtime_error(std::string("missing export ") + pszName);
    return p;
}
