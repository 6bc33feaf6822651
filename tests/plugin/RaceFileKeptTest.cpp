// The race file through the loaded module, at start-up and shut-down, when the file system or the
// host does not play along: what the player had is never replaced by less.
#include "PluginTest.h"
#include "framework/FileFaults.h"
#include "framework/SaveReport.h"

#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

#ifdef _WIN32
#include <functional>
#include <windows.h>
#else
#include "OrdinaryUser.h"

#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Large enough to take many reads: 1,500 games of three races.
std::string ManyGames()
{
    std::string str;
    // Odd games are enabled and even ones disabled: game 1 is "+Game 1" with Alpha, Beta and Gamma
    // 1.
    for (int g = 0; g < 1500; ++g)
        str += (g % 2 ? "+Game " : "-Game ") + std::to_string(g) + "\r\nAlpha\r\nBeta\r\nGamma " +
               std::to_string(g) + "\r\n\r\n";
    return str;
}

// Runs whole sessions against a race file or a host that misbehaves. Session returns its first
// failure as text instead of asserting, so that it can also run inside RunAsOrdinaryUser, whose
// result the test compares.
class RaceFileKeptTest : public PluginTest
{
protected:
    void TearDown() override
    {
        // The faults and the throwing callback are taken away first, so that the base class does
        // not clean up under them, whichever way the test ended.
        FxSetFileFaultHook(nullptr);
        m_dm.m_onRequest = nullptr;
        PluginTest::TearDown();
    }

    // A session that changes the register: start-up, a race added by hand to a new game, shut-down.
    // What went wrong in it, empty when nothing did.
    std::string Session()
    {
        // Set before the command, which asks the data manager for the selected races while it
        // runs.
        m_dm.Answer("Selection(51467,Name)", {{"Count", "1"}, {"1", "Newcomer"}});
        CMapStringToString map = Initialize();
        if (!map.PLookup("MenuItem:51467"))
            return "no menu published";
        Command("New game", "1", "Add race(s)");
        // A new game starts disabled and so shows every race; 1 here proves that the entry exists,
        // since a game without one gives 0.
        if (Filter("New game", "Newcomer") != 1)
            return "the session lost its own change";
        m_module->OnClose();
        // The flags are the last thing sent at close, so finding them at the end shows that a
        // failed save of the race file did not stop the shut-down.
        if (m_dm.Calls().empty() || m_dm.Calls().back() != "WriteRegistry(Sightlines\\flags=1111)")
            return "flags not written at close";
        return std::string();
    }

    const std::string m_strOld = "+Andromeda\r\nKrell\r\n\r\n";
};

} // namespace

#ifndef _WIN32
TEST_F(RaceFileKeptTest, FileThatCannotBeReadIsNeverReplaced)
{
    struct Case
    {
        const char* pszName;
        std::function<void(const std::string&)> make;
        std::function<std::string(const std::string&)> check;
        const char* pszSaid; // why the file cannot be read, as the report says it; null: read
    };
    const std::string strOld = m_strOld;
    auto same = [strOld](const std::string& strPath) {
        return ReadFile(strPath) == strOld ? std::string() : "content changed";
    };
    const Case cases[] = {
        {"unreadable file",
         [&](const std::string& strPath) {
             WriteFile(strPath, strOld);
             fs::permissions(strPath, fs::perms::none);
         },
         [&](const std::string& strPath) {
             fs::permissions(strPath, fs::perms::owner_read);
             return same(strPath);
         },
         "it cannot be read (Permission denied)"},
        {"write-only file",
         [&](const std::string& strPath) {
             WriteFile(strPath, strOld);
             fs::permissions(strPath, fs::perms::owner_write);
         },
         [&](const std::string& strPath) {
             fs::permissions(strPath, fs::perms::owner_read | fs::perms::owner_write);
             return same(strPath);
         },
         "it cannot be read (Permission denied)"},
        {"read-only file",
         [&](const std::string& strPath) {
             WriteFile(strPath, strOld);
             fs::permissions(strPath, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         [&](const std::string& strPath) {
             if (fs::status(strPath).permissions() !=
                 (fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read))
                 return std::string("mode changed");
             return same(strPath);
         },
         nullptr},
        {"FIFO", [](const std::string& strPath) { ::mkfifo(strPath.c_str(), 0644); },
         [](const std::string& strPath) {
             return fs::is_fifo(fs::symlink_status(strPath)) ? std::string() : "FIFO replaced";
         },
         "it cannot be read (not a regular file)"},
        {"link to /dev/zero", [](const std::string& strPath) { fs::create_symlink("/dev/zero", strPath); },
         [](const std::string& strPath) {
             return fs::is_symlink(fs::symlink_status(strPath)) ? std::string() : "link replaced";
         },
         "it cannot be read (not a regular file)"},
        {"folder", [](const std::string& strPath) { fs::create_directory(strPath); },
         [](const std::string& strPath) { return fs::is_directory(strPath) ? std::string() : "folder replaced"; },
         "it cannot be read (not a regular file)"},
    };
    for (const Case& c : cases) {
        SetUp();
        fs::create_directories(fs::path(m_folder.RaceFile()).parent_path());
        c.make(m_folder.RaceFile());
        std::string strError = RunAsOrdinaryUser(
            m_folder.Path(),
            [&] {
                std::string str = Session();
                if (!c.pszSaid)
                    return str;
                CStringArray reports;
                FxTakeSaveReports(m_folder.RaceFile().c_str(), reports);
                for (int i = 0; str.empty() && i < reports.GetSize(); ++i)
                    if (reports[i].Str().find(c.pszSaid) != std::string::npos)
                        return str;
                return str.empty() ? std::string("not said: ") + c.pszSaid : str;
            },
            20);
        EXPECT_EQ(strError, "") << c.pszName;
        EXPECT_EQ(c.check(m_folder.RaceFile()), "") << c.pszName;
        EXPECT_FALSE(FileExists(m_folder.RaceFile() + ".bak")) << c.pszName;
        fs::remove_all(fs::path(m_folder.RaceFile()).parent_path());
    }
}
#endif

#ifdef _WIN32
TEST_F(RaceFileKeptTest, FileHeldOrMarkedReadOnlyIsKeptAndNothingIsLeftBehind)
{
    struct Case
    {
        const char* pszName;
        std::function<HANDLE(const std::string&)> hold;
    };
    const Case cases[] = {
        // An editor, a viewer, a backup program or a virus scanner: open without sharing its removal.
        {"held open by another program",
         [](const std::string& strPath) {
             return ::CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
         }},
        {"marked read-only",
         [](const std::string& strPath) {
             ::SetFileAttributesA(strPath.c_str(), FILE_ATTRIBUTE_READONLY);
             return INVALID_HANDLE_VALUE;
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        WriteFile(m_folder.RaceFile(), m_strOld);
        HANDLE hHeld = c.hold(m_folder.RaceFile());
        EXPECT_EQ(Session(), "") << c.pszName;
        if (hHeld != INVALID_HANDLE_VALUE)
            ::CloseHandle(hHeld);
        ::SetFileAttributesA(m_folder.RaceFile().c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(ReadFile(m_folder.RaceFile()), m_strOld) << c.pszName;
        EXPECT_EQ(TemporaryFiles(m_folder.Path() + "\\PLUGINS"), std::vector<std::string>{}) << c.pszName;
        // Let go of, the file takes the next session's save.
        SetUp();
        EXPECT_EQ(Session(), "") << c.pszName;
        EXPECT_EQ(ReadFile(m_folder.RaceFile()), "+Andromeda\r\nKrell\r\n\r\n-New game\r\nNewcomer\r\n\r\n") << c.pszName;
        fs::remove_all(fs::path(m_folder.RaceFile()).parent_path());
    }
}
#endif

TEST_F(RaceFileKeptTest, LoadCutShortKeepsTheFileAndTheSession)
{
    const std::string strFile = ManyGames();
    WriteFile(m_folder.RaceFile(), strFile);
    static int s_nFailAt, s_nReads;
    int nReads = 0;
    // Each round makes one later read fail, until a round needs fewer reads than s_nFailAt and so
    // meets no fault. With five reads, rounds 1 to 5 fail and round 6 ends the loop.
    for (s_nFailAt = 1;; ++s_nFailAt) {
        SetUp();
        WriteFile(m_folder.RaceFile(), strFile);
        s_nReads = 0;
        // Only reads are counted, as the test before && keeps the counter still for other steps;
        // returning 1 fails the step and 0 lets it pass.
        FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_READ && ++s_nReads == s_nFailAt ? 1 : 0; });
        EXPECT_EQ(Session(), "") << "read " << s_nFailAt;
        FxSetFileFaultHook(nullptr);
        // Leaves before the checks below, which hold only for a load that failed: in this round
        // the save does replace the file.
        if (s_nReads < s_nFailAt)
            break;
        nReads = s_nReads;
        EXPECT_EQ(ReadFile(m_folder.RaceFile()), strFile) << "read " << s_nFailAt;
        EXPECT_FALSE(FileExists(m_folder.RaceFile() + ".bak")) << "read " << s_nFailAt;
        // What was read before the error counts in the session.
        if (s_nFailAt > 1) {
            // Game 1 is enabled, so 1 means that Alpha really was loaded. When the very first read
            // fails there is nothing to find, hence the condition.
            EXPECT_EQ(Filter("Game 1", "Alpha"), 1);
        }
    }
    // Makes sure that the file took at least four reads, so that the fault also struck in the
    // middle of it.
    EXPECT_GT(nReads, 3);
    // Read whole, the file is replaced and the old one kept as the backup.
    EXPECT_NE(ReadFile(m_folder.RaceFile()), strFile);
    EXPECT_EQ(ReadFile(m_folder.RaceFile() + ".bak"), strFile);
}

TEST_F(RaceFileKeptTest, MissingFileIsMadeByTheFirstSave)
{
    EXPECT_EQ(Session(), "");
    EXPECT_EQ(ReadFile(m_folder.RaceFile()), "-New game\r\nNewcomer\r\n\r\n");
    EXPECT_FALSE(FileExists(m_folder.RaceFile() + ".bak"));
}

#ifndef _WIN32
// A current folder deep in folders named in Russian, longer than the first answer's 256 bytes: the
// race file is made in it, as anywhere.
TEST_F(RaceFileKeptTest, DeepFolderNamedInRussianHoldsTheRaceFile)
{
    fs::path deep = m_folder.Path();
    for (int i = 0; i < 12; ++i)
        deep /= "\xd0\xa1\xd0\xbe\xd1\x85\xd1\x80\xd0\xb0\xd0\xbd\xd0\xb5\xd0\xbd\xd0\xb8\xd1\x8f"; // "Сохранения"
    fs::create_directories(deep);
    ASSERT_GT(deep.string().size(), 256u);
    fs::current_path(deep);
    EXPECT_EQ(Session(), "");
    fs::current_path(m_folder.Path());
    EXPECT_EQ(ReadFile((deep / "PLUGINS" / "Sightlines.ini").string()), "-New game\r\nNewcomer\r\n\r\n");
}
#endif

TEST_F(RaceFileKeptTest, ThrowingHostDoesNotStopStartUpOrShutDown)
{
    WriteFile(m_folder.RaceFile(), m_strOld);
    // Throws for the reading of the flags alone, so the write at close can still be recorded.
    m_dm.m_onRequest = [](CMapStringToString& map) {
        CString strFunction;
        if (map.Lookup("Function", strFunction) && strFunction == "ReadRegistry")
            throw std::runtime_error("host failed");
    };
    CMapStringToString map = Initialize();
    // This key comes last among those of start-up, so its presence shows that the exception did
    // not cut them short.
    EXPECT_TRUE(map.PLookup("Filtering:51467") != nullptr);
    EXPECT_EQ(map.GetCount(), 8);
    EXPECT_EQ(Filter("Andromeda", "Krell"), 1);
    EXPECT_EQ(Filter("Andromeda", "Stranger"), 0);

    // A save that fails does not keep the flags from the host.
    fs::remove_all(fs::path(m_folder.RaceFile()).parent_path());
    // With a plain file named as the folder, no race file can be created below it.
    WriteFile(fs::path(m_folder.RaceFile()).parent_path().string(), "a file where the folder should be");
    m_module->OnClose();
    EXPECT_EQ(TakeCalls(), (Calls{"WriteRegistry(Sightlines\\flags=1111)"}));
}

// A race the player added by hand outlives another host's save that removed it meanwhile; one the
// session only loaded goes with that save.
TEST_F(RaceFileKeptTest, RaceAddedByHandOutlivesAnotherSavesRemoval)
{
    fs::create_directories(fs::path(m_folder.RaceFile()).parent_path());
    WriteFile(m_folder.RaceFile(), "+G\r\nKrell\r\nVorn\r\n\r\n");
    m_dm.Answer("Selection(51467,Name)", {{"Count", "1"}, {"1", "Krell"}});
    Initialize();
    // Krell is in the loaded file already; adding it again still marks it as the player's own
    // choice.
    Command("G", "1", "Add race(s)");
    WriteFile(m_folder.RaceFile(), "+G\r\nZeta\r\n\r\n");
    // Krell stays because it was added by hand, Vorn goes because it was only loaded and the other
    // save lacks it, and Zeta is taken in from that save.
    EXPECT_EQ(CloseAndReadRaceFile(), "+G\r\nKrell\r\nZeta\r\n\r\n");
}

// A race file an editor saved in UTF-8 before the start: its races show, and the close writes them
// as the host gives them, keeping the editor's file as the backup.
TEST_F(RaceFileKeptTest, FileAnEditorSavedInUtf8KeepsItsRaces)
{
    const std::string strEdited = "\xEF\xBB\xBF+\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0\r\n\xd0\xa0\xd0\xb0\xd1\x81\xd0\xb0\r\n\r\n";
    fs::create_directories(fs::path(m_folder.RaceFile()).parent_path());
    WriteFile(m_folder.RaceFile(), strEdited);
    Initialize();
    EXPECT_EQ(Filter("\xc8\xe3\xf0\xe0", "\xd0\xe0\xf1\xe0"), 1);
    EXPECT_EQ(Filter("\xc8\xe3\xf0\xe0", "Krell"), 0);
    EXPECT_EQ(CloseAndReadRaceFile(), "+\xc8\xe3\xf0\xe0\r\n\xd0\xe0\xf1\xe0\r\n\r\n");
    EXPECT_EQ(ReadFile(m_folder.RaceFile() + ".bak"), strEdited);
}
