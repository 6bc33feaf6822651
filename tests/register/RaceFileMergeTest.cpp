// Two sessions on one race file: the one that saves last takes in what the other saved meanwhile.
#include "TempFolder.h"
#ifndef _WIN32
#include "OrdinaryUser.h"

#include <sys/stat.h>
#endif
#include "framework/FileFaults.h"
#include "framework/SaveReport.h"
#include "register/GameList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>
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
        {"the other removed a game's last race: it goes here too", pszTwoGames,
         [](CGameList& g) { g.RemoveRace("Veil", "Skarn"); },
         [](CGameList& g) { g.AddRace("Andromeda", "Zorg"); },
         "+Andromeda\r\nKrell\r\nVorn\r\nZorg\r\n\r\n-Veil\r\n\r\n"},
        {"the other emptied a game the last session added to", pszTwoGames,
         [](CGameList& g) { g.RemoveRace("Veil", "Skarn"); g.SetEnabled("Veil", 1); },
         [](CGameList& g) { g.AddRace("Veil", "Zorg"); },
         "+Andromeda\r\nKrell\r\nVorn\r\n\r\n+Veil\r\nZorg\r\n\r\n"},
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

// A game whose last race one host removed stays named without races in the file, through that
// host's later sessions: a host that loaded it before then does not bring its races back.
TEST_F(RaceFileMergeTest, GameEmptiedByAnotherHostStaysEmpty)
{
    WriteFile("race.ini", "+Andromeda\r\nKrell\r\n\r\n-Veil\r\nSkarn\r\n\r\n");
    CGameList stale;
    stale.Load("race.ini");
    {
        CGameList first;
        first.Load("race.ini");
        first.RemoveRace("Veil", "Skarn");
        ASSERT_TRUE(first.Save("race.ini"));
    }
    CGameList next;
    next.Load("race.ini");
    EXPECT_FALSE(next.HasGame("Veil"));
    next.AddRace("Andromeda", "Vorn");
    ASSERT_TRUE(next.Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini"), "+Andromeda\r\nKrell\r\nVorn\r\n\r\n-Veil\r\n\r\n");
    stale.AddRace("Andromeda", "Zorg");
    ASSERT_TRUE(stale.Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini"), "+Andromeda\r\nKrell\r\nVorn\r\nZorg\r\n\r\n-Veil\r\n\r\n");
}

// A host that never had the emptied game passes its header on, and makes no entry for it: the
// game still counts as enabled there, its flag that of the host that emptied it.
TEST_F(RaceFileMergeTest, GameEmptiedBeforeAHostKnewItStaysNamedThroughIt)
{
    WriteFile("race.ini", "+Andromeda\r\nKrell\r\n\r\n");
    CGameList early;
    early.Load("race.ini");
    WriteFile("race.ini", "+Andromeda\r\nKrell\r\n\r\n-Veil\r\nSkarn\r\n\r\n");
    CGameList stale, emptied;
    stale.Load("race.ini");
    emptied.Load("race.ini");
    emptied.RemoveRace("Veil", "Skarn");
    ASSERT_TRUE(emptied.Save("race.ini"));
    early.AddRace("Andromeda", "Vorn");
    ASSERT_TRUE(early.Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini"), "+Andromeda\r\nKrell\r\nVorn\r\n\r\n-Veil\r\n\r\n");
    EXPECT_FALSE(early.HasGame("Veil"));
    EXPECT_EQ(early.IsEnabled("Veil"), 1);
    // The host that emptied it switches its filtering on; the others pass that on as well.
    emptied.SetEnabled("Veil", 1);
    ASSERT_TRUE(emptied.Save("race.ini"));
    ASSERT_TRUE(early.Save("race.ini"));
    stale.AddRace("Andromeda", "Zorg");
    ASSERT_TRUE(stale.Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini"), "+Andromeda\r\nKrell\r\nVorn\r\nZorg\r\n\r\n+Veil\r\n\r\n");
}

// A header a cut file shows without its races is no removal: no save passes it on, so no host
// that has the game's races drops them for it.
TEST_F(RaceFileMergeTest, HeaderOfACutFileIsNotPassedOn)
{
    const char* pszCut = "+Andromeda\r\nKrell\r\n\r\n-Veil\r\n";
    for (bool bLoaded : {true, false}) {
        WriteFile("race.ini", bLoaded ? pszCut : "+Andromeda\r\nKrell\r\n\r\n");
        CGameList games;
        games.Load("race.ini");
        WriteFile("race.ini", pszCut);
        games.AddRace("Andromeda", "Zorg");
        ASSERT_TRUE(games.Save("race.ini"));
        EXPECT_EQ(ReadFile("race.ini"), "+Andromeda\r\nKrell\r\nZorg\r\n\r\n") << (bLoaded ? "loaded" : "on disk");
    }
}

// A file that another program takes away between the save's look at it and its read has nothing to
// take in: the save writes what this session holds, as for a file gone before the save.
TEST_F(RaceFileMergeTest, FileGoneBeforeItsReadIsWrittenAsThisSessionHoldsIt)
{
    CGameList games;
    StartSession(games);
    WriteFileLater("race.ini", "+Andromeda\r\nKrell\r\nVorn\r\n\r\n");
    // The first open is the save's own, the second the read of the file as it is now.
    static int s_nOpens;
    s_nOpens = 0;
    FxSetFileFaultHook([](FX_FILE_STEP n) {
        if (n == FX_FILE_OPEN && ++s_nOpens == 2)
            std::remove("race.ini");
        return 0;
    });
    ASSERT_TRUE(games.Save("race.ini"));
    EXPECT_EQ(s_nOpens, 2);
    EXPECT_EQ(ReadFile("race.ini"), "+Andromeda\r\nKrell\r\nZorg\r\n\r\n");
}

// A session that saves twice compares the second save with what its first wrote, though the first
// was put in place without its folder synced, or the file it read could not be told apart from
// others: a race it saved and removed since goes, though another save kept it.
TEST_F(RaceFileMergeTest, SecondSaveComparesWithTheFirst)
{
    enum EFirst { synced, notSynced, readUnknown };
    for (EFirst nFirst : {synced, notSynced, readUnknown}) {
        CGameList games;
        if (nFirst == readUnknown)
            FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_IDENTITY ? 1 : 0; });
        StartSession(games);
        FxSetFileFaultHook(nullptr);
        if (nFirst == notSynced)
            FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_SYNC_FOLDER ? 1 : 0; });
        EXPECT_EQ(games.Save("race.ini"), nFirst == notSynced ? FALSE : TRUE) << nFirst;
        FxSetFileFaultHook(nullptr);
        CStringArray reports;
        FxTakeSaveReports("race.ini", reports);
        ASSERT_EQ(ReadFile("race.ini"), "+Andromeda\r\nKrell\r\nZorg\r\n\r\n") << nFirst;
        WriteFileLater("race.ini", "+Andromeda\r\nKrell\r\nVorn\r\nZorg\r\n\r\n");
        games.RemoveRace("Andromeda", "Zorg");
        ASSERT_TRUE(games.Save("race.ini"));
        EXPECT_EQ(ReadFile("race.ini"), "+Andromeda\r\nKrell\r\nVorn\r\n\r\n") << nFirst;
    }
}

// The games another save added join the register's chain: a game added after them is written
// with them, and none is dropped.
TEST_F(RaceFileMergeTest, GameAddedAfterAMergeIsSavedWithTheOthersGames)
{
    CGameList games;
    StartSession(games);
    WriteFileLater("race.ini", "+Andromeda\r\nKrell\r\n\r\n-Veil\r\nSkarn\r\n\r\n");
    ASSERT_TRUE(games.Save("race.ini"));
    games.AddRace("Pegasus", "Oshenni");
    ASSERT_TRUE(games.Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini"),
              "+Andromeda\r\nKrell\r\nZorg\r\n\r\n-Veil\r\nSkarn\r\n\r\n-Pegasus\r\nOshenni\r\n\r\n");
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
    // Nor one that cannot even be opened, whatever the reason: the save's first open is its new
    // file's, the next the changed file's.
    static int s_nOpens;
    s_nOpens = 0;
    FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_OPEN && ++s_nOpens >= 2 ? 1 : 0; });
    EXPECT_FALSE(games.Save("race.ini"));
    FxSetFileFaultHook(nullptr);
    EXPECT_EQ(ReadFile("race.ini"), strTheirs);
    // When the file cannot be told from the one loaded, it is read and compared all the same.
    FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_IDENTITY ? 1 : 0; });
    EXPECT_TRUE(games.Save("race.ini"));
    FxSetFileFaultHook(nullptr);
    EXPECT_EQ(ReadFile("race.ini"), "+Andromeda\r\nKrell\r\nVorn\r\nZorg\r\n\r\n");
#ifndef _WIN32
    // Another program left it changed and writable only: it cannot be opened to be read.
    std::string strFolder = m_folder.Path();
    EXPECT_EQ(RunAsOrdinaryUser(strFolder,
                                [&] {
                                    CGameList mine;
                                    StartSession(mine);
                                    WriteFile("race.ini", strTheirs);
                                    ::chmod("race.ini", 0200);
                                    std::string strWrong;
                                    if (mine.Save("race.ini"))
                                        strWrong += "saved over a file it could not read; ";
                                    ::chmod("race.ini", 0600);
                                    if (ReadFile("race.ini") != strTheirs)
                                        strWrong += "its races lost";
                                    return strWrong;
                                }),
              "");
#endif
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

namespace {

const char LOADED[] = "+G1\r\nAlpha\r\nBeta\r\nGamma\r\n\r\n-G2\r\nAlpha\r\n\r\n";

std::string Reports(const char* pszPath)
{
    CStringArray reports;
    FxTakeSaveReports(pszPath, reports);
    std::string strAll;
    for (int i = 0; i < reports.GetSize(); ++i)
        strAll += reports[i].Str() + "\n";
    return strAll;
}

} // namespace

TEST_F(RaceFileMergeTest, OnlyAWholeNewerFileRemovesRaces)
{
    // When the file on disk was last written: as it was (now), put back with a time before the load,
    // or within the same tick of the file system's clock as the load (a coarse one, as FAT's).
    enum ETime { now, older, same, earlierInItsSecond };
    struct Case
    {
        const char* pszName;
        std::string strTheirs;
        ETime time;
        Changes ours;
        std::string strExpected;
        const char* pszSaid; // in what the save reports; nullptr: nothing, and no loaded copy kept
    };
    const Changes addDelta = [](CGameList& g) { g.AddRace("G1", "Delta"); };
    const std::string strOursOnly = "+G1\r\nAlpha\r\nBeta\r\nDelta\r\nGamma\r\n\r\n-G2\r\nAlpha\r\n\r\n";
    const Case cases[] = {
        {"whole and newer: its removals hold", "+G1\r\nAlpha\r\nGamma\r\n\r\n-G2\r\nAlpha\r\nOmega\r\n\r\n", now, addDelta,
         "+G1\r\nAlpha\r\nDelta\r\nGamma\r\n\r\n-G2\r\nAlpha\r\nOmega\r\n\r\n", nullptr},
        {"emptied", "", now, addDelta, strOursOnly, "not whole"},
        {"cut short", std::string(LOADED).substr(0, 20), now, addDelta, strOursOnly, "not whole"},
        {"cut at a line end", "+G1\r\nAlpha\r\n", now, addDelta, strOursOnly, "not whole"},
        {"as loaded, a line cut short after it", std::string(LOADED) + "Omeg", now, addDelta, strOursOnly, "not whole"},
        {"re-encoded: what it added comes in", Utf16Text(u"+G1\r\nAlpha\r\nZeta\r\n\r\n-G2\r\n\r\n"), now, addDelta,
         "+G1\r\nAlpha\r\nBeta\r\nDelta\r\nGamma\r\nZeta\r\n\r\n-G2\r\nAlpha\r\n\r\n", "in UTF-16"},
        {"blocks run together", "+G1\r\nAlpha\r\n-G2\r\nAlpha\r\n\r\n", now, addDelta, strOursOnly, "not whole"},
        {"a header without its name", "+G1\r\nAlpha\r\n\r\n+\r\n\r\n", now, addDelta, strOursOnly, "not whole"},
        {"a block without its header: its races go to the game before", "+G1\r\nAlpha\r\n\r\nOmega\r\n\r\n", now, addDelta,
         "+G1\r\nAlpha\r\nBeta\r\nDelta\r\nGamma\r\nOmega\r\n\r\n-G2\r\nAlpha\r\n\r\n", "not whole"},
        {"blanks a load drops", "+G1\r\nAlpha \r\n\r\n-G2\r\nAlpha\r\nOmega\r\n\r\n", now, addDelta,
         "+G1\r\nAlpha\r\nBeta\r\nDelta\r\nGamma\r\n\r\n-G2\r\nAlpha\r\nOmega\r\n\r\n", "not whole"},
#ifndef _WIN32
        // (The Windows build's C++ library does not set a file's time to the tick.)
        {"whole, saved in the tick of the load", "+G1\r\nAlpha\r\nGamma\r\n\r\n-G2\r\nAlpha\r\n\r\n", same, addDelta,
         "+G1\r\nAlpha\r\nDelta\r\nGamma\r\n\r\n-G2\r\nAlpha\r\n\r\n", nullptr},
        {"an older copy put back, of the load's second", "+G1\r\nAlpha\r\nZeta\r\n\r\n-G2\r\n\r\n", earlierInItsSecond,
         addDelta, "+G1\r\nAlpha\r\nBeta\r\nDelta\r\nGamma\r\nZeta\r\n\r\n-G2\r\nAlpha\r\n\r\n", "older"},
#endif
        {"an older copy put back", "+G1\r\nAlpha\r\nZeta\r\n\r\n-G2\r\n\r\n", older, addDelta,
         "+G1\r\nAlpha\r\nBeta\r\nDelta\r\nGamma\r\nZeta\r\n\r\n-G2\r\nAlpha\r\n\r\n", "older"},
        {"as loaded, put back with an older time: no change", LOADED, older, addDelta, strOursOnly, nullptr},
        {"a game it does not name keeps its races", "+G1\r\nAlpha\r\n\r\n", now, addDelta,
         "+G1\r\nAlpha\r\nDelta\r\n\r\n-G2\r\nAlpha\r\n\r\n", nullptr},
        {"a game it does not name keeps its flag, its races rescanned away", "+G1\r\nAlpha\r\n\r\n", now,
         [](CGameList& g) { g.ClearRaces("G2"); g.SetEnabled("G2", 1); }, "+G1\r\nAlpha\r\n\r\n+G2\r\n\r\n", nullptr},
        {"a race removed there and added back by hand here", "+G1\r\nAlpha\r\nGamma\r\n\r\n-G2\r\nAlpha\r\n\r\n", now,
         [](CGameList& g) { g.RemoveRace("G1", "Beta"); g.AddRaceByHand("G1", "Beta"); },
         "+G1\r\nAlpha\r\nBeta\r\nGamma\r\n\r\n-G2\r\nAlpha\r\n\r\n", nullptr},
        {"a race removed there and met again by a scan here", "+G1\r\nAlpha\r\nGamma\r\n\r\n-G2\r\nAlpha\r\n\r\n", now,
         [](CGameList& g) { g.ClearRaces("G1"); g.AddRace("G1", "Alpha"); g.AddRace("G1", "Beta"); },
         "+G1\r\nAlpha\r\n\r\n-G2\r\nAlpha\r\n\r\n", nullptr},
        {"a race added by hand, then removed, then met again by a scan",
         "+G1\r\nAlpha\r\nGamma\r\n\r\n-G2\r\nAlpha\r\n\r\n", now,
         [](CGameList& g) { g.AddRaceByHand("G1", "Beta"); g.RemoveRace("G1", "Beta"); g.AddRace("G1", "Beta"); },
         "+G1\r\nAlpha\r\nGamma\r\n\r\n-G2\r\nAlpha\r\n\r\n", nullptr},
        {"a race added by hand, then cleared by a rescan that met it again",
         "+G1\r\nAlpha\r\nGamma\r\n\r\n-G2\r\nAlpha\r\n\r\n", now,
         [](CGameList& g) { g.AddRaceByHand("G1", "Beta"); g.ClearRaces("G1"); g.AddRace("G1", "Beta"); },
         "+G1\r\n\r\n-G2\r\nAlpha\r\n\r\n", nullptr},
        {"a race removed here, the file damaged", "+G1\r\nAlpha\r\nBeta\r\n", now,
         [](CGameList& g) { g.RemoveRace("G1", "Beta"); }, "+G1\r\nAlpha\r\nGamma\r\n\r\n-G2\r\nAlpha\r\n\r\n",
         "not whole"},
        {"flags changed on both sides", "-G1\r\nAlpha\r\nBeta\r\nGamma\r\n\r\n+G2\r\nAlpha\r\n\r\n", now,
         [](CGameList& g) { g.SetEnabled("G2", 1); g.SetEnabled("G1", 1); },
         "-G1\r\nAlpha\r\nBeta\r\nGamma\r\n\r\n+G2\r\nAlpha\r\n\r\n", nullptr},
        {"a flag changed here, the file damaged", "-G1\r\nAlpha", now, [](CGameList& g) { g.SetEnabled("G2", 1); },
         "+G1\r\nAlpha\r\nBeta\r\nGamma\r\n\r\n+G2\r\nAlpha\r\n\r\n", "not whole"},
    };
    for (const Case& c : cases) {
        std::remove("race.ini.loaded");
        WriteFile("race.ini", LOADED);
        auto loadedTime = std::filesystem::last_write_time("race.ini");
        if (c.time == earlierInItsSecond) {
            loadedTime = std::chrono::time_point_cast<std::chrono::seconds>(loadedTime) + std::chrono::milliseconds(500);
            std::filesystem::last_write_time("race.ini", loadedTime);
        }
        CGameList games;
        games.Load("race.ini");
        c.ours(games);
        WriteFile("race.ini", c.strTheirs);
        std::chrono::nanoseconds before(0);
        if (c.time == older)
            before = std::chrono::hours(1);
        else if (c.time == earlierInItsSecond)
            before = std::chrono::milliseconds(100);
        if (c.time != now)
            std::filesystem::last_write_time("race.ini", loadedTime - before);
        Reports("race.ini");
        ASSERT_TRUE(games.Save("race.ini")) << c.pszName;
        EXPECT_EQ(ReadFile("race.ini"), c.strExpected) << c.pszName;
        EXPECT_EQ(ReadFile("race.ini.bak"), c.strTheirs) << c.pszName;
        std::string strSaid = Reports("race.ini");
        if (c.pszSaid) {
            EXPECT_NE(strSaid.find(c.pszSaid), std::string::npos) << c.pszName << ": " << strSaid;
            // Each file named where it is.
            EXPECT_NE(strSaid.find("kept as race.ini.loaded, the file as it was as race.ini.bak"), std::string::npos)
                << c.pszName << ": " << strSaid;
            EXPECT_EQ(ReadFile("race.ini.loaded"), LOADED) << c.pszName;
        } else {
            EXPECT_EQ(strSaid, "") << c.pszName;
            EXPECT_FALSE(FileExists("race.ini.loaded")) << c.pszName;
        }
        EXPECT_EQ(TemporaryFiles(m_folder.Path()), std::vector<std::string>{}) << c.pszName;
    }
}

#ifndef _WIN32
// A file written over where it stands (as an editor may), to the same length and within the second
// of the load, is still another file: what it changed comes in. (The Windows build's C++ library
// does not set a file's time to the tick.)
TEST_F(RaceFileMergeTest, FileWrittenOverInTheSecondOfTheLoadIsTakenIn)
{
    WriteFile("race.ini", LOADED);
    auto loadedTime = std::chrono::time_point_cast<std::chrono::seconds>(std::filesystem::last_write_time("race.ini"));
    std::filesystem::last_write_time("race.ini", loadedTime + std::chrono::milliseconds(100));
    CGameList games;
    games.Load("race.ini");
    games.AddRace("G1", "Delta");
    {
        std::fstream file("race.ini", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(std::string(LOADED).find("Beta")));
        file << "Zeta";
    }
    std::filesystem::last_write_time("race.ini", loadedTime + std::chrono::milliseconds(200));
    ASSERT_TRUE(games.Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini"), "+G1\r\nAlpha\r\nDelta\r\nGamma\r\nZeta\r\n\r\n-G2\r\nAlpha\r\n\r\n");
}
#endif

// An editor opened the file during the session, removed a race, added one and saved it in UTF-8:
// its names are the host's again, and a save that rewrote every name removes none.
TEST_F(RaceFileMergeTest, FileAnEditorSavedInUtf8RemovesNothing)
{
    // "Игра" with "Крелл" and "Раса" as loaded; the editor's file has "Крелл" and "Новые".
    const std::string strLoaded = "+\xc8\xe3\xf0\xe0\r\n\xca\xf0\xe5\xeb\xeb\r\n\xd0\xe0\xf1\xe0\r\n\r\n";
    const std::string strEdited = "+\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0\r\n\xd0\x9a\xd1\x80\xd0\xb5\xd0\xbb\xd0\xbb\r\n"
                                  "\xd0\x9d\xd0\xbe\xd0\xb2\xd1\x8b\xd0\xb5\r\n\r\n";
    for (const std::string& strMark : {std::string(), std::string("\xEF\xBB\xBF")}) {
        std::remove("race.ini.loaded");
        WriteFile("race.ini", strLoaded);
        CGameList games;
        games.Load("race.ini");
        WriteFile("race.ini", strMark + strEdited);
        Reports("race.ini");
        ASSERT_TRUE(games.Save("race.ini"));
        EXPECT_EQ(ReadFile("race.ini"),
                  "+\xc8\xe3\xf0\xe0\r\n\xca\xf0\xe5\xeb\xeb\r\n\xcd\xee\xe2\xfb\xe5\r\n\xd0\xe0\xf1\xe0\r\n\r\n")
            << strMark.size();
        EXPECT_EQ(ReadFile("race.ini.bak"), strMark + strEdited);
        EXPECT_EQ(ReadFile("race.ini.loaded"), strLoaded);
        EXPECT_EQ(Reports("race.ini"),
                  "the file on disk was changed by another program and is in UTF-8, as an editor may save it (its "
                  "names were read in Windows-1251): no race was removed because of it; what this session loaded "
                  "is kept as race.ini.loaded, the file as it was as race.ini.bak\n");
    }
}

// A session that loaded a file an editor saved in UTF-16 compares another host's later save with
// what that file held: the other host's removal holds.
TEST_F(RaceFileMergeTest, AnotherSaveAfterALoadOfUtf16RemovesWhatItRemoved)
{
    WriteFile("race.ini", Utf16Text(u"+G\r\nAlpha\r\nBeta\r\n\r\n"));
    CGameList games;
    games.Load("race.ini");
    Reports("race.ini");
    games.AddRace("G", "Gamma");
    WriteFile("race.ini", "+G\r\nAlpha\r\n\r\n");
    ASSERT_TRUE(games.Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini"), "+G\r\nAlpha\r\nGamma\r\n\r\n");
}

// Whatever another program does to the file during a session, a race that the loaded file, the file
// on disk or the session has is lost only to this session's own removal or to a whole newer save.
TEST_F(RaceFileMergeTest, NoRaceIsLostToADamagedFile)
{
    std::mt19937 random(20261215);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto name = [](const char* pszStem, int n) { return std::string(pszStem) + std::to_string(n); };
    typedef std::map<std::string, std::set<std::string>> Races;
    auto write = [](const Races& races) {
        std::string str;
        for (const auto& game : races) {
            str += "+" + game.first + "\r\n";
            for (const std::string& strRace : game.second)
                str += strRace + "\r\n";
            str += "\r\n";
        }
        return str;
    };
    auto read = [](const std::string& strPath) {
        CGameList games;
        games.Load(strPath.c_str());
        Races races;
        for (CGameEntry* p = games.m_pHead; p; p = p->m_pNext)
            for (int i = 0; i < p->m_races.GetSize(); ++i)
                races[p->m_strName.Str()].insert(p->m_races.GetAt(i).Str());
        return races;
    };
    for (int nRound = 0; nRound < 400; ++nRound) {
        Races base;
        for (int nGame = pick(4); nGame >= 0; --nGame)
            for (int nRace = pick(5); nRace >= 0; --nRace)
                base[name("G", pick(4))].insert(name("R", pick(8)));
        const std::string strBase = write(base);
        WriteFile("race.ini", strBase);
        auto loadedTime = std::filesystem::last_write_time("race.ini");
        CGameList games;
        games.Load("race.ini");
        // This session's changes, and what the user added and removed by hand.
        Races removedHere, byHand;
        for (int n = pick(5); n > 0; --n) {
            std::string strGame = name("G", pick(5)), strRace = name("R", pick(8));
            switch (pick(3)) {
            case 0: games.AddRace(strGame.c_str(), strRace.c_str()); break;
            case 1: games.AddRaceByHand(strGame.c_str(), strRace.c_str()); byHand[strGame].insert(strRace); break;
            default:
                if (games.RemoveRace(strGame.c_str(), strRace.c_str()))
                    removedHere[strGame].insert(strRace);
                byHand[strGame].erase(strRace);
            }
        }
        Races ours;
        for (CGameEntry* p = games.m_pHead; p; p = p->m_pNext)
            for (int i = 0; i < p->m_races.GetSize(); ++i)
                ours[p->m_strName.Str()].insert(p->m_races.GetAt(i).Str());
        // Another program's save, then what may happen to it.
        Races saved = base;
        for (int n = pick(4); n > 0; --n) {
            std::string strGame = name("G", pick(5)), strRace = name("R", pick(8));
            if (pick(2))
                saved[strGame].insert(strRace);
            else if (saved.count(strGame))
                saved[strGame].erase(strRace);
        }
        std::string strTheirs = write(saved);
        bool bOlder = false;
        switch (pick(6)) {
        case 0: break;
        case 1: strTheirs.resize(static_cast<size_t>(pick(static_cast<int>(strTheirs.size()) + 1))); break;
        case 2: strTheirs = Utf16Text(std::u16string(strTheirs.begin(), strTheirs.end())); break;
        case 3: strTheirs[static_cast<size_t>(pick(static_cast<int>(strTheirs.size())))] = "\n +-\0"[pick(5)]; break;
        case 4: bOlder = true; break;
        default: strTheirs.clear();
        }
        WriteFile("race.ini", strTheirs);
        if (bOlder)
            std::filesystem::last_write_time("race.ini", loadedTime - std::chrono::hours(1));
        // As the file class reads it: CR LF ends a line as LF does.
        std::string strLines = std::regex_replace(strTheirs, std::regex("\r\n"), "\n");
        bool bWholeNewer = !bOlder && CGameList::IsWhole(CString(strLines), !strLines.empty() && strLines.back() == '\n');
        // Its races, but a last line cut short: that is no name.
        WriteFile("theirs.ini", strTheirs.substr(0, strTheirs.rfind('\n') + 1));
        Races theirs = read("theirs.ini");
        // A game named there without races is one whose races that save removed.
        for (std::smatch header; bWholeNewer && std::regex_search(strLines, header, std::regex("(^|\n)[+-]([^\n]+)\n\n"));
             strLines = header.suffix())
            theirs[header[2].str()];
        ASSERT_TRUE(games.Save("race.ini"));
        Races result = read("race.ini");
        auto lost = [&](const Races& from, const char* pszFrom) {
            for (const auto& game : from)
                for (const std::string& strRace : game.second) {
                    // A NUL is no text in the host's code page: the file was in another encoding.
                    if (result[game.first].count(strRace) || removedHere[game.first].count(strRace) ||
                        strRace.find('\0') != std::string::npos)
                        continue;
                    bool bRemovedThere = bWholeNewer && theirs.count(game.first) && !theirs[game.first].count(strRace) &&
                                         base[game.first].count(strRace) && !byHand[game.first].count(strRace);
                    EXPECT_TRUE(bRemovedThere) << "round " << nRound << ": " << game.first << "/" << strRace << " from "
                                               << pszFrom << " lost\nloaded:\n" << strBase << "on disk:\n" << strTheirs;
                }
        };
        lost(base, "the loaded file");
        lost(ours, "the session");
        lost(theirs, "the file on disk");
        Reports("race.ini");
    }
}
