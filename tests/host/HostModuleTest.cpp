// A plug-in that needs a function its libraries do not have (one built for another framework), or
// whose two names of an entry point lead to two functions or lack one, is refused as it loads, with
// the function named, never left to fail at its first call mid-session; a session's shortcut to a
// command a plug-in lacks is refused, and why under one that filters nothing says so.
#include "DataManager.h"
#include "GameData.h"
#include "HostModule.h"
#include "HostPlugin.h"
#include "SampleGame.h"
#include "Session.h"
#include "TempFolder.h"

#include "framework/Framework.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

TEST(HostModuleTest, AModuleNeedingAMissingFunctionIsRefusedAtLoad)
{
    std::string strError;
    void* hModule = OpenModule(SIGHTLINES_UNRESOLVED_MODULE, strError);
    EXPECT_EQ(hModule, nullptr);
    if (hModule)
        CloseModule(hModule);
    EXPECT_NE(strError.find("MissingFromTheFramework"), std::string::npos) << strError;
}

TEST(HostModuleTest, AModuleWhoseTwoNamesOfAnEntryDifferIsRefused)
{
    auto refusal = [](const char* pszModule) {
        try {
            CHostPlugin plugin(pszModule);
        } catch (const CPluginLoadError& error) {
            return std::string(error.what());
        }
        return std::string("loaded");
    };
    std::string strSplit = refusal(SIGHTLINES_SPLIT_MODULE);
    EXPECT_NE(strSplit.find(": OnLoad and _Z6OnLoadv are not one entry"), std::string::npos) << strSplit;
    // One name of the two, the plain one only: the other is named, with the entry it stands for.
    std::string strPlain = refusal(SIGHTLINES_PLAIN_MODULE);
    EXPECT_NE(strPlain.find(" lacks the export _Z6OnLoadv (OnLoad)"), std::string::npos) << strPlain;
}

// A plug-in may give each event a body of its own: each is called through the entry of its name.
TEST(HostModuleTest, EachEventCallsTheEntryOfItsName)
{
    CHostPlugin plugin(SIGHTLINES_ECHO_MODULE);
    std::string strError;
    void* hModule = OpenModule(SIGHTLINES_ECHO_MODULE, strError);
    ASSERT_NE(hModule, nullptr) << strError;
    auto pfnLastCalled = reinterpret_cast<const char* (*)()>(FindExport(hModule, "LastCalled"));
    ASSERT_NE(pfnLastCalled, nullptr);
    CMapStringToString map;
    CStringArray row;
    const std::pair<const char*, std::function<void()>> events[] = {
        {"OnLoad", [&] { plugin.OnLoad(); }},
        {"OnInitialize", [&] { plugin.OnInitialize(map); }},
        {"OnGamesListModified", [&] { plugin.OnGamesListModified(map); }},
        {"OnTurnChanged", [&] { plugin.OnTurnChanged(map); }},
        {"OnReportLoaded", [&] { plugin.OnReportLoaded(map); }},
        {"OnUserCommand", [&] { plugin.OnUserCommand(map); }},
        {"OnAbout", [&] { plugin.OnAbout(map); }},
        {"OnTableFilter", [&] { plugin.OnTableFilter(map, row); }},
        {"CreateConfig", [&] { plugin.CreateConfig(map); }},
        {"OnOK", [&] { plugin.OnOK(map); }},
        {"OnClose", [&] { plugin.OnClose(); }},
    };
    for (const auto& [pszName, call] : events) {
        call();
        EXPECT_STREQ(pfnLastCalled(), pszName);
    }
    CloseModule(hModule);
}

namespace {

// A session on the sample game with a plug-in that declares no menu and filters no table.
class EchoSessionTest : public ::testing::Test
{
protected:
    EchoSessionTest() : m_session(Sample(), {}, SIGHTLINES_ECHO_MODULE, false, m_out, m_err) {}
    ~EchoSessionTest() override { m_session.Quit(); }

    static SGameData Sample()
    {
        SGameData data;
        ParseGameFile("sample game", g_pszSampleGame, data);
        return data;
    }

    // What the module's last event that carries a map was given, a line a key.
    static std::string Heard()
    {
        std::string strError;
        void* hModule = OpenModule(SIGHTLINES_ECHO_MODULE, strError);
        auto pfnLastHeard = hModule ? reinterpret_cast<const char* (*)()>(FindExport(hModule, "LastHeard")) : nullptr;
        std::string strHeard = pfnLastHeard ? pfnLastHeard() : "(no module: " + strError + ")";
        if (hModule)
            CloseModule(hModule);
        return strHeard;
    }

    CTempFolder m_home;
    std::ostringstream m_out, m_err;
    CSession m_session;
};

} // namespace

// Each event is given what the plug-ins' interface gives it, and nothing else.
TEST_F(EchoSessionTest, EachEventIsGivenTheHostsWords)
{
    EXPECT_EQ(Heard(), "DataManager=" + CHostDataManager::Address() + "\nEventMask=0\nMainFrame=0\nMainFramePtr=0\n");
    ASSERT_TRUE(m_session.Execute("open \"Andromeda Rim\" 2")) << m_err.str();
    EXPECT_EQ(Heard(), "GameName=Andromeda Rim\nTurn=2\n");
    ASSERT_TRUE(m_session.Execute("gameslist")) << m_err.str();
    const std::vector<SGame> games = Sample().games;
    std::string strGames = "Count=" + std::to_string(games.size()) + "\n";
    for (size_t i = 0; i < games.size(); ++i)
        strGames += "Game." + std::to_string(i + 1) + "=" + games[i].strName + "\n";
    EXPECT_EQ(Heard(), strGames);
    ASSERT_TRUE(m_session.Execute("reload")) << m_err.str();
    EXPECT_EQ(Heard(), "GameName=Andromeda Rim\nTurn=2\n");
    ASSERT_TRUE(m_session.Execute("config")) << m_err.str();
    std::string strConfig = Heard();
    EXPECT_EQ(strConfig.rfind("Item=", 0), 0u) << strConfig;
    EXPECT_NE(strConfig.find("\nTreeCtrl="), std::string::npos) << strConfig;
    EXPECT_EQ(std::count(strConfig.begin(), strConfig.end(), '\n'), 2) << strConfig;
    ASSERT_TRUE(m_session.Execute("ok")) << m_err.str();
    EXPECT_EQ(Heard(), "");
}

// A plug-in that declares no name is told by its file.
TEST_F(EchoSessionTest, APlugInWithoutANameIsToldByItsFile)
{
    EXPECT_EQ(m_out.str(), std::string("loaded ") + SIGHTLINES_ECHO_MODULE + ", 0 menu commands\n");
}

// A plug-in whose menu lacks a command the session has a shortcut for: the shortcut says so, and
// sends nothing to the plug-in.
TEST_F(EchoSessionTest, AShortcutToACommandThePlugInLacksIsRefused)
{
    ASSERT_TRUE(m_session.Execute("open \"Andromeda Rim\" 1")) << m_err.str();
    EXPECT_FALSE(m_session.Execute("enable"));
    EXPECT_EQ(m_err.str(), "error: the plug-in's menu has no \"Enable\"\n");
    EXPECT_EQ(m_out.str().find("command \"Enable\""), std::string::npos) << m_out.str();
}

// A plug-in that filters no table: every race shows, and why says so, with nothing to explain.
TEST_F(EchoSessionTest, WhyOfAPlugInThatFiltersNothingSaysSo)
{
    ASSERT_TRUE(m_session.Execute("open \"Andromeda Rim\" 1")) << m_err.str();
    m_out.str("");
    ASSERT_TRUE(m_session.Execute("why Krell")) << m_err.str();
    EXPECT_EQ(m_out.str(), "\"Krell\" is shown: the plug-in does not filter the race table\n");
    // Nor is it asked to: the open was the last it heard.
    EXPECT_EQ(Heard(), "GameName=Andromeda Rim\nTurn=1\n");
}
