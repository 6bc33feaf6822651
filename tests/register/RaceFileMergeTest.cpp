// Two sessions on one race file: the one that saves last takes in what the other saved meanwhile.
#include "TempFolder.h"
#include "framework/FileFaults.h"
#include "register/GameList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

typedef std::function<void(CGameList&)> Changes;

class RaceFileMergeTest : public ::testing::Test
{
protected:
    void TearDown() override { FxSetFileFaultHook(nullptr); }

    // A session that loaded the race file and has met Zorg since.
    void StartSession(CGameList& games)
    {
        WriteFile("race.ini", "+Andromeda\r\nKrell\r\n\r\n");
        games.Load("race.ini");
        games.AddRace("Andromeda", "Zorg");
    }

    CTempFolder m_folder;
};

} // namespace

TEST_F(RaceFileMergeTest, LastSaveKeepsTheOtherSessionsChanges)
{
    struct Case
    {
        const char* pszName;
        const char* pszFile;  // nullptr: no file when both sessions start
        Changes first, second;
        std::string strExpected;
    };
    const char* pszTwoGames = "+Andromeda\r\nKrell\r\nVorn\r\n\r\n-Veil\r\nSkarn\r\n\r\n";
    const Case cases[] = {
        {"each adds a race to one game", pszTwoGames,
         [](CGameList& g) { g.AddRace("Andromeda", "Zorg"); },
         [](CGameList& g) { g.AddRace("Andromeda", "Aard"); },
         "+Andromeda\r\nAard\r\nKrell\r\nVorn\r\nZorg\r\n\r\n-Veil\r\nSkarn\r\n\r\n"},
        {"one removes, the other adds", pszTwoGames,
         [](CGameList& g) { g.RemoveRace("Andromeda", "Krell"); },
         [](CGameList& g) { g.AddRace("Veil", "Zorg"); },
         "+Andromeda\r\nVorn\r\n\r\n-Veil\r\nSkarn\r\nZorg\r\n\r\n"},
        {"a race the last session removed goes, one the other added stays", pszTwoGames,
         [](CGameList& g) { g.AddRace("Veil", "Zorg"); },
         [](CGameList& g) { g.RemoveRace("Veil", "Skarn"); },
         "+Andromeda\r\nKrell\r\nVorn\r\n\r\n-Veil\r\nZorg\r\n\r\n"},
        {"the other's removal holds through a rescan", pszTwoGames,
         [](CGameList& g) { g.RemoveRace("Andromeda", "Vorn"); },
         [](CGameList& g) { g.ClearRaces("Andromeda"); g.AddRace("Andromeda", "Vorn"); g.AddRace("Andromeda", "Krell"); },
         "+Andromeda\r\nKrell\r\n\r\n-Veil\r\nSkarn\r\n\r\n"},
        {"a flag the last session left as it was", pszTwoGames,
         [](CGameList& g) { g.SetEnabled("Veil", 1); },
         [](CGameList& g) { g.AddRace("Veil", "Zorg"); },
         "+Andromeda\r\nKrell\r\nVorn\r\n\r\n+Veil\r\nSkarn\r\nZorg\r\n\r\n"},
        {"each changes a flag of its own", pszTwoGames,
         [](CGameList& g) { g.SetEnabled("Andromeda", 0); },
         [](CGameList& g) { g.SetEnabled("Veil", 1); },
         "-Andromeda\r\nKrell\r\nVorn\r\n\r\n+Veil\r\nSkarn\r\n\r\n"},
        {"new games: the file's first, then the last session's", pszTwoGames,
         [](CGameList& g) { g.AddRace("First new", "A"); g.SetEnabled("First new", 1); },
         [](CGameList& g) { g.AddRace("Second new", "B"); },
         "+Andromeda\r\nKrell\r\nVorn\r\n\r\n-Veil\r\nSkarn\r\n\r\n+First new\r\nA\r\n\r\n-Second new\r\nB\r\n\r\n"},
        {"one game new to both", pszTwoGames,
         [](CGameList& g) { g.AddRace("New", "A"); g.SetEnabled("New", 1); },
         [](CGameList& g) { g.AddRace("New", "B"); },
         "+Andromeda\r\nKrell\r\nVorn\r\n\r\n-Veil\r\nSkarn\r\n\r\n+New\r\nA\r\nB\r\n\r\n"},
        {"a file that appeared during the session", nullptr,
         [](CGameList& g) { g.AddRace("Andromeda", "Krell"); },
         [](CGameList& g) { g.AddRace("Veil", "Skarn"); g.AddRace("Andromeda", "Zorg"); },
         "-Andromeda\r\nKrell\r\nZorg\r\n\r\n-Veil\r\nSkarn\r\n\r\n"},
        {"nothing changed by the other: the register as it is", pszTwoGames,
         [](CGameList&) {},
         [](CGameList& g) { g.RemoveRace("Andromeda", "Krell"); g.SetEnabled("Veil", 1); },
         "+Andromeda\r\nVorn\r\n\r\n+Veil\r\nSkarn\r\n\r\n"},
    };
    for (const Case& c : cases) {
        std::remove("race.ini");
        if (c.pszFile)
            WriteFile("race.ini", c.pszFile);
        CGameList first, second;
        first.Load("race.ini");
        second.Load("race.ini");
        c.first(first);
        c.second(second);
        ASSERT_TRUE(first.Save("race.ini")) << c.pszName;
        ASSERT_TRUE(second.Save("race.ini")) << c.pszName;
        EXPECT_EQ(ReadFile("race.ini"), c.strExpected) << c.pszName;
        // The session goes on with what it saved: a second save of it changes nothing.
        ASSERT_TRUE(second.Save("race.ini")) << c.pszName;
        EXPECT_EQ(ReadFile("race.ini"), c.strExpected) << c.pszName;
        // ... and the first session, saving again, keeps the second's changes in turn.
        ASSERT_TRUE(first.Save("race.ini")) << c.pszName;
        EXPECT_EQ(ReadFile("race.ini"), c.strExpected) << c.pszName;
    }
}

TEST_F(RaceFileMergeTest, FileGoneSinceTheLoadIsWrittenAsTheSessionHasIt)
{
    CGameList games;
    StartSession(games);
    std::remove("race.ini");
    ASSERT_TRUE(games.Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini"), "+Andromeda\r\nKrell\r\nZorg\r\n\r\n");
}

TEST_F(RaceFileMergeTest, ChangedFileThatCannotBeReadIsNotReplaced)
{
    CGameList games;
    StartSession(games);
    const std::string strTheirs = "+Andromeda\r\nKrell\r\nVorn\r\n\r\n";
    WriteFile("race.ini", strTheirs);
    FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_READ ? 1 : 0; });
    EXPECT_FALSE(games.Save("race.ini"));
    FxSetFileFaultHook(nullptr);
    EXPECT_EQ(ReadFile("race.ini"), strTheirs);
    EXPECT_EQ(TemporaryFiles(m_folder.Path()), std::vector<std::string>{});
    // When the file cannot be told from the one loaded, it is read and compared all the same.
    FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_IDENTITY ? 1 : 0; });
    EXPECT_TRUE(games.Save("race.ini"));
    FxSetFileFaultHook(nullptr);
    EXPECT_EQ(ReadFile("race.ini"), "+Andromeda\r\nKrell\r\nVorn\r\nZorg\r\n\r\n");
}

TEST_F(RaceFileMergeTest, UnchangedFileIsReadOnceOnly)
{
    CGameList games;
    StartSession(games);
    static int s_nReads;
    s_nReads = 0;
    FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_READ ? (++s_nReads, 0) : 0; });
    ASSERT_TRUE(games.Save("race.ini"));
    ASSERT_TRUE(games.Save("race.ini"));
    FxSetFileFaultHook(nullptr);
    EXPECT_EQ(s_nReads, 0);
}
