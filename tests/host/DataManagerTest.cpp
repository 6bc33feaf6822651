// The host's answers to requests it cannot answer: each one said in LastError, in words that name
// what was missing, and nothing else answered.
#include "DataManager.h"
#include "SampleGame.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CQuietEvents : public CEngineEvents
{
public:
    void OnTrace(const CMapStringToString&, int) override {}
    void OnBusy(const SBusyState&) override {}
    void OnBusyEnd(const SBusyState&) override {}
    void OnRefresh(const std::string&) override {}
    void OnSettingsFailed(const std::string&) override {}
    void OnSettingsWarning(const std::string&) override {}
};

} // namespace

TEST(DataManagerTest, ARequestThatCannotBeAnsweredSaysWhy)
{
    CTempFolder folder;
    SGameData data;
    ParseGameFile("sample game", g_pszSampleGame, data);
    CSettingsStore settings(folder.Path() + "/settings.json");
    CQuietEvents events;
    CHostDataManager manager(data, settings, events);
    struct SCase
    {
        std::vector<std::pair<const char*, const char*>> request;
        const char* pszKey; // the answer's key, or "LastError"
        const char* pszValue;
    };
    const SCase cases[] = {
        {{{"Function", "ReadRegistry"}}, "LastError", "no setting named"},
        {{{"Function", "ReadRegistry"}, {"Name", "Missing"}}, "LastError", "no setting Missing"},
        {{{"Function", "Get"}, {"GameName", "Nowhere"}, {"Turn", "1"}}, "LastError", "no game Nowhere"},
        {{{"Function", "Get"}, {"GameName", "Andromeda Rim"}, {"Turn", "9"}}, "LastError", "no turn 9"},
        {{{"Function", "Get"}, {"GameName", "Andromeda Rim"}, {"Turn", "1"}, {"Parameters.Count", "1"},
          {"Parameter.1", "Planet"}},
         "LastError", "Get takes Planet and an identifier"},
        {{{"Function", "Get"}, {"GameName", "Andromeda Rim"}, {"Turn", "1"}, {"Parameters.Count", "2"},
          {"Parameter.1", "Planet"}, {"Parameter.2", "999"}},
         "LastError", "no planet 999"},
        {{{"Function", "Get"}, {"GameName", "Andromeda Rim"}, {"Turn", "1"}, {"Parameters.Count", "2"},
          {"Parameter.1", "Planet"}, {"Parameter.2", "12"}},
         "Owner", "Velari"},
        {{{"Function", "Selection"}, {"Parameters.Count", "1"}, {"Parameter.1", "18"}}, "LastError",
         "Selection takes a plug-in number and Name"},
        {{{"Function", "Frobnicate"}}, "LastError", "unknown function Frobnicate"},
        {{{"Function", "List"}, {"GameName", "Andromeda Rim"}, {"Turn", "9"}, {"Parameters.Count", "1"},
          {"Parameter.1", "Planets"}},
         "LastError", "no turn 9"},
        {{{"Function", "List"}, {"GameName", "Andromeda Rim"}, {"Turn", "1"}, {"Parameters.Count", "2"},
          {"Parameter.1", "ShipTypes"}, {"Parameter.2", "Nobody"}},
         "LastError", "no race Nobody"},
        {{{"Function", "List"}, {"GameName", "Andromeda Rim"}, {"Turn", "1"}, {"Parameters.Count", "1"},
          {"Parameter.1", "Weapons"}},
         "LastError", "unknown list Weapons"},
        {{{"Function", "List"}, {"GameName", "Andromeda Rim"}, {"Turn", "1"}, {"Parameters.Count", "2"},
          {"Parameter.1", "ShipTypes"}, {"Parameter.2", "Velari"}},
         "Count", "4"},
    };
    for (const SCase& c : cases) {
        CMapStringToString map;
        for (const auto& key : c.request)
            map.SetAt(key.first, key.second);
        CHostDataManager::EntryPoint(map);
        CString strValue;
        EXPECT_TRUE(map.Lookup(c.pszKey, strValue)) << c.pszValue;
        EXPECT_EQ(std::string(strValue.Str()), c.pszValue);
        if (std::string(c.pszKey) != "LastError")
            EXPECT_FALSE(map.Lookup("LastError", strValue)) << strValue.Str();
        else
            EXPECT_EQ(map.GetCount(), static_cast<int>(c.request.size()) + 1) << c.pszValue;
    }
}
