/*
 * Loads a shared library at run time and resolves its entry points into typed function pointers.
 * Each platform branch supplies the same helpers, so the class itself holds no platform code. The
 * constructor throws when the library or an entry point cannot be found, so a finished object has
 * all its pointers set. They are valid only during the object's lifetime, because the destructor
 * unloads the library.
 */
#include "PluginModule.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>

namespace {

void* Load(const std::string& strPath)
{
    return reinterpret_cast<void*>(::LoadLibraryA(strPath.c_str()));
}

void Unload(void* hModule)
{
    ::FreeLibrary(reinterpret_cast<HMODULE>(hModule));
}

void* Find(void* hModule, const char* pszName)
{
    return reinterpret_cast<void*>(::GetProcAddress(reinterpret_cast<HMODULE>(hModule), pszName));
}

std::string LoadError()
{
    return "cannot load the module, error " + std::to_string(::GetLastError());
}

} // namespace

// Beside the test program, as the build leaves it.
std::string DefaultModulePath()
{
    char szPath[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    std::string strPath(szPath, n);
    // The + 1 keeps the separator: "C:\t\run.exe" becomes "C:\t\Sightlines.dll". Without a
    // separator, npos + 1 wraps to 0 and the bare file name is left.
    return strPath.substr(0, strPath.find_last_of("\\/") + 1) + "Sightlines.dll";
}
#else
#include <dlfcn.h>

namespace {

void* Load(const std::string& strPath)
{
    // RTLD_NOW makes unresolved functions fail here, not at their first call; RTLD_LOCAL keeps the
    // module's symbols from resolving references in libraries loaded later.
    return ::dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void Unload(void* hModule)
{
    ::dlclose(hModule);
}

void* Find(void* hModule, const char* pszName)
{
    return ::dlsym(hModule, pszName);
}

std::string LoadError()
{
    return ::dlerror();
}

} // namespace

std::string DefaultModulePath()
{
    return SIGHTLINES_MODULE_PATH;
}
#endif

CPluginModule::CPluginModule(const std::string& strPath)
{
    // Loading must come first, as every Symbol call below searches this handle.
    m_hModule = Load(strPath);
    if (!m_hModule)
        throw std::runtime_error(LoadError());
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
    Unload(m_hModule);
}

void* CPluginModule::Symbol(const char* pszName) const
{
    void* p = Find(m_hModule, pszName);
    // Throwing here lets the constructor cast each result without a null check, and the message
    // names the entry point.
    if (!p)
        throw std::runtime_error(std::string("missing export ") + pszName);
    return p;
}
