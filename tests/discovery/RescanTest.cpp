/*
 * Tests what a change of the games list sets off: for a listed game without an entry, the module
 * asks for its turns and scans them from the newest but one downwards. The module's questions are
 * answered through m_dm, and the tests compare the requests made, in order, with those expected. A
 * wait cursor hook notes each busy state in g_busy, which shows that the cursor is put back. The
 * last test covers turn changes that lack a key.
 */
#include "PluginTest.h"

#include <vector>

namespace {

// Global because the hook is a plain function pointer, so its lambda can capture nothing.
std::vector<int> g_busy;

class RescanTest : public PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        g_busy.clear();
        m_pfnOldHook = AfxSetWaitCursorHook([](BOOL bBusy) { g_busy.push_back(bBusy); });
    }
    void TearDown() override
    {
        AfxSetWaitCursorHook(m_pfnOldHook);
        PluginTest::TearDown();
    }
    // Planet scan only, so that each turn visited shows as one request.
    void InitializeWithFlags(const char* pszFlags = "0010")
    {
        m_dm.SetSetting("Sightlines\\flags", pszFlags);
        Initialize();
    }
    void GamesListModified(std::initializer_list<std::pair<const char*, std::string>> keys)
    {
        CMapStringToString map = MakeMap(keys);
        m_module->OnGamesListModified(map);
    }
    // The current game, as OnOK reveals it.
    std::string CurrentGame()
    {
        // What follows the space in the first request OnOK makes is the game and turn, as in
        // "H@2". This takes the recorded calls as well, so check those before asking for the
        // current game.
        CMapStringToString map;
        m_module->OnOK(map);
        std::string strCall = TakeCalls().front();
        return strCall.substr(strCall.find(' ') + 1);
    }

    AFX_WAITCURSORHOOK m_pfnOldHook = nullptr;
};

} // namespace

TEST_F(RescanTest, NewGameIsScannedFromTheNewestTurnButOneDown)
{
    InitializeWithFlags();
    // Of five turns, 4 down to 1 are scanned: the newest, 5, and turn 0 are left out. The single
    // pair in g_busy spans the whole rescan.
    m_dm.Answer("List(Turns)", {{"Count", "5"}});
    GamesListModified({{"Count", "1"}, {"Game.1", "G"}});
    EXPECT_EQ(TakeCalls(), (Calls{"List(Turns) G@0", "List(Planets) G@4", "List(Planets) G@3", "List(Planets) G@2",
                                  "List(Planets) G@1"}));
    EXPECT_EQ(g_busy, (std::vector<int>{1, 0}));
}

TEST_F(RescanTest, InMemoryFlagStopsAtTheFirstTurnNotInMemory)
{
    InitializeWithFlags("0011");
    // Turn 2 is on disk, so the walk ends there, and turn 1 is not reached although it is in
    // memory.
    m_dm.Answer("List(Turns) G@0",
                {{"Count", "5"}, {"5", "InMemory"}, {"4", "InMemory"}, {"3", "InMemory"}, {"2", "OnDisk"}, {"1", "InMemory"}});
    GamesListModified({{"Count", "2"}, {"Game.1", "G"}, {"Game.2", "H"}});
    // H's rescan asks with the turn G's walk stopped at.
    EXPECT_EQ(TakeCalls(), (Calls{"List(Turns) G@0", "List(Planets) G@4", "List(Planets) G@3", "List(Turns) H@2"}));
    EXPECT_EQ(CurrentGame(), "H@4294967295");
}

TEST_F(RescanTest, InMemoryFlagClearLooksAtNoStatus)
{
    InitializeWithFlags("0010");
    // With the last flag clear, turn 2 is scanned although it is on disk.
    m_dm.Answer("List(Turns)", {{"Count", "3"}, {"2", "OnDisk"}});
    GamesListModified({{"Count", "1"}, {"Game.1", "G"}});
    EXPECT_EQ(TakeCalls(), (Calls{"List(Turns) G@0", "List(Planets) G@2", "List(Planets) G@1"}));
}

TEST_F(RescanTest, TooFewTurnsScanNothingAndRestoreTheCursor)
{
    // The empty text stands for no answer at all. With a count of 1 the newest turn is the only
    // one, so none is left below it.
    for (const char* pszCount : {"", "0", "1", "-5", "abc"}) {
        SetUp();
        InitializeWithFlags();
        if (*pszCount)
            m_dm.Answer("List(Turns)", {{"Count", pszCount}});
        GamesListModified({{"Count", "1"}, {"Game.1", "G"}});
        EXPECT_EQ(TakeCalls(), (Calls{"List(Turns) G@0"})) << pszCount;
        EXPECT_EQ(g_busy, (std::vector<int>{1, 0})) << pszCount;
        TearDown();
    }
}

TEST_F(RescanTest, GamesListStopsAtTheFirstMissingItemAndSkipsKnownGames)
{
    InitializeWithFlags();
    m_dm.Answer("List(Turns)", {{"Count", "2"}});
    // Owner Alpha gives Known an entry, which is what makes the later lists pass it over.
    m_dm.Answer("List(Planets) Known@1", {{"Count", "1"}, {"1", "P"}});
    m_dm.Answer("Get(Planet,P)", {{"Owner", "Alpha"}});
    GamesListModified({{"Count", "1"}, {"Game.1", "Known"}});
    TakeCalls();
    GamesListModified({{"Count", "4"}, {"Game.1", "Known"}, {"Game.2", "New"}, {"Game.4", "Unseen"}});
    EXPECT_EQ(TakeCalls(), (Calls{"List(Turns) New@1", "List(Planets) New@1"}));
    // New found no race, so it has no entry and is rescanned at the next change too.
    GamesListModified({{"Count", "2"}, {"Game.1", "Known"}, {"Game.2", "New"}});
    EXPECT_EQ(TakeCalls(), (Calls{"List(Turns) New@1", "List(Planets) New@1"}));
    // Without a Count no item is read, not even Game.1.
    GamesListModified({{"Game.1", "Other"}});
    EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(RescanTest, TurnChangedNeedsBothKeysToScan)
{
    InitializeWithFlags();
    TurnChanged("G", "3");
    TakeCalls();
    // A game without a turn still becomes the current one, but is not scanned.
    CMapStringToString gameOnly = MakeMap({{"GameName", "H"}});
    m_module->OnTurnChanged(gameOnly);
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_EQ(CurrentGame(), "H@4294967295");

    CMapStringToString turnOnly = MakeMap({{"Turn", "9"}});
    m_module->OnTurnChanged(turnOnly);
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_EQ(CurrentGame(), "H@4294967295");
    // The turn stayed at 3: a rescan asks with it.
    GamesListModified({{"Count", "1"}, {"Game.1", "New"}});
    EXPECT_EQ(TakeCalls(), (Calls{"List(Turns) New@3"}));
}
