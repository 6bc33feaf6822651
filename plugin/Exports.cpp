// The entry points. Each is exported twice, under its plain name and its decorated C++ name, both
// at one address; nothing the plug-in or the framework throws gets past them.
#include "SightlinesApp.h"

#ifdef _WIN32
// The module-definition file names the exports.
#define SIGHTLINES_EXPORT
#else
// Keeps the entry points exported even when the library is built with hidden visibility by
// default.
#define SIGHTLINES_EXPORT __attribute__((visibility("default")))
#endif

namespace {

// Constructed as the library loads and shared by all the entry points, so what OnInitialize stores
// is there for later calls.
CSightlinesApp theApp;

} // namespace

// CSightlinesApp does not override this hook, so the call ends in the empty one of CPlugInApp.
SIGHTLINES_EXPORT void OnLoad()
{
    try {
        theApp.OnLoad();
    } catch (...) {
    }
}

SIGHTLINES_EXPORT void OnInitialize(CMapStringToString& map)
{
    try {
        theApp.OnInitialize(map);
    } catch (...) {
    }
}

// The race file is saved in a step that catches its own exceptions; one from writing the option
// flags ends here.
SIGHTLINES_EXPORT void OnClose()
{
    try {
        theApp.OnClose();
    } catch (...) {
    }
}

SIGHTLINES_EXPORT void OnGamesListModified(CMapStringToString& map)
{
    try {
        theApp.OnGamesListModified(map);
    } catch (...) {
    }
}

// Also the entry of OnReportLoaded.
SIGHTLINES_EXPORT void OnTurnChanged(CMapStringToString& map)
{
    try {
        theApp.OnTurnChanged(map);
    } catch (...) {
    }
}

SIGHTLINES_EXPORT void OnUserCommand(CMapStringToString& map)
{
    try {
        theApp.OnUserCommand(map);
    } catch (...) {
    }
}

SIGHTLINES_EXPORT void OnAbout(CMapStringToString& map)
{
    try {
        theApp.OnAbout(map);
    } catch (...) {
    }
}

// A row that could not be judged is shown.
SIGHTLINES_EXPORT int OnTableFilter(CMapStringToString& map, CStringArray& row)
{
    try {
        return theApp.OnTableFilter(map, row);
    } catch (...) {
        return 1;
    }
}

SIGHTLINES_EXPORT void CreateConfig(CMapStringToString& map)
{
    try {
        theApp.CreateConfig(map);
    } catch (...) {
    }
}

SIGHTLINES_EXPORT void OnOK(CMapStringToString& map)
{
    try {
        theApp.OnOK(map);
    } catch (...) {
    }
}

#ifndef _WIN32
// The target must be the decorated name of a function defined in this file, so a changed name or
// parameter list has to be followed in these strings. In "_Z13OnTurnChangedR18CMapStringToString",
// 13 and 18 are the lengths of the names after them and R marks a reference.
#define SIGHTLINES_ALIAS(target) __attribute__((alias(target), visibility("default")))

// One body can serve both events because CSightlinesApp::OnReportLoaded only forwards to
// OnTurnChanged.
SIGHTLINES_EXPORT void OnReportLoaded(CMapStringToString& map) SIGHTLINES_ALIAS("_Z13OnTurnChangedR18CMapStringToString");

// The plain names, with C linkage.
extern "C" {
// C linkage cannot be given to a function already declared with C++ linkage, hence the Plain
// names; the __asm__ label sets the symbol that is exported.
void PlainOnLoad() __asm__("OnLoad") SIGHTLINES_ALIAS("_Z6OnLoadv");
void PlainOnInitialize(CMapStringToString&) __asm__("OnInitialize")
    SIGHTLINES_ALIAS("_Z12OnInitializeR18CMapStringToString");
void PlainOnClose() __asm__("OnClose") SIGHTLINES_ALIAS("_Z7OnClosev");
void PlainOnGamesListModified(CMapStringToString&) __asm__("OnGamesListModified")
    SIGHTLINES_ALIAS("_Z19OnGamesListModifiedR18CMapStringToString");
void PlainOnTurnChanged(CMapStringToString&) __asm__("OnTurnChanged")
    SIGHTLINES_ALIAS("_Z13OnTurnChangedR18CMapStringToString");
void PlainOnReportLoaded(CMapStringToString&) __asm__("OnReportLoaded")
    SIGHTLINES_ALIAS("_Z13OnTurnChangedR18CMapStringToString");
void PlainOnUserCommand(CMapStringToString&) __asm__("OnUserCommand")
    SIGHTLINES_ALIAS("_Z13OnUserCommandR18CMapStringToString");
void PlainOnAbout(CMapStringToString&) __asm__("OnAbout") SIGHTLINES_ALIAS("_Z7OnAboutR18CMapStringToString");
// The decorated name does not encode the return type, so int must be kept in step with the
// definition by hand.
int PlainOnTableFilter(CMapStringToString&, CStringArray&) __asm__("OnTableFilter")
    SIGHTLINES_ALIAS("_Z13OnTableFilterR18CMapStringToStringR12CStringArray");
void PlainCreateConfig(CMapStringToString&) __asm__("CreateConfig")
    SIGHTLINES_ALIAS("_Z12CreateConfigR18CMapStringToString");
void PlainOnOK(CMapStringToString&) __asm__("OnOK") SIGHTLINES_ALIAS("_Z4OnOKR18CMapStringToString");
}
#endif
