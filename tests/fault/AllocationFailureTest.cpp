#include "FailingAllocator.h"
#include "PluginTest.h"
#include "TestConfigWindow.h"
#include "TempFolder.h"
#include "register/GameList.h"
#include "SettingsStore.h"

#include <functional>
#include <set>
#include <sstream>

namespace {

// Two enabled games and a disabled one between them. A run that leaves the file untouched still
// has to pass ExpectSoundRegister, so keep every game unique, the races ascending and the line
// ends CRLF.
const char RACE_FILE[] = "+Andromeda\r\nKrell\r\nVelari\r\n\r\n-Veil\r\nMirrh\r\n\r\n+Pegasus\r\nOshenni\r\n\r\n";

// Each scenario runs on a freshly loaded module, with the allocation failure armed around its
// step alone, for N = 1, 2, ... until the step needs fewer allocations than N.
class AllocationFailureTest : public PluginTest
{
protected:
    void SetUpHost()
    {
        WriteFile(m_folder.RaceFile(), RACE_FILE);
        m_dm.SetSetting("Sightlines\\flags", "1110");
        // The answers mix the cases a scan can meet: Krell, which the file already lists for
        // Andromeda, Zorg, which it does not, an empty owner, and ship type counts of 2 and 0.
        m_dm.Answer("List(Planets)", {{"Count", "4"}, {"1", "12"}, {"2", "#5"}, {"3", "7"}, {"4", "30"}});
        m_dm.Answer("Get(Planet,12)", {{"Owner", "Krell"}});
        m_dm.Answer("Get(Planet,7)", {{"Owner", "Zorg"}});
        m_dm.Answer("Get(Planet,30)", {{"Owner", ""}});
        m_dm.Answer("List(Races)", {{"Count", "3"}, {"1", "Zorg"}, {"2", "Skarn"}, {"3", "Tarkh"}});
        m_dm.Answer("List(ShipTypes,Skarn)", {{"Count", "2"}});
        m_dm.Answer("List(ShipTypes,Tarkh)", {{"Count", "0"}});
        m_dm.Answer("List(Turns)", {{"Count", "4"}});
        m_dm.Answer("Selection(51467,Name)", {{"Count", "3"}, {"1", "Skarn"}, {"2", "Krell"}, {"3", "New one"}});
        // New is a game the race file does not have, and Pegasus, which the file has, is left out.
        m_dm.Answer("List(Games)", {{"Count", "3"}, {"Game.1", "Andromeda"}, {"Game.2", "New"}, {"Game.3", "Veil"}});
    }

    // The register as the race file shows it: every game once, each set strictly ascending.
    void ExpectSoundRegister(size_t nFailAt)
    {
        std::string strFile = CloseAndReadRaceFile();
        std::istringstream lines(strFile);
        std::string strLine, strPrevious;
        std::set<std::string> games;
        bool bInBlock = false;
        while (std::getline(lines, strLine)) {
            // getline splits at the line feed, so a proper line still ends in a carriage return.
            // Even a blank line holds that one character; a truly empty string means a bare line
            // feed.
            ASSERT_FALSE(strLine.empty() || strLine.back() != '\r') << "line end, N=" << nFailAt;
            strLine.pop_back();
            if (strLine.empty()) {
                bInBlock = false;
            } else if (!bInBlock) {
                ASSERT_TRUE(strLine[0] == '+' || strLine[0] == '-') << "N=" << nFailAt;
                // The sign is cut off before the insert, so "+Veil" and "-Veil" count as the same
                // game twice.
                ASSERT_TRUE(games.insert(strLine.substr(1)).second) << "game twice, N=" << nFailAt;
                bInBlock = true;
                // The order starts afresh with each game: Mirrh under Veil may follow Velari under
                // Andromeda.
                strPrevious.clear();
            } else {
                // Compared as CString rather than std::string, to judge by that class's own order.
                // Strictly less also rules out a race listed twice.
                ASSERT_TRUE(strPrevious.empty() || CString(strPrevious.c_str()) < CString(strLine.c_str()))
                    << "order, N=" << nFailAt;
                strPrevious = strLine;
            }
        }
    }

    // Runs the entry points of one step with the failure armed; the step builds its maps before.
    template <typename Fn>
    void Armed(Fn fn)
    {
        // Nothing is caught here: an exception leaving fn would skip the disarm, so the entry
        // points have to deal with a failed allocation themselves. Call this once per step, since
        // a second call would overwrite m_nMade.
        ArmAllocationFailure(m_nFailAt);
        fn();
        m_nMade = DisarmAllocationFailure();
    }

    // Repeats prepare and step on a new module for each N. A step of 25 allocations fails at its
    // last one for N=25; for N=26 it makes 25, fewer than N, and the loop ends after that clean
    // run has been checked too.
    void RunScenario(const std::function<void()>& prepare, const std::function<void()>& step)
    {
        for (size_t nFailAt = 1;; ++nFailAt) {
            SetUp();
            SetUpHost();
            prepare();
            m_nFailAt = nFailAt;
            // Reset so that a step which never gets to Armed counts as 0 and stops at N=1, where
            // the check for more than 10 reports it.
            m_nMade = 0;
            step();
            size_t nMade = m_nMade;
            // A wait cursor begun by the step must be ended on the failing path as well.
            EXPECT_EQ(AfxGetWaitCursorCount(), 0) << "N=" << nFailAt;
            ExpectSoundRegister(nFailAt);
            // Undone in the reverse order of the set-up: the window made by prepare goes before
            // TearDown. In scenarios without a window the pointer is null and this does nothing.
            m_pConfig.reset();
            TearDown();
            // The assertions in ExpectSoundRegister only return from that function, so a fatal
            // failure has to be asked for here, or the loop would go on and repeat it for each
            // further N.
            if (nMade < nFailAt || HasFatalFailure()) {
                EXPECT_GT(nFailAt, 10u) << "the module's allocations did not reach the failing allocator";
                break;
            }
            // An upper bound, in case a step's allocation count keeps up with N and the loop would
            // not end.
            ASSERT_LT(nFailAt, 100000u);
        }
    }

    std::unique_ptr<CTestConfigWindow> m_pConfig;
    // N of the current round, set before Armed reads it.
    size_t m_nFailAt = 0;
    // Allocations made in the latest Armed call, the failed one included.
    size_t m_nMade = 0;
};

CMapStringToString EventMap(const char* pszGame, const char* pszTurn, const char* pszCommand)
{
    return MakeMap({{"GameName", pszGame}, {"Turn", pszTurn}, {"Command", pszCommand}});
}

void Nothing()
{
}

} // namespace

TEST_F(AllocationFailureTest, Initialize)
{
    RunScenario(Nothing, [this] {
        // Built by hand instead of through Initialize(), so that the map's own allocations come
        // before the arming.
        CMapStringToString map = MakeMap({{"DataManager", CRecordingDataManager::Address()}});
        Armed([&] { m_module->OnInitialize(map); });
    });
}

TEST_F(AllocationFailureTest, ScanTurn)
{
    RunScenario([this] { Initialize(); },
                [this] {
                    CMapStringToString map = EventMap("Andromeda", "3", "");
                    Armed([&] { m_module->OnTurnChanged(map); });
                });
}

TEST_F(AllocationFailureTest, RescanGames)
{
    RunScenario([this] { Initialize(); },
                [this] {
                    // The list drops Veil and Pegasus, which the register holds, and brings New
                    // and Other, which it does not.
                    CMapStringToString map =
                        MakeMap({{"Count", "3"}, {"Game.1", "Andromeda"}, {"Game.2", "New"}, {"Game.3", "Other"}});
                    Armed([&] { m_module->OnGamesListModified(map); });
                });
}

TEST_F(AllocationFailureTest, TableFilterShowsARowItCannotJudge)
{
    // A loop of its own, because the result to check is the filter's return value. The filter
    // allocates little, so reaching N=2 is enough here, where the scenarios ask for more than 10.
    for (m_nFailAt = 1;; ++m_nFailAt) {
        SetUp();
        SetUpHost();
        // A name too long to be kept without an allocation.
        WriteFile(m_folder.RaceFile(), std::string(RACE_FILE) + "+The Andromeda Rim, second season\r\nKrell\r\n\r\n");
        Initialize();
        // Rows of another game first, so that the filter copies this game's name.
        Filter("Veil", "Mirrh");
        CMapStringToString map = MakeMap({{"ID", "13"}, {"GameName", "The Andromeda Rim, second season"}});
        CStringArray row;
        // Nine cells, as the filter takes the race from cell 0 and the relation from cell 8.
        row.SetSize(9);
        row[0] = "Krell";
        row[8] = "Peace";
        int nShown = 0;
        Armed([&] { nShown = m_module->OnTableFilter(map, row); });
        TearDown();
        if (m_nMade < m_nFailAt) {
            EXPECT_GT(m_nFailAt, 1u) << "the filter's allocations did not reach the failing allocator";
            break;
        }
        EXPECT_EQ(nShown, 1) << "N=" << m_nFailAt;
    }
}

TEST_F(AllocationFailureTest, UserCommands)
{
    RunScenario([this] { Initialize(); },
                [this] {
                    CMapStringToString maps[] = {EventMap("Veil", "2", "Add race(s)"), EventMap("Veil", "2", "Enable"),
                                                 EventMap("Andromeda", "2", "Remove race(s)"),
                                                 EventMap("Andromeda", "3", "Rescan")};
                    // One arming spans all four commands: as N grows the failure moves from the
                    // first to the last, and the commands after the failed one run on whatever
                    // state it left.
                    Armed([&] {
                        for (CMapStringToString& map : maps)
                            m_module->OnUserCommand(map);
                    });
                });
}

TEST_F(AllocationFailureTest, CreateConfigAndOk)
{
    RunScenario(
        [this] {
            Initialize();
            m_pConfig = std::make_unique<CTestConfigWindow>();
        },
        [this] {
            CMapStringToString map = m_pConfig->CreateConfigMap();
            Armed([&] {
                m_module->CreateConfig(map);
                m_module->OnOK(map);
            });
        });
}

TEST_F(AllocationFailureTest, SaveKeepsTheOldFileOrWritesTheNew)
{
    // The file a save without failures writes.
    SetUp();
    SetUpHost();
    Initialize();
    Command("Veil", "2", "Add race(s)");
    std::string strNew = CloseAndReadRaceFile();
    TearDown();
    // If both texts were equal, accepting either of them below would prove nothing.
    ASSERT_NE(strNew, RACE_FILE);
    for (size_t nFailAt = 1;; ++nFailAt) {
        SetUp();
        SetUpHost();
        Initialize();
        Command("Veil", "2", "Add race(s)");
        m_nFailAt = nFailAt;
        // The races were added with memory available; the failure can only strike while the module
        // closes.
        Armed([&] { m_module->OnClose(); });
        size_t nMade = m_nMade;
        std::string strFile = ReadFile(m_folder.RaceFile());
        EXPECT_TRUE(strFile == RACE_FILE || strFile == strNew) << "N=" << nFailAt;
        // A save that gives up must also clear away its temporary file.
        EXPECT_EQ(TemporaryFiles(m_folder.Path() + "/PLUGINS"), std::vector<std::string>{}) << "N=" << nFailAt;
        TearDown();
        if (nMade < nFailAt) {
            EXPECT_GT(nFailAt, 10u);
            break;
        }
    }
}

TEST_F(AllocationFailureTest, LoadCutShortKeepsTheFile)
{
    // The file a session without failures writes: the whole register and the race added.
    SetUp();
    SetUpHost();
    Initialize();
    Command("Veil", "2", "Add race(s)");
    std::string strWhole = CloseAndReadRaceFile();
    TearDown();
    for (size_t nFailAt = 1;; ++nFailAt) {
        SetUp();
        SetUpHost();
        CMapStringToString map = MakeMap({{"DataManager", CRecordingDataManager::Address()}});
        m_nFailAt = nFailAt;
        // Only the load is armed. The command and the close after it have memory again, so they
        // could write out a partly read register if the module did not remember that the load
        // failed.
        Armed([&] { m_module->OnInitialize(map); });
        size_t nMade = m_nMade;
        Command("Veil", "2", "Add race(s)");
        // Never what was read up to the failure and the race added: that would lose the rest.
        std::string strFile = CloseAndReadRaceFile();
        EXPECT_TRUE(strFile == RACE_FILE || strFile == strWhole) << "N=" << nFailAt;
        TearDown();
        if (nMade < nFailAt) {
            EXPECT_GT(nFailAt, 10u);
            break;
        }
    }
}

// A save that fails while it takes in another program's changes leaves the register as it was: a
// game that save would have added can be added after it, and the next save writes it whole.
TEST(RegisterAllocationFailureTest, AFailedMergeLeavesTheRegisterUsable)
{
    for (size_t nFailAt = 1;; ++nFailAt) {
        CTempFolder folder;
        WriteFile("race.ini", "+Andromeda\r\nKrell\r\n\r\n");
        CGameList games;
        ASSERT_TRUE(games.Load("race.ini"));
        // Two games new to the register: the merge can fail after taking in the first.
        WriteFileLater("race.ini", "+Andromeda\r\nKrell\r\n\r\n-Veil\r\nSkarn\r\n\r\n+Pegasus\r\nOshenni\r\n\r\n");
        ArmAllocationFailure(nFailAt);
        // Used directly, the register may let the exception out. What matters is the state it
        // leaves, not how Save reports the failure.
        try {
            games.Save("race.ini");
        } catch (...) {
        }
        size_t nMade = DisarmAllocationFailure();
        games.AddRace("Veil", "Mirrh");
        ASSERT_TRUE(games.Save("race.ini")) << "N=" << nFailAt;
        // The same text is due for every N: Mirrh comes from the register, Skarn and Pegasus from
        // the file, and Veil keeps its sign and its place whether or not the first save got as far
        // as adding it.
        EXPECT_EQ(ReadFile("race.ini"),
                  "+Andromeda\r\nKrell\r\n\r\n-Veil\r\nMirrh\r\nSkarn\r\n\r\n+Pegasus\r\nOshenni\r\n\r\n")
            << "N=" << nFailAt;
        if (nMade < nFailAt) {
            EXPECT_GT(nFailAt, 10u);
            break;
        }
    }
}

// The host's settings written while memory runs out: the write fails and says why, or is made; the
// file holds the values before it or after it, and the next write goes to the same file.
TEST(SettingsAllocationFailureTest, AFailedWriteLosesNothingAndTheNextOneWorks)
{
    for (size_t nFailAt = 1;; ++nFailAt) {
        CTempFolder folder;
        CSettingsStore settings(folder.Path() + "/settings.json");
        ASSERT_TRUE(settings.Write("a", "1"));
        const std::string strBefore = ReadFile("settings.json");
        bool bWritten = false, bThrown = false;
        ArmAllocationFailure(nFailAt);
        try {
            bWritten = settings.Write("b", "2");
        } catch (const std::bad_alloc&) {
            bThrown = true;
        }
        size_t nMade = DisarmAllocationFailure();
        if (!bWritten && !bThrown) {
            EXPECT_NE(settings.LastError(), "") << "N=" << nFailAt;
        }
        std::string strFile = ReadFile("settings.json");
        EXPECT_TRUE(bWritten ? strFile.find("\"b\"") != std::string::npos : strFile == strBefore) << "N=" << nFailAt << ": " << strFile;
        EXPECT_TRUE(settings.Write("c", "3")) << "N=" << nFailAt << ": " << settings.LastError();
        EXPECT_NE(ReadFile("settings.json").find("\"c\""), std::string::npos) << "N=" << nFailAt;
        if (nMade < nFailAt) {
            EXPECT_GT(nFailAt, 5u);
            break;
        }
    }
}

// The settings read while memory runs out, at the start and where another host changed the file
// before a write: the read fails or is made, and the file is left as it was.
TEST(SettingsAllocationFailureTest, AFailedReadEndsNothingAndLeavesTheFile)
{
    const std::string strTheirs = "{\n  \"a\": \"1\",\n  \"b\": \"22\",\n  \"c\": \"333\"\n}\n";
    for (size_t nFailAt = 1;; ++nFailAt) {
        CTempFolder folder;
        const std::string strPath = folder.Path() + "/settings.json";
        WriteFile(strPath, strTheirs);
        ArmAllocationFailure(nFailAt);
        try {
            CSettingsStore settings(strPath);
        } catch (const std::exception&) {
        }
        size_t nMade = DisarmAllocationFailure();
        EXPECT_EQ(ReadFile("settings.json"), strTheirs) << "N=" << nFailAt;

        CSettingsStore settings(strPath);
        WriteFile(strPath, strTheirs + " ");
        ArmAllocationFailure(nFailAt);
        bool bWritten = false;
        try {
            bWritten = settings.Write("d", "4");
        } catch (const std::bad_alloc&) {
        }
        nMade = std::max(nMade, DisarmAllocationFailure());
        std::string strFile = ReadFile("settings.json");
        EXPECT_TRUE(bWritten ? strFile.find("\"d\": \"4\"") != std::string::npos && strFile.find("\"c\": \"333\"") != std::string::npos
                             : strFile == strTheirs + " ")
            << "N=" << nFailAt << ": " << strFile;
        if (nMade < nFailAt)
            break;
    }
}
