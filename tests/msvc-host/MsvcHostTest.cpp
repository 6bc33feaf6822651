// Sightlines.dll as a 32-bit host built with Microsoft's compiler uses it: each of its 22 names bound
// with GetProcAddress, every entry called through CallLikeMsvc, a session, a second process's
// worth of reopening, and the faults that players meet on Windows.
#include "CallLikeMsvc.h"
#include "PluginModule.h"
#include "TempFolder.h"
#include "framework/FileFaults.h"
#include "framework/Framework.h"

#include <gtest/gtest.h>

#include <functional>

#include <map>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// Plain and decorated names of each entry, as a host may bind either.
const std::vector<std::pair<const char*, const char*>> ENTRIES = {
    {"OnLoad", "?OnLoad@@YAXXZ"},
    {"OnInitialize", "?OnInitialize@@YAXAAVCMapStringToString@@@Z"},
    {"OnClose", "?OnClose@@YAXXZ"},
    {"OnGamesListModified", "?OnGamesListModified@@YAXAAVCMapStringToString@@@Z"},
    {"OnTurnChanged", "?OnTurnChanged@@YAXAAVCMapStringToString@@@Z"},
    {"OnReportLoaded", "?OnReportLoaded@@YAXAAVCMapStringToString@@@Z"},
    {"OnUserCommand", "?OnUserCommand@@YAXAAVCMapStringToString@@@Z"},
    {"OnAbout", "?OnAbout@@YAXAAVCMapStringToString@@@Z"},
    {"OnTableFilter", "?OnTableFilter@@YAHAAVCMapStringToString@@AAVCStringArray@@@Z"},
    {"CreateConfig", "?CreateConfig@@YAXAAVCMapStringToString@@@Z"},
    {"OnOK", "?OnOK@@YAXAAVCMapStringToString@@@Z"},
};

// The host's data: one game, one turn, one planet of Zorg's; the selection is Skarn; settings kept.
std::map<std::string, std::string> g_settings;

// The plug-in calls this through the address that Start gives it. The map is request and reply in
// one: answers are set beside the request's keys, and a request that no branch knows leaves it as
// it was. Zorg is named here only as the owner of P7 and Skarn only as the selection.
void DataManager(CMapStringToString& map)
{
    CString strFunction, strWhat, strName;
    map.Lookup("Function", strFunction);
    map.Lookup("Parameter.1", strWhat);
    if (strFunction == "List" && strWhat == "Planets") {
        map.SetAt("Count", "1");
        map.SetAt("1", "P7");
    } else if (strFunction == "Get" && strWhat == "Planet") {
        map.SetAt("Owner", "Zorg");
    } else if (strFunction == "Selection") {
        map.SetAt("Count", "1");
        map.SetAt("1", "Skarn");
    } else if (strFunction == "ReadRegistry" && map.Lookup("Name", strName) && g_settings.count(strName.Str())) {
        // The value comes back under the setting's own name. A setting not in g_settings adds no
        // key, and the plug-in then keeps its default flags, 1111.
        map.SetAt(strName, g_settings[strName.Str()].c_str());
    } else if (strFunction == "WriteRegistry" && map.Lookup("Name", strName)) {
        CString strValue;
        map.Lookup(strName, strValue);
        g_settings[strName.Str()] = strValue.Str();
    }
}

// Keeps the DLL loaded for as long as the object lives. Check Bound before any Call, since looking
// up an entry that was not bound throws. The destructor only unloads, so the test has to call
// OnClose itself.
class CMsvcHost
{
public:
    CMsvcHost() : m_hModule(::LoadLibraryA(DefaultModulePath().c_str()))
    {
        if (!m_hModule)
            return;
        for (const auto& entry : ENTRIES) {
            void* pPlain = reinterpret_cast<void*>(::GetProcAddress(m_hModule, entry.first));
            void* pDecorated = reinterpret_cast<void*>(::GetProcAddress(m_hModule, entry.second));
            // An entry counts only if both names lead to one address. Otherwise it is left out and
            // the map stays shorter than ENTRIES, which Bound reports.
            if (pPlain && pPlain == pDecorated)
                m_entries[entry.first] = pPlain;
        }
    }
    ~CMsvcHost()
    {
        if (m_hModule)
            ::FreeLibrary(m_hModule);
    }
    bool Bound() const { return m_hModule && m_entries.size() == ENTRIES.size(); }

    // Arguments go as raw 32-bit words, so the caller casts pointers. nFaults is a sum of bits: 5
    // would mean that ebx and edi both changed. A fault fails the test, but the result is still
    // returned.
    uintptr_t Call(const char* pszEntry, std::initializer_list<uintptr_t> args = {})
    {
        unsigned nFaults = 0;
        uintptr_t nResult = CallLikeMsvc(m_entries.at(pszEntry), args, nFaults);
        EXPECT_EQ(nFaults, 0u) << pszEntry << " did not keep the caller's registers";
        return nResult;
    }
    void Call(const char* pszEntry, CMapStringToString& map) { Call(pszEntry, {reinterpret_cast<uintptr_t>(&map)}); }

    // Start-up as a host does it; the menu the plug-in declared.
    int Start()
    {
        Call("OnLoad");
        CMapStringToString map;
        map.SetAt("MainFrame", "0");
        // The map holds only text, so the function's address travels as a decimal number.
        map.SetAt("DataManager", std::to_string(reinterpret_cast<uintptr_t>(&DataManager)).c_str());
        map.SetAt("EventMask", "0");
        map.SetAt("MainFramePtr", "0");
        Call("OnInitialize", map);
        // Four keys were set above, so a count over 4 means that OnInitialize added some of its
        // own.
        return map.GetCount();
    }
    int Filter(const char* pszGame, const char* pszRace)
    {
        // Of the nine cells only 0, the race, and 8 are filled. With Peace there the answer rests
        // on the register, while a race at war can be shown without being in it.
        CMapStringToString map;
        map.SetAt("ID", "13");
        map.SetAt("GameName", pszGame);
        CStringArray row;
        row.SetSize(9);
        row[0] = pszRace;
        row[8] = "Peace";
        return static_cast<int>(Call("OnTableFilter", {reinterpret_cast<uintptr_t>(&map), reinterpret_cast<uintptr_t>(&row)}));
    }
    void Event(const char* pszEntry, std::initializer_list<std::pair<const char*, const char*>> keys)
    {
        CMapStringToString map;
        for (const auto& key : keys)
            map.SetAt(key.first, key.second);
        Call(pszEntry, map);
    }

private:
    HMODULE m_hModule;
    std::map<std::string, void*> m_entries;
};

class MsvcHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_settings.clear();
        ::CreateDirectoryA("PLUGINS", nullptr);
        WriteFile(m_folder.RaceFile(), OLD);
    }
    // Session clears the hook itself, but a failed ASSERT_TRUE leaves it early. Clearing it here
    // keeps a fault from reaching the next test.
    void TearDown() override { FxSetFileFaultHook(nullptr); }

    // A session that changes the register; the race file is written at its close.
    void Session()
    {
        // Local to Session, so the DLL is released on return and a later CMsvcHost loads it afresh
        // instead of sharing its state.
        CMsvcHost host;
        ASSERT_TRUE(host.Bound());
        EXPECT_GT(host.Start(), 4) << "no menu declared";
        host.Event("OnTurnChanged", {{"GameName", "Andromeda"}, {"Turn", "1"}});
        host.Event("OnUserCommand", {{"GameName", "Andromeda"}, {"Turn", "1"}, {"Command", "Add race(s)"}});
        EXPECT_EQ(host.Filter("Andromeda", "Zorg"), 1);
        EXPECT_EQ(host.Filter("Andromeda", "Skarn"), 1);
        host.Event("OnReportLoaded", {{"GameName", "Andromeda"}, {"Turn", "1"}});
        host.Event("OnGamesListModified", {{"Count", "0"}});
        host.Event("OnAbout", {});
        host.Event("CreateConfig", {});
        host.Event("OnOK", {});
        // Runs after the last event and before OnClose, so that a fault armed here meets only the
        // save.
        m_pBeforeClose();
        host.Call("OnClose");
        FxSetFileFaultHook(nullptr);
    }

    const std::string OLD = "+Andromeda\r\nKrell\r\n\r\n";
    const std::string NEW = "+Andromeda\r\nKrell\r\nSkarn\r\nZorg\r\n\r\n";
    CTempFolder m_folder;
    std::function<void()> m_pBeforeClose = [] {};
};

} // namespace

// Callees that break the rules, to show that the calls above would notice.
extern "C" void ClobbersEbx();
// Returns with ret $4, as a __stdcall function would. The stack pointer ends 4 bytes above the one
// noted before the call, which is fault 16.
extern "C" void PopsItsArgument();
asm(R"(
    .text
_ClobbersEbx:
    xorl %ebx, %ebx
    ret
_PopsItsArgument:
    ret $4
)");

TEST(CallLikeMsvcTest, NoticesWhatTheCalleeDidNotKeep)
{
    unsigned nFaults = 0;
    CallLikeMsvc(reinterpret_cast<const void*>(&ClobbersEbx), {}, nFaults);
    EXPECT_EQ(nFaults, 1u);
    CallLikeMsvc(reinterpret_cast<const void*>(&PopsItsArgument), {7}, nFaults);
    EXPECT_EQ(nFaults, 16u);
}

TEST_F(MsvcHostTest, SessionThenReopen)
{
    Session();
    EXPECT_EQ(ReadFile(m_folder.RaceFile()), NEW);
    EXPECT_EQ(g_settings["Sightlines\\flags"], "1111");
    // Loaded again, as by the next run of the host: the races and the flags come back.
    g_settings["Sightlines\\flags"] = "1100";
    CMsvcHost host;
    ASSERT_TRUE(host.Bound());
    host.Start();
    EXPECT_EQ(host.Filter("Andromeda", "Skarn"), 1);
    // Stranger is neither in the file nor the selection. Its 0 shows that the filter does not
    // simply let every race through.
    EXPECT_EQ(host.Filter("Andromeda", "Stranger"), 0);
    host.Call("OnClose");
    EXPECT_EQ(g_settings["Sightlines\\flags"], "1100");
}

TEST_F(MsvcHostTest, FaultsEndTheEntryKeepTheFileAndLeaveNothingBehind)
{
    struct Case
    {
        const char* pszName;
        std::function<void()> arm;  // before the start, or before the close
        bool bAtStart;
    };
    HANDLE hHeld = INVALID_HANDLE_VALUE;
    const Case cases[] = {
        {"read error at the load", [] { FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_READ ? 1 : 0; }); }, true},
        {"write error at the save", [] { FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_WRITE ? 1 : 0; }); }, false},
        {"held open by another program at the close",
         [&] {
             // The sharing leaves out FILE_SHARE_DELETE: while this handle is open, others may
             // read and write the file but not delete it, rename it or put another in its place.
             hHeld = ::CreateFileA(m_folder.RaceFile().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
         },
         false},
    };
    for (const Case& c : cases) {
        WriteFile(m_folder.RaceFile(), OLD);
        if (c.bAtStart)
            c.arm();
        // A fault from the start is lifted before the close, so nothing hinders the save itself.
        // The file must still stay as OLD: its races could not be read, and writing the register
        // would lose Krell.
        m_pBeforeClose = c.bAtStart ? std::function<void()>([] { FxSetFileFaultHook(nullptr); }) : c.arm;
        Session();
        if (hHeld != INVALID_HANDLE_VALUE)
            ::CloseHandle(hHeld);
        // Back to invalid, or the next case would close a handle that is already closed.
        hHeld = INVALID_HANDLE_VALUE;
        EXPECT_EQ(ReadFile(m_folder.RaceFile()), OLD) << c.pszName;
        EXPECT_EQ(TemporaryFiles(m_folder.Path() + "\\PLUGINS"), std::vector<std::string>{}) << c.pszName;
        // The flags go to the settings and not to the race file, so they are written whether or
        // not the file could be.
        EXPECT_EQ(g_settings["Sightlines\\flags"], "1111") << c.pszName;
    }
}
