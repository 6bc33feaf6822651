// A plug-in module whose every entry point is a function of its own that notes its name, so that
// a host can be seen to call each event through the entry of that event's name.
class CMapStringToString;
class CStringArray;

namespace {

const char* g_pszCalled = "";

} // namespace

extern "C" __attribute__((visibility("default"))) const char* LastCalled()
{
    return g_pszCalled;
}

#define ECHO_EVENT(name, params, decorated)                                                              \
    __attribute__((visibility("default"))) void name params { g_pszCalled = #name; }                    \
    extern "C" __attribute__((visibility("default"))) void Plain##name params __asm__(#name)              \
        __attribute__((alias(decorated)));

ECHO_EVENT(OnLoad, (), "_Z6OnLoadv")
ECHO_EVENT(OnInitialize, (CMapStringToString&), "_Z12OnInitializeR18CMapStringToString")
ECHO_EVENT(OnClose, (), "_Z7OnClosev")
ECHO_EVENT(OnGamesListModified, (CMapStringToString&), "_Z19OnGamesListModifiedR18CMapStringToString")
ECHO_EVENT(OnTurnChanged, (CMapStringToString&), "_Z13OnTurnChangedR18CMapStringToString")
ECHO_EVENT(OnReportLoaded, (CMapStringToString&), "_Z14OnReportLoadedR18CMapStringToString")
ECHO_EVENT(OnUserCommand, (CMapStringToString&), "_Z13OnUserCommandR18CMapStringToString")
ECHO_EVENT(OnAbout, (CMapStringToString&), "_Z7OnAboutR18CMapStringToString")
ECHO_EVENT(CreateConfig, (CMapStringToString&), "_Z12CreateConfigR18CMapStringToString")
ECHO_EVENT(OnOK, (CMapStringToString&), "_Z4OnOKR18CMapStringToString")

__attribute__((visibility("default"))) int OnTableFilter(CMapStringToString&, CStringArray&)
{
    g_pszCalled = "OnTableFilter";
    return 1;
}

extern "C" __attribute__((visibility("default"))) int PlainOnTableFilter(CMapStringToString&, CStringArray&)
    __asm__("OnTableFilter") __attribute__((alias("_Z13OnTableFilterR18CMapStringToStringR12CStringArray")));
