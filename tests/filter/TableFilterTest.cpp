/*
 * Checks which rows of table 13 the module shows, given the game's state, its met races, the
 * relation and the flags. The filter returns 1 to show a row and 0 to hide it, and also remembers
 * the row's game. As that can't be read directly, the tests call OnOK and look at the game named
 * in the request it sends.
 */
#include "PluginTest.h"

namespace {

class TableFilterTest : public PluginTest
{
protected:
    // Game "On" enabled and "Off" disabled, each with the race "Met".
    void SetUpGames(const char* pszFlags)
    {
        m_dm.SetSetting("Sightlines\\flags", pszFlags);
        WriteFile(m_folder.RaceFile(), "+On\r\nMet\r\n\r\n-Off\r\nMet\r\n\r\n");
        Initialize();
    }
};

} // namespace

TEST_F(TableFilterTest, ShowsMetRacesOfEnabledGames)
{
    struct Case
    {
        const char* pszFlags;
        const char* pszGame;
        const char* pszRace;
        const char* pszRelation;
        int nShown;
    };
    // A disabled game shows every row. An enabled one shows met races, and strangers only when the
    // relation is exactly "War" and the first flag is 1. A game without an entry is filtered like
    // an enabled one that has met nobody.
    const Case cases[] = {
        {"1111", "On", "Met", "Peace", 1},      {"1111", "On", "Stranger", "Peace", 0},
        {"1111", "On", "Stranger", "War", 1},   {"0111", "On", "Stranger", "War", 0},
        {"1111", "On", "Stranger", "war", 0},   {"1111", "On", "Stranger", "War ", 0},
        {"0111", "On", "Met", "War", 1},        {"1111", "Off", "Stranger", "Peace", 1},
        {"0111", "Off", "Stranger", "War", 1},  {"1111", "Absent", "Met", "Peace", 0},
        {"1111", "Absent", "Stranger", "War", 1}, {"0111", "Absent", "Stranger", "War", 0},
    };
    for (const Case& c : cases) {
        SetUp();
        SetUpGames(c.pszFlags);
        EXPECT_EQ(Filter(c.pszGame, c.pszRace, c.pszRelation), c.nShown)
            << c.pszFlags << " " << c.pszGame << " " << c.pszRace << " " << c.pszRelation;
        // Filtering a row must not send the host any request.
        EXPECT_EQ(TakeCalls(), Calls{});
        TearDown();
    }
}

TEST_F(TableFilterTest, ShortRowsReadMissingCellsAsEmpty)
{
    SetUpGames("1111");
    CMapStringToString map = MakeMap({{"ID", "13"}, {"GameName", "On"}});
    CStringArray row;
    EXPECT_EQ(m_module->OnTableFilter(map, row), 0);
    row.Add("Met");
    EXPECT_EQ(m_module->OnTableFilter(map, row), 1);
    row.SetAt(0, "Stranger");
    // Eight cells end at index 7, so the relation in cell 8 is missing and the stranger does not
    // count as at war.
    row.SetSize(8);
    EXPECT_EQ(m_module->OnTableFilter(map, row), 0);
}

TEST_F(TableFilterTest, OtherTablesAreLeftAloneAndTheGameFollowsTheRows)
{
    SetUpGames("1111");
    CStringArray row;
    row.Add("Stranger");
    // The id is compared as text, so a leading zero or a trailing space makes it another table,
    // whose rows are shown.
    for (const char* pszId : {"12", "", "013", "13 "}) {
        CMapStringToString map = MakeMap({{"ID", pszId}, {"GameName", "Other"}});
        EXPECT_EQ(m_module->OnTableFilter(map, row), 1) << pszId;
    }
    CMapStringToString noId = MakeMap({{"GameName", "Other"}});
    EXPECT_EQ(m_module->OnTableFilter(noId, row), 1);
    CMapStringToString okMap;
    // The empty game in this request proves that the rows above did not make "Other" the current
    // game.
    m_module->OnOK(okMap);
    EXPECT_EQ(TakeCalls(), (Calls{"List(Games) @4294967295"}));

    Filter("On", "Met");
    m_module->OnOK(okMap);
    EXPECT_EQ(TakeCalls(), (Calls{"List(Games) On@4294967295"}));
    // A row of table 13 without a game belongs to the game with the empty name.
    CMapStringToString noGame = MakeMap({{"ID", "13"}});
    EXPECT_EQ(m_module->OnTableFilter(noGame, row), 0);
    m_module->OnOK(okMap);
    EXPECT_EQ(TakeCalls(), (Calls{"List(Games) @4294967295"}));
}

// The platform compares these texts as C strings: they end at the first NUL.
TEST_F(TableFilterTest, LiteralTextsEndAtTheFirstNul)
{
    SetUpGames("1111");
    CMapStringToString map = MakeMap({{"GameName", "On"}});
    // The explicit length keeps the NUL and the text behind it in the string: 2 + 1 + 4 = 7
    // characters.
    map.SetAt("ID", CString("13\0junk", 7));
    CStringArray row;
    row.SetSize(9);
    row[0] = "Stranger";
    row[8] = CString("War\0junk", 8);
    EXPECT_EQ(m_module->OnTableFilter(map, row), 1) << "at war";
    row[8] = "Peace";
    EXPECT_EQ(m_module->OnTableFilter(map, row), 0) << "table 13, filtered";

    CMapStringToString command = MakeMap({{"GameName", "Off"}, {"Turn", "1"}});
    command.SetAt("Command", CString("Enable\0junk", 11));
    m_module->OnUserCommand(command);
    // The refresh shows that the command was taken as "Enable", since Off was disabled before.
    EXPECT_EQ(TakeCalls(), (Calls{"Refresh(51467) Off@4294967295"}));
}
