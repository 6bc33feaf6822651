/*
 * Sends the module's menu commands and checks their effect in three ways: the requests that reach
 * the recording host, the filter's verdict on a race never met, and the race file after closing.
 * TakeCalls hands over the requests recorded since it was last called, so tests call it after the
 * preparing commands too, to keep those out of the next comparison.
 */
#include "PluginTest.h"

namespace {

const char REFRESH_G[] = "Refresh(51467) G@4294967295";

class UserCommandTest : public PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        // Planet scan only, no flag for in-memory turns.
        m_dm.SetSetting("Sightlines\\flags", "1010");
        Initialize();
    }
    // Sets what the host reports as selected: for Alpha and Beta that is Count 2, item 1 Alpha and
    // item 2 Beta. Items are numbered from 1.
    void Select(std::initializer_list<const char*> races)
    {
        KeyList answer{{"Count", std::to_string(races.size())}};
        int i = 0;
        for (const char* psz : races)
            answer.emplace_back(std::to_string(++i), psz);
        m_dm.Answer("Selection(51467,Name)", answer);
    }
};

} // namespace

TEST_F(UserCommandTest, EnableAndDisableSwitchTheGameAndRefreshOnlyOnChange)
{
    Select({"Met"});
    Command("G", "2", "Add race(s)");
    TakeCalls();
    EXPECT_EQ(Filter("G", "Stranger"), 1) << "a new game starts disabled";

    Command("G", "2", "Enable");
    EXPECT_EQ(TakeCalls(), Calls{REFRESH_G});
    // Checks the whole request once, key by key; elsewhere the short text form is enough.
    EXPECT_EQ(m_dm.Requests().back(), (KeyList{{"GameName", "G"},
                                               {"Turn", "4294967295"},
                                               {"Function", "Refresh"},
                                               {"Parameters.Count", "1"},
                                               {"Parameter.1", "51467"}}));
    EXPECT_EQ(Filter("G", "Stranger"), 0);
    // The game is enabled already, so nothing changes and no refresh may follow.
    Command("G", "2", "Enable");
    EXPECT_EQ(TakeCalls(), Calls{});

    Command("G", "2", "Disable");
    EXPECT_EQ(TakeCalls(), Calls{REFRESH_G});
    EXPECT_EQ(Filter("G", "Stranger"), 1);
    Command("G", "2", "Disable");
    EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(UserCommandTest, EnableAndDisableOfAGameWithoutEntry)
{
    // A game without an entry is already filtered like an enabled one, so Enable has nothing to
    // change. Disable does refresh, yet makes no entry.
    Command("G", "1", "Enable");
    EXPECT_EQ(TakeCalls(), Calls{});
    Command("G", "1", "Disable");
    EXPECT_EQ(TakeCalls(), Calls{REFRESH_G});
    EXPECT_EQ(Filter("G", "Stranger"), 0) << "still no entry: filtered";
}

TEST_F(UserCommandTest, AddAndRemoveTheSelectedRaces)
{
    Select({"Alpha", "Beta"});
    Command("G", "7", "Add race(s)");
    EXPECT_EQ(TakeCalls(), (Calls{"Selection(51467,Name) G@7", REFRESH_G}));
    Select({"Beta", "Unrecorded"});
    Command("G", "8", "Remove race(s)");
    EXPECT_EQ(TakeCalls(), (Calls{"Selection(51467,Name) G@8", REFRESH_G}));
    // Beta is gone, and removing Unrecorded, which the game never had, did no harm.
    EXPECT_EQ(CloseAndReadRaceFile(), "-G\r\nAlpha\r\n\r\n");
}

TEST_F(UserCommandTest, SelectionWithoutCountOrWithHolesStillRefreshes)
{
    Command("G", "1", "Add race(s)");
    EXPECT_EQ(TakeCalls(), (Calls{"Selection(51467,Name) G@1", REFRESH_G}));
    EXPECT_EQ(Filter("G", "Stranger"), 0) << "nothing applied, no entry made";

    // Item 1 is counted but missing, so the loop over the items must not stop at the first hole,
    // or Beta would be lost.
    m_dm.Answer("Selection(51467,Name)", {{"Count", "2"}, {"2", "Beta"}});
    Command("G", "1", "Add race(s)");
    TakeCalls();
    // Items it counts but does not hold are applied as empty values: the game gets its entry.
    m_dm.Answer("Selection(51467,Name)", {{"Count", "100"}});
    Command("H", "1", "Add race(s)");
    TakeCalls();
    EXPECT_EQ(Filter("H", "Stranger"), 1) << "an empty value applied makes the entry, disabled";
    // The count's own item is one of them.
    m_dm.Answer("Selection(51467,Name)", {{"Count", "100"}, {"100", "Delta"}});
    // Item 100 of 100 has to be read as well; a loop ending one short would lose Delta.
    Command("I", "1", "Add race(s)");
    TakeCalls();
    // The empty values made entries but leave no race lines: H is saved as a bare header.
    EXPECT_EQ(CloseAndReadRaceFile(), "-G\r\nBeta\r\n\r\n-H\r\n\r\n-I\r\nDelta\r\n\r\n");
}

TEST_F(UserCommandTest, RescanEmptiesTheGameThenScansItsTurns)
{
    Select({"Manual"});
    Command("G", "1", "Add race(s)");
    Command("G", "1", "Enable");
    TakeCalls();
    m_dm.Answer("List(Turns)", {{"Count", "3"}});
    m_dm.Answer("List(Planets) G@1", {{"Count", "1"}, {"1", "P"}});
    m_dm.Answer("Get(Planet,P)", {{"Owner", "Found"}});
    Command("G", "9", "Rescan");
    // The turn list is asked for at the command's own turn, 9. A count of 3 then leads to scans of
    // turns 2 and 1, downwards, and the refresh comes last, when the register is complete.
    EXPECT_EQ(TakeCalls(), (Calls{"List(Turns) G@9", "List(Planets) G@2", "List(Planets) G@1", "Get(Planet,P) G@1",
                                  REFRESH_G}));
    // Manual is gone because the rescan empties the game first, but the game stays enabled.
    EXPECT_EQ(CloseAndReadRaceFile(), "+G\r\nFound\r\n\r\n");
}

TEST_F(UserCommandTest, IncompleteMapsAndUnknownCaptionsDoNothing)
{
    CMapStringToString noCommand = MakeMap({{"GameName", "H"}, {"Turn", "4"}});
    m_module->OnUserCommand(noCommand);
    // Captions must match exactly: another case, a trailing space or a shortened text is no
    // command.
    for (const char* pszCommand : {"enable", "Rescan ", "", "Add race"})
        Command("G", "1", pszCommand);
    EXPECT_EQ(TakeCalls(), Calls{});
    // The map without "Command" still set the current game and turn.
    CMapStringToString okMap;
    m_module->OnOK(okMap);
    EXPECT_EQ(TakeCalls(), Calls{"List(Games) G@4294967295"});
    // Disable sends a refresh even for a game without an entry, so silence here shows that the map
    // without a turn was dropped.
    CMapStringToString noTurn = MakeMap({{"GameName", "H"}, {"Command", "Disable"}});
    m_module->OnUserCommand(noTurn);
    EXPECT_EQ(TakeCalls(), Calls{});
}
