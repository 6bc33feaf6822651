// The host's answers to requests it cannot answer: each one said in LastError, in words that name
// what was missing, and nothing else answered.
#include "DataManager.h"
#include "SampleGame.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A request as the plug-in sends it: a game and turn when given, then the parameters.
CMapStringToString Request(const char* pszFunction, const char* pszGame, const char* pszTurn,
                           const std::vector<const char*>& parameters)
{
    CMapStringToString map;
    map.SetAt("Function", pszFunction);
    // A null game or turn leaves its key out of the request altogether, which is not the same as
    // an empty value.
    if (pszGame)
        map.SetAt("GameName", pszGame);
    if (pszTurn)
        map.SetAt("Turn", pszTurn);
    // Parameters are numbered from 1: {"Planet", "12"} becomes Parameters.Count "2", Parameter.1
    // "Planet" and Parameter.2 "12". An empty list sends no count either.
    if (!parameters.empty()) {
        map.SetAt("Parameters.Count", std::to_string(parameters.size()).c_str());
        for (size_t k = 0; k < parameters.size(); ++k)
            map.SetAt(("Parameter." + std::to_string(k + 1)).c_str(), parameters[k]);
    }
    return map;
}

// A request for a setting of the plug-in's: its name, and for a write its value under that name.
CMapStringToString SettingRequest(const char* pszFunction, const char* pszName, const char* pszValue = nullptr)
{
    CMapStringToString map = Request(pszFunction, nullptr, nullptr, {});
    map.SetAt("Name", pszName);
    if (pszValue)
        map.SetAt(pszName, pszValue);
    return map;
}

} // namespace

TEST(DataManagerTest, ARequestThatCannotBeAnsweredSaysWhy)
{
    CTempFolder folder;
    SGameData data;
    ParseGameFile("sample game", g_pszSampleGame, data);
    CSettingsStore settings(folder.Path() + "/settings.json");
    CQuietEvents events;
    CHostDataManager manager(data, settings, events);
    const char* const pszRim = "Andromeda Rim";
    struct SCase
    {
        CMapStringToString request;
        const char* pszKey; // the answer's key, or "LastError"
        const char* pszValue;
    };
    CMapStringToString named = SettingRequest("ReadRegistry", "Missing");
    // A count past any real one: no more parameters are looked for than a request can hold.
    CMapStringToString countless = Request("Get", pszRim, "1", {"Planet", "12"});
    countless.SetAt("Parameters.Count", "2147483647");
    const SCase cases[] = {
        {Request("ReadRegistry", nullptr, nullptr, {}), "LastError", "no setting named"},
        {named, "LastError", "no setting Missing"},
        {Request("Get", "Nowhere", "1", {}), "LastError", "no game Nowhere"},
        {Request("Get", pszRim, "9", {}), "LastError", "no turn 9"},
        {Request("Get", pszRim, "1", {"Planet"}), "LastError", "Get takes Planet and an identifier"},
        {Request("Get", pszRim, "1", {"Planet", "12", "13"}), "LastError", "Get takes Planet and an identifier"},
        {Request("Get", pszRim, "1", {"Planet", "999"}), "LastError", "no planet 999"},
        {Request("Get", pszRim, "1", {"Planet", "12"}), "Owner", "Velari"},
        {countless, "LastError", "Get takes Planet and an identifier"},
        {Request("Selection", nullptr, nullptr, {"18"}), "LastError", "Selection takes a plug-in number and Name"},
        {Request("Selection", nullptr, nullptr, {"18", "Name", "Player"}), "LastError",
         "Selection takes a plug-in number and Name"},
        {Request("Selection", nullptr, nullptr, {"18", "Player"}), "LastError",
         "Selection takes a plug-in number and Name"},
        {Request("Frobnicate", nullptr, nullptr, {}), "LastError", "unknown function Frobnicate"},
        {Request("List", pszRim, "9", {"Planets"}), "LastError", "no turn 9"},
        {Request("List", pszRim, "1", {"ShipTypes", "Nobody"}), "LastError", "no race Nobody"},
        {Request("List", pszRim, "1", {"Weapons"}), "LastError", "unknown list Weapons"},
        {Request("List", pszRim, "1", {"Turns", "1"}), "LastError", "unknown list Turns"},
        {Request("List", pszRim, "1", {"ShipTypes"}), "LastError", "unknown list ShipTypes"},
        {Request("List", pszRim, "1", {"Planets", "12"}), "LastError", "unknown list Planets"},
        {Request("List", pszRim, "1", {"Races", "Velari"}), "LastError", "unknown list Races"},
        {Request("List", pszRim, "1", {"ShipTypes", "Velari"}), "Count", "4"},
    };
    for (const SCase& c : cases) {
        CMapStringToString map = c.request;
        CHostDataManager::EntryPoint(map);
        CString strValue;
        EXPECT_TRUE(map.Lookup(c.pszKey, strValue)) << c.pszValue;
        EXPECT_EQ(std::string(strValue.Str()), c.pszValue);
        if (std::string(c.pszKey) != "LastError")
            EXPECT_FALSE(map.Lookup("LastError", strValue)) << strValue.Str();
        else
            EXPECT_EQ(map.GetCount(), c.request.GetCount() + 1) << c.pszValue;
    }
}

// A plug-in's setting comes back in the code page it was written in; the settings file holds it in
// UTF-8, as an editor shows it.
TEST(DataManagerTest, ASettingInCyrillicIsReadBackAsWritten)
{
    CTempFolder folder;
    SGameData data;
    CSettingsStore settings(folder.Path() + "/settings.json");
    CQuietEvents events;
    CHostDataManager manager(data, settings, events);
    const char* const pszName = "Sightlines\\\xe8\xe3\xf0\xe0";   // "игра"
    const char* const pszValue = "\xc7\xe5\xec\xeb\xff\xed\xe5"; // "Земляне"
    CMapStringToString write = SettingRequest("WriteRegistry", pszName, pszValue);
    CHostDataManager::EntryPoint(write);
    CString strValue;
    EXPECT_FALSE(write.Lookup("LastError", strValue)) << strValue.Str();
    EXPECT_NE(ReadFile(folder.Path() + "/settings.json").find("\xd0\x97\xd0\xb5\xd0\xbc\xd0\xbb\xd1\x8f\xd0\xbd\xd0\xb5"),
              std::string::npos);
    CMapStringToString read = SettingRequest("ReadRegistry", pszName);
    CHostDataManager::EntryPoint(read);
    ASSERT_TRUE(read.Lookup(pszName, strValue));
    EXPECT_EQ(std::string(strValue.Str()), pszValue);
}

// A setting that cannot be written is said in the answer, and the setting is not kept as if it were.
TEST(DataManagerTest, ASettingThatCannotBeWrittenIsSaidToBe)
{
    CTempFolder folder;
    SGameData data;
    CSettingsStore settings(folder.Path() + "/no folder/settings.json");
    CQuietEvents events;
    CHostDataManager manager(data, settings, events);
    CMapStringToString write = SettingRequest("WriteRegistry", "Sightlines\\flags", "0000");
    CHostDataManager::EntryPoint(write);
    CString strValue;
    ASSERT_TRUE(write.Lookup("LastError", strValue));
    EXPECT_EQ(std::string(strValue.Str()), "the settings cannot be written");
    EXPECT_TRUE(manager.SettingsFailed());
    CMapStringToString read = SettingRequest("ReadRegistry", "Sightlines\\flags");
    CHostDataManager::EntryPoint(read);
    EXPECT_TRUE(read.Lookup("LastError", strValue));
}

// The turns list: the count is the newest turn's number, and each turn says where it is for itself;
// one that says nothing is in memory, whatever the turn before it said.
TEST(DataManagerTest, TheTurnsListTellsEachTurnWhereItIs)
{
    CTempFolder folder;
    SGameData data;
    ParseGameFile("game", R"({"games": [{"name": "G", "races": [], "turns": [
        {"number": 3, "inMemory": false, "planets": [], "races": []},
        {"number": 5, "planets": [], "races": []}]}]})",
                  data);
    CSettingsStore settings(folder.Path() + "/settings.json");
    CQuietEvents events;
    CHostDataManager manager(data, settings, events);
    CMapStringToString map = Request("List", "G", "5", {"Turns"});
    CHostDataManager::EntryPoint(map);
    CString strValue;
    EXPECT_FALSE(map.Lookup("LastError", strValue)) << strValue.Str();
    std::vector<std::string> answer;
    for (const char* pszKey : {"Count", "3", "4", "5"})
        answer.push_back(map.Lookup(pszKey, strValue) ? strValue.Str() : "-");
    EXPECT_EQ(answer, (std::vector<std::string>{"5", "OnDisk", "-", "InMemory"}));
}
