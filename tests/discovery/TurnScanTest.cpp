/*
 * Checks which questions the module puts to the host when a turn arrives, and what the scan leaves
 * in the race file. A test sets the flags and scripts the host's answers in m_dm, announces a
 * turn, then compares the calls taken, written as question, game and turn, such as "List(Planets)
 * G@3". Taking the calls also clears them, so a later check in the same test sees new ones alone.
 * The race file is read last, after the module is closed.
 */
#include "PluginTest.h"

namespace {

class TurnScanTest : public PluginTest
{
protected:
    void InitializeWithFlags(const char* pszFlags)
    {
        // The setting goes in before Initialize, so that the module finds it when it starts.
        m_dm.SetSetting("Sightlines\\flags", pszFlags);
        Initialize();
    }
};

} // namespace

TEST_F(TurnScanTest, PlanetOwnersThenShipSightings)
{
    InitializeWithFlags("1111");
    m_dm.Answer("List(Planets)", {{"Count", "4"}, {"1", "7"}, {"2", "#12"}, {"3", "12"}, {"4", "30"}});
    m_dm.Answer("Get(Planet,12)", {{"Owner", "Alpha"}});
    m_dm.Answer("Get(Planet,30)", {{"Owner", "Alpha"}});
    m_dm.Answer("Get(Planet,7)", {{"Owner", ""}});
    m_dm.Answer("List(Races)", {{"Count", "5"}, {"1", "Gamma"}, {"2", "Alpha"}, {"3", "Beta"}, {"4", "Delta"},
                                {"5", "Epsilon"}});
    m_dm.Answer("List(ShipTypes,Beta)", {{"Count", "0"}});
    // A count written "0" keeps a race out, but "00" does not: Gamma reaches the race file below
    // and Beta is missing from it.
    m_dm.Answer("List(ShipTypes,Gamma)", {{"Count", "00"}});
    m_dm.Answer("List(ShipTypes,Delta)", {{"Count", "3"}});
    TurnChanged("G", "3");
    // Planets in ascending byte order, "#12" passed over; no ship question for Alpha, met by its planets.
    EXPECT_EQ(TakeCalls(), (Calls{"List(Planets) G@3", "Get(Planet,12) G@3", "Get(Planet,30) G@3",
                                  "Get(Planet,7) G@3", "List(Races) G@3", "List(ShipTypes,Beta) G@3",
                                  "List(ShipTypes,Delta) G@3", "List(ShipTypes,Epsilon) G@3",
                                  "List(ShipTypes,Gamma) G@3"}));
    // One call in full: the parameters are numbered from 1 and their count stands before them.
    // Comparing the list also fixes the order of the keys.
    EXPECT_EQ(m_dm.Requests()[2], (KeyList{{"GameName", "G"},
                                           {"Turn", "3"},
                                           {"Function", "Get"},
                                           {"Parameters.Count", "2"},
                                           {"Parameter.1", "Planet"},
                                           {"Parameter.2", "12"}}));
    // Epsilon's ship question went unanswered: recorded all the same. The new game starts disabled.
    EXPECT_EQ(CloseAndReadRaceFile(), "-G\r\nAlpha\r\nDelta\r\nEpsilon\r\nGamma\r\n\r\n");
}

TEST_F(TurnScanTest, FlagsChooseTheTests)
{
    struct Case
    {
        const char* pszFlags;
        Calls calls;
    };
    // The second digit turns on the questions about races and ships, the third those about
    // planets; with both 0 the host is asked nothing.
    const Case cases[] = {
        {"1001", {}},
        {"1011", {"List(Planets) G@1", "Get(Planet,P) G@1"}},
        {"1101", {"List(Races) G@1", "List(ShipTypes,R) G@1"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh module through SetUp and TearDown called by hand. GoogleTest's
        // own calls still surround the loop, so the fixture must bear two SetUps in a row and two
        // TearDowns.
        SetUp();
        InitializeWithFlags(c.pszFlags);
        m_dm.Answer("List(Planets)", {{"Count", "1"}, {"1", "P"}});
        m_dm.Answer("List(Races)", {{"Count", "1"}, {"1", "R"}});
        TurnChanged("G", "1");
        EXPECT_EQ(TakeCalls(), c.calls) << c.pszFlags;
        TearDown();
    }
}

TEST_F(TurnScanTest, ListsShorterThanTheirCountAndOddCounts)
{
    InitializeWithFlags("1111");
    // Items 2 and 4 are missing: they are passed over, and item 3 is still read.
    m_dm.Answer("List(Planets)", {{"Count", "4"}, {"1", "B"}, {"3", "A"}});
    // A negative count means no items, so "Ignored" gets no ship question.
    m_dm.Answer("List(Races)", {{"Count", "-2"}, {"1", "Ignored"}});
    TurnChanged("G", "2");
    EXPECT_EQ(TakeCalls(), (Calls{"List(Planets) G@2", "Get(Planet,A) G@2", "Get(Planet,B) G@2", "List(Races) G@2"}));

    // A gap before the last item: the last is still asked about.
    m_dm.Answer("List(Planets)", {{"Count", "3"}, {"1", "B"}, {"3", "A"}});
    m_dm.Answer("List(Races)", {{"Count", "0"}});
    // The same game and turn announced again is scanned again, which lets one test try several
    // answers.
    TurnChanged("G", "2");
    EXPECT_EQ(TakeCalls(), (Calls{"List(Planets) G@2", "Get(Planet,A) G@2", "Get(Planet,B) G@2", "List(Races) G@2"}));

    // A count past every key the answer holds has them all read: only keys as the host numbers its
    // items count, and "01" is not item 1.
    m_dm.Answer("List(Planets)", {{"Count", "20"}, {"1", "B"}, {"01", "Padded"}, {"3", "A"}});
    m_dm.Answer("List(Races)", {{"Count", "0"}});
    TurnChanged("G", "2");
    EXPECT_EQ(TakeCalls(), (Calls{"List(Planets) G@2", "Get(Planet,A) G@2", "Get(Planet,B) G@2", "List(Races) G@2"}));

    // Past the items present, however many there are: every one read, not only the first ten.
    KeyList items = {{"Count", "30"}};
    Calls many = {"List(Planets) G@2"};
    for (int i = 1; i <= 12; ++i) {
        // The zero in "P01" to "P09" makes byte order agree with number order; without it "P10"
        // would be asked about before "P2" and the expected list would be wrong.
        std::string strName = "P" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        items.emplace_back(std::to_string(i), strName);
        many.push_back("Get(Planet," + strName + ") G@2");
    }
    many.push_back("List(Races) G@2");
    m_dm.Answer("List(Planets)", items);
    m_dm.Answer("List(Races)", {{"Count", "0"}});
    TurnChanged("G", "2");
    EXPECT_EQ(TakeCalls(), many);

    // A count past the largest number is that number: the item numbered with it is read, the next is not.
    m_dm.Answer("List(Planets)", {{"Count", "99999999999"},
                                  {"1", "Z"},
                                  {"100", "Far"},
                                  {"2147483647", "Last"},
                                  {"2147483648", "Past"}});
    // Three races are promised and none is given: the list is asked for and no ship question
    // follows.
    m_dm.Answer("List(Races)", {{"Count", "3"}});
    TurnChanged("G", "2");
    EXPECT_EQ(TakeCalls(), (Calls{"List(Planets) G@2", "Get(Planet,Far) G@2", "Get(Planet,Last) G@2", "Get(Planet,Z) G@2",
                                  "List(Races) G@2"}));
}

TEST_F(TurnScanTest, RaceAlreadyRecordedIsNotAskedAbout)
{
    InitializeWithFlags("1101");
    m_dm.Answer("List(Races)", {{"Count", "2"}, {"1", "Known"}, {"2", "New"}});
    m_dm.Answer("List(ShipTypes,Known)", {{"Count", "1"}});
    // This turn records both races, Known for its count of 1 and New because its ship question has
    // no answer. That leaves nothing to ask about either on turn 2.
    TurnChanged("G", "1");
    TakeCalls();
    TurnChanged("G", "2");
    EXPECT_EQ(TakeCalls(), (Calls{"List(Races) G@2"}));
    EXPECT_EQ(CloseAndReadRaceFile(), "-G\r\nKnown\r\nNew\r\n\r\n");
}

TEST_F(TurnScanTest, TurnTextWithoutDigitsIsTurnZero)
{
    InitializeWithFlags("1011");
    TurnChanged("G", "");
    TurnChanged("G", "x7");
    // Leading spaces are skipped and reading stops at the first character that is no digit, so "
    // 8th" is turn 8, while "x7" stops at once and gives 0.
    TurnChanged("G", " 8th");
    EXPECT_EQ(TakeCalls(), (Calls{"List(Planets) G@0", "List(Planets) G@0", "List(Planets) G@8"}));
}

TEST_F(TurnScanTest, ReportLoadedScansAsTurnChangedDoes)
{
    InitializeWithFlags("1011");
    CMapStringToString map = MakeMap({{"GameName", "G"}, {"Turn", "5"}});
    m_module->OnReportLoaded(map);
    EXPECT_EQ(TakeCalls(), (Calls{"List(Planets) G@5"}));
}

TEST_F(TurnScanTest, OnlyOwnersAreRecordedAndOnlyALeadingHashPassesAPlanetOver)
{
    struct Case
    {
        const char* pszName;
        std::vector<std::pair<std::string, std::string>> planets;  // id, owner
        const char* pszRaceFile;
        // What the filter answers for a race that is not recorded: 1 once the scan has entered the
        // game as disabled ("-G"), 0 while the game has no entry.
        int bStrangerShown;
    };
    const Case cases[] = {
        // No entry: the game stays filtered, is rescanned later, and has no block in the race file.
        {"unowned planets only", {{"7", ""}, {"8", ""}}, "", 0},
        {"hash inside an id", {{"A#1", "Zorg"}, {"#2", "Skarn"}}, "-G\r\nZorg\r\n\r\n", 1},
    };
    for (const Case& c : cases) {
        SetUp();
        InitializeWithFlags("1111");
        KeyList list = {{"Count", std::to_string(c.planets.size())}};
        for (size_t i = 0; i < c.planets.size(); ++i) {
            list.emplace_back(std::to_string(i + 1), c.planets[i].first);
            // Even the planet "#2" gets an answer, so if it were asked about, its owner Skarn
            // would turn up in the race file and fail the case.
            m_dm.Answer("Get(Planet," + c.planets[i].first + ")", {{"Owner", c.planets[i].second}});
        }
        m_dm.Answer("List(Planets)", list);
        TurnChanged("G", "3");
        EXPECT_EQ(Filter("G", "Stranger"), c.bStrangerShown) << c.pszName;
        EXPECT_EQ(CloseAndReadRaceFile(), c.pszRaceFile) << c.pszName;
    }
}
