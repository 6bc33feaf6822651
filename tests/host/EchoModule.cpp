// A plug-in module whose every entry point is a function of its own that notes its name, and what
// the host gave it, so that a host can be seen to call each event through the entry of that event's
// name, with the words the plug-ins' interface gives the event.
#include "framework/CMapStringToString.h"

class CStringArray;

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* g_pszCalled = "";
std::string g_strHeard;

// The map as "key=value" lines in key order.
void Hear(const char* pszName, const CMapStringToString& map)
{
    g_pszCalled = pszName;
    std::vector<std::string> lines;
    CString strKey, strValue;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, strKey, strValue);
        lines.push_back(strKey.Str() + "=" + strValue.Str());
    }
    std::sort(lines.begin(), lines.end());
    g_strHeard.clear();
    for (const std::string& strLine : lines)
        g_strHeard += strLine + "\n";
}

} // namespace

extern "C" __attribute__((visibility("default"))) const char* LastCalled()
{
    return g_pszCalled;
}

// What the last event that carries a map was given.
extern "C" __attribute__((visibility("default"))) const char* LastHeard()
{
    return g_strHeard.c_str();
}

#define ECHO_ALIAS(name, params, decorated)                                                               \
    extern "C" __attribute__((visibility("default"))) void Plain##name params __asm__(#name)              \
        __attribute__((alias(decorated)));
#define ECHO_EVENT(name, decorated)                                                                       \
    __attribute__((visibility("default"))) void name() { g_pszCalled = #name; }                         \
    ECHO_ALIAS(name, (), decorated)
#define ECHO_MAP_EVENT(name, decorated)                                                                   \
    __attribute__((visibility("default"))) void name(CMapStringToString& map) { Hear(#name, map); }      \
    ECHO_ALIAS(name, (CMapStringToString&), decorated)

ECHO_EVENT(OnLoad, "_Z6OnLoadv")
ECHO_MAP_EVENT(OnInitialize, "_Z12OnInitializeR18CMapStringToString")
ECHO_EVENT(OnClose, "_Z7OnClosev")
ECHO_MAP_EVENT(OnGamesListModified, "_Z19OnGamesListModifiedR18CMapStringToString")
ECHO_MAP_EVENT(OnTurnChanged, "_Z13OnTurnChangedR18CMapStringToString")
ECHO_MAP_EVENT(OnReportLoaded, "_Z14OnReportLoadedR18CMapStringToString")
ECHO_MAP_EVENT(OnUserCommand, "_Z13OnUserCommandR18CMapStringToString")
ECHO_MAP_EVENT(OnAbout, "_Z7OnAboutR18CMapStringToString")
ECHO_MAP_EVENT(CreateConfig, "_Z12CreateConfigR18CMapStringToString")
ECHO_MAP_EVENT(OnOK, "_Z4OnOKR18CMapStringToString")

__attribute__((visibility("default"))) int OnTableFilter(CMapStringToString& map, CStringArray&)
{
    Hear("OnTableFilter", map);
    return 1;
}

extern "C" __attribute__((visibility("default"))) int PlainOnTableFilter(CMapStringToString&, CStringArray&)
    __asm__("OnTableFilter") __attribute__((alias("_Z13OnTableFilterR18CMapStringToStringR12CStringArray")));
