/*
 * Loads a plug-in and binds its entry points, so that an object once constructed has them all. The
 * constructor opens the module, then sends each entry through Resolve, which looks it up under
 * both names and returns the address they share. A failure at any step throws CPluginLoadError and
 * leaves no module open. The bound pointers hold only while the object lives, as the destructor
 * closes the module.
 */
#include "HostPlugin.h"

#include "HostModule.h"

namespace {

// The names a host of the platform's own compiler links against.
#ifdef _WIN32
#define DECORATED(itanium, msvc32, msvc64) (sizeof(void*) == 8 ? msvc64 : msvc32)
#else
#define DECORATED(itanium, msvc32, msvc64) itanium
#endif
// The decorated name of a void function taking a CMapStringToString reference. The length must be
// the number of letters in the name, as the Itanium form spells it out: MAP_EVENT(OnOK, 4) gives
// _Z4OnOKR18CMapStringToString.
#define MAP_EVENT(name, length)                                                                                 \
    DECORATED("_Z" #length #name "R18CMapStringToString", "?" #name "@@YAXAAVCMapStringToString@@@Z",          \
              "?" #name "@@YAXAEAVCMapStringToString@@@Z")

} // namespace

CHostPlugin::CHostPlugin(const std::string& strPath) : m_strPath(strPath)
{
    std::string strError;
    m_hModule = OpenModule(strPath, strError);
    if (!m_hModule)
        throw CPluginLoadError("cannot load plug-in " + strPath + ": " + strError);
    try {
        Bind(OnLoad, "OnLoad", DECORATED("_Z6OnLoadv", "?OnLoad@@YAXXZ", "?OnLoad@@YAXXZ"));
        Bind(OnInitialize, "OnInitialize", MAP_EVENT(OnInitialize, 12));
        Bind(OnClose, "OnClose", DECORATED("_Z7OnClosev", "?OnClose@@YAXXZ", "?OnClose@@YAXXZ"));
        Bind(OnGamesListModified, "OnGamesListModified", MAP_EVENT(OnGamesListModified, 19));
        Bind(OnTurnChanged, "OnTurnChanged", MAP_EVENT(OnTurnChanged, 13));
        Bind(OnReportLoaded, "OnReportLoaded", MAP_EVENT(OnReportLoaded, 14));
        Bind(OnUserCommand, "OnUserCommand", MAP_EVENT(OnUserCommand, 13));
        Bind(OnAbout, "OnAbout", MAP_EVENT(OnAbout, 7));
        // This entry returns an int, the H in the Microsoft names; the Itanium name carries no
        // return type, so there a wrong one would go unnoticed.
        Bind(OnTableFilter, "OnTableFilter",
             DECORATED("_Z13OnTableFilterR18CMapStringToStringR12CStringArray",
                       "?OnTableFilter@@YAHAAVCMapStringToString@@AAVCStringArray@@@Z",
                       "?OnTableFilter@@YAHAEAVCMapStringToString@@AEAVCStringArray@@@Z"));
        Bind(CreateConfig, "CreateConfig", MAP_EVENT(CreateConfig, 12));
        Bind(OnOK, "OnOK", MAP_EVENT(OnOK, 4));
    } catch (...) {
        // The destructor does not run when the constructor throws, so the module is closed here.
        CloseModule(m_hModule);
        throw;
    }
}

CHostPlugin::~CHostPlugin()
{
    CloseModule(m_hModule);
}

void* CHostPlugin::Resolve(const char* pszPlain, const char* pszDecorated)
{
    void* pPlain = FindExport(m_hModule, pszPlain);
    if (!pPlain)
        throw CPluginLoadError("plug-in " + m_strPath + " lacks the export " + pszPlain);
    void* pDecorated = FindExport(m_hModule, pszDecorated);
    if (!pDecorated)
        throw CPluginLoadError("plug-in " + m_strPath + " lacks the export " + pszDecorated + " (" + pszPlain + ")");
    // With two addresses, a host linking by the decorated name would run other code than one
    // looking up the plain name.
    if (pDecorated != pPlain)
        throw CPluginLoadError("plug-in " + m_strPath + ": " + pszPlain + " and " + pszDecorated +
                               " are not one entry");
    return pPlain;
}
