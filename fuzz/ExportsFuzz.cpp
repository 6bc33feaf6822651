// The plug-in's events fed maps of keys and values drawn from the real ones, with a data manager
// that answers at random: missing keys, errors, huge, negative and non-numeric counts.
#include "FuzzSupport.h"
#include "plugin/SightlinesApp.h"
#include "tests/support/TestConfigWindow.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

const char* const g_keys[] = {"GameName", "Turn", "Command", "Count", "Game.1", "Game.2", "Game.3", "ID",
                              "DataManager", "TreeCtrl", "Item", "MainFrame", "EventMask", "MainFramePtr"};
const char* const g_values[] = {"",       "0",       "1",         "2",          "3",           "-1",
                                "13",     "War",     "war",       "G",          "H",           "Enable",
                                "Disable", "Rescan", "Add race(s)", "Remove race(s)", "enable", "4294967295",
                                "2147483647", "99999999999", "+G", "-", "#1", "InMemory", " 7", "abc"};
const char* const g_counts[] = {"0", "1", "2", "3", "00", "-1", "-2147483648", "2147483647", "99999999999", "abc", "", " 2"};

// RandomDataManager is handed over as a bare address and has no parameter for the reader, so it
// finds the current input's reader here.
CByteReader* g_pReader = nullptr;

std::string Value(CByteReader& reader)
{
    // Once the input is used up, Below gives 0 and Bytes adds nothing, so every later value is an
    // empty string.
    return reader.Below(5) == 0 ? reader.Bytes(12) : reader.Pick(g_values);
}

// Answers from the fuzzer's bytes. A game's turns and the list of games are walked one request
// per item whatever they hold, so their counts stay small enough to finish.
void RandomDataManager(CMapStringToString& map)
{
    CByteReader& reader = *g_pReader;
    // 0 leaves the request unanswered, 1 answers with an error, and 2 to 5 go on to fill in the
    // map. A used-up input gives 0, so requests made then return at once.
    switch (reader.Below(6)) {
    case 0:
        return;
    case 1:
        map.SetAt("LastError", "failed");
        return;
    default:
        break;
    }
    const CString* pWhat = map.PLookup("Parameter.1");
    bool bWalked = pWhat && (*pWhat == "Turns" || *pWhat == "Games");
    std::string strCount = reader.Pick(g_counts);
    // Only the upper side is cut: for Turns or Games 2147483647 becomes 64, while -1 and abc stay
    // as they are. Other requests keep their huge counts.
    if (bWalked && std::atoll(strCount.c_str()) > 64)
        strCount = "64";
    if (reader.Below(4) != 0)
        map.SetAt("Count", strCount.c_str());
    for (size_t i = 0, n = reader.Below(6); i < n; ++i) {
        // The keys are drawn apart from Count, so an answer may promise more items than it holds,
        // or hold items outside the count.
        std::string strKey = reader.Below(4) == 0 ? "Game." + std::to_string(1 + reader.Below(4))
                                                  : std::to_string(reader.Below(8));
        map.SetAt(strKey.c_str(), Value(reader).c_str());
    }
    if (reader.Below(2) == 0)
        map.SetAt("Owner", Value(reader).c_str());
    // The text stored under Name becomes a key itself: a request whose Name is X may find its
    // answer under X.
    const CString* pName = map.PLookup("Name");
    if (pName && reader.Below(2) == 0)
        map.SetAt(*pName, Value(reader).c_str());
}

// Makes m_games public, so that the event loop can pass the register to CheckRegister.
class CFuzzApp : public CSightlinesApp
{
public:
    using CSightlinesApp::m_games;
};

// The maps carry only text, so a pointer travels as its decimal number.
std::string Address(const void* p)
{
    return std::to_string(reinterpret_cast<uintptr_t>(p));
}

CMapStringToString RandomMap(CByteReader& reader, CTestConfigWindow& config)
{
    CMapStringToString map;
    for (size_t i = 0, n = reader.Below(7); i < n; ++i) {
        std::string strKey = reader.Pick(g_keys);
        // Drawn even where a handle key replaces it below, so such a key uses up the bytes of a
        // value too.
        std::string strValue = Value(reader);
        // Handles are the host's own objects, or none; a host never passes a stray address.
        if (strKey == "TreeCtrl")
            strValue = reader.Below(3) == 0 ? "0" : Address(&config.m_tree);
        else if (strKey == "Item")
            strValue = reader.Below(3) == 0 ? "0" : reader.Below(3) == 0 ? "12345" : Address(config.m_hPlugins);
        else if (strKey == "DataManager")
            strValue = reader.Below(3) == 0 ? "0" : Address(reinterpret_cast<void*>(&RandomDataManager));
        map.SetAt(strKey.c_str(), strValue.c_str());
    }
    return map;
}

} // namespace

// Plays one input as a session of up to 32 events on a single plug-in object. The bytes choose the
// order, so an event can come before OnInitialize or after OnClose, and each one meets the state
// the earlier ones left.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    EnterScratchFolder();
    CByteReader reader(pData, nSize);
    g_pReader = &reader;
    // Declared before pApp and so destroyed after it: the maps give the plug-in addresses inside
    // this window, which must outlast it.
    CTestConfigWindow config;
    auto pApp = std::make_unique<CFuzzApp>();
    // RandomMap takes at least one byte while any are left, so a short input ends the loop by
    // itself and the bound caps a long one.
    for (int nEvents = 0; nEvents < 32 && !reader.Empty(); ++nEvents) {
        CMapStringToString map = RandomMap(reader, config);
        // The map is drawn first. If it used up the input, the choice here is 0 and the last event
        // is OnInitialize.
        switch (reader.Below(10)) {
        case 0:
            pApp->OnInitialize(map);
            break;
        case 1:
            pApp->OnTurnChanged(map);
            break;
        case 2:
            pApp->OnReportLoaded(map);
            break;
        case 3:
            pApp->OnGamesListModified(map);
            break;
        case 4:
            pApp->OnUserCommand(map);
            break;
        case 5: {
            CStringArray row;
            // From 0 to 10 cells, so the filter also meets an empty row.
            for (size_t i = 0, n = reader.Below(11); i < n; ++i)
                row.Add(Value(reader).c_str());
            pApp->OnTableFilter(map, row);
            break;
        }
        case 6:
            pApp->CreateConfig(map);
            break;
        case 7:
            pApp->OnOK(map);
            break;
        case 8:
            pApp->OnAbout(map);
            break;
        default:
            pApp->OnClose();
            break;
        }
        // Checked after each event and not just at the end, so an abort points at the event that
        // broke the register.
        CheckRegister(pApp->m_games);
        // A count other than zero means that the event left its wait cursor calls unbalanced.
        if (AfxGetWaitCursorCount() != 0)
            std::abort();
    }
    // The reader is a local of this call, so the pointer must not outlive it.
    g_pReader = nullptr;
    return 0;
}
