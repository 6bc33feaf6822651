// Saves of one race file on Windows: the lock of its saves, held by another save or by another
// program, is waited for, within its bound.
#ifdef _WIN32
#include "TempFolder.h"
#include "framework/CReplaceFile.h"
#include "framework/FileLock.h"
#include "framework/SaveReport.h"
#include "register/GameList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <windows.h>

namespace {

// Cuts the wait for the lock to 1000 ms for each test. FxSetLockWait returns the former bound,
// which m_nWait keeps so that TearDown can restore it.
class RaceFileLockTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        FxSetLockWait(m_nWait);
        FxSetWaitCancelHook(nullptr);
    }

    CTempFolder m_folder;
    unsigned m_nWait = FxSetLockWait(1000);
};

// A session that loaded the file and added a race, while another save wrote Vorn.
const char LOADED[] = "+Andromeda\r\nKrell\r\n\r\n";
const char THEIRS[] = "+Andromeda\r\nKrell\r\nVorn\r\n\r\n";
// Vorn from the other save and Zorg from the session both appear, in sorted order.
const char MERGED[] = "+Andromeda\r\nKrell\r\nVorn\r\nZorg\r\n\r\n";

} // namespace

TEST_F(RaceFileLockTest, ASaveWaitsForAnotherUntilItIsInPlace)
{
    WriteFile("race.ini", LOADED);
    CGameList games;
    ASSERT_TRUE(games.Load("race.ini"));
    games.AddRace("Andromeda", "Zorg");
    CReplaceFile other;
    ASSERT_TRUE(other.Open("race.ini", nullptr, TRUE));
    // Written as the plug-in writes it: in text mode, which gives each line its CR.
    other.WriteString("+Andromeda\nKrell\nVorn\n\n");
    // Atomic because this thread reads it while the save is running; bResult needs no such care,
    // being read only after join.
    std::atomic<bool> bSaved{false};
    BOOL bResult = FALSE;
    std::thread save([&] {
        bResult = games.Save("race.ini");
        bSaved = true;
    });
    // Long enough for a save that did not wait to finish, and well inside the bound of 1000 ms, so
    // the wait cannot have run out yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(bSaved) << "the save did not wait for the other";
    other.Commit(".bak");
    save.join();
    EXPECT_TRUE(bResult);
    EXPECT_EQ(ReadFile("race.ini"), MERGED);
    CStringArray reports;
    FxTakeSaveReports("race.ini", reports);
    // The lock was released in time, so there is nothing to report.
    EXPECT_EQ(reports.GetSize(), 0) << (reports.GetSize() ? reports[0].Str() : "");
}

TEST_F(RaceFileLockTest, ALockHeldByAnotherProgramIsWaitedForWithinItsBound)
{
    for (bool bCancel : {false, true}) {
        WriteFile("race.ini", LOADED);
        CGameList games;
        ASSERT_TRUE(games.Load("race.ini"));
        games.AddRace("Andromeda", "Zorg");
        WriteFile("race.ini", THEIRS);
        HANDLE hHolder = ::CreateFileA("race.ini.lock", GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(hHolder, INVALID_HANDLE_VALUE);
        OVERLAPPED overlapped = {};
        ASSERT_TRUE(::LockFileEx(hHolder, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &overlapped));
        static bool s_bCancel;
        s_bCancel = bCancel;
        FxSetWaitCancelHook([] { return s_bCancel ? 1 : 0; });
        auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(games.Save("race.ini")) << bCancel;
        auto waited = std::chrono::steady_clock::now() - start;
        FxSetWaitCancelHook(nullptr);
        ::CloseHandle(hHolder);
        EXPECT_LT(waited, std::chrono::seconds(bCancel ? 1 : 3)) << bCancel;
        EXPECT_EQ(ReadFile("race.ini"), MERGED) << bCancel;
        CStringArray reports;
        FxTakeSaveReports("race.ini", reports);
        ASSERT_EQ(reports.GetSize(), 1) << bCancel;
        EXPECT_NE(reports[0].Str().find(bCancel ? "was ended by a signal" : "was not released within 1 s"),
                  std::string::npos)
            << reports[0].Str();
    }
}

// A lock file the system will not open (a folder of its name) is said with the system's reason.
TEST_F(RaceFileLockTest, ALockFileThatCannotBeOpenedSaysWhy)
{
    ASSERT_TRUE(::CreateDirectoryA("race.ini.lock", nullptr));
    CString strWhy;
    EXPECT_EQ(FxLockFile("race.ini.lock", strWhy), FX_NO_LOCK);
    EXPECT_EQ(std::string(strWhy.GetString()), std::string("race.ini.lock cannot be opened: ") + std::strerror(EACCES));
}
#endif
