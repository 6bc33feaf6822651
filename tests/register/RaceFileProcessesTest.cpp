// Saves of one race file by several processes at once, held, killed or in another PID namespace.
#ifndef _WIN32
#include "TempFolder.h"
#include "framework/FileFaults.h"
#include "framework/FileLock.h"
#include "framework/SaveReport.h"
#include "register/GameList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <map>
#include <random>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The fixture gives each test a folder of its own and drops the fault hook afterwards. The tests
// fork children that save the same race.ini, steer them from inside a save through the hook, and
// then check three things in the parent: the exit statuses, the file with its backup, and that no
// temporary files are left.
class RaceFileProcessesTest : public ::testing::Test
{
protected:
    // Runs even when a failed ASSERT leaves a test early, so its hook does not reach the next
    // test.
    void TearDown() override { FxSetFileFaultHook(nullptr); }

    CTempFolder m_folder;
};

// Runs fn in a child process; its exit status is fn's result (0 for success).
pid_t Child(const std::function<int()>& fn)
{
    // The child works on a copy of the parent's memory: a hook it sets or a list it changes stays
    // its own, and only its exit status and the files it writes come back.
    pid_t pid = ::fork();
    if (pid == 0) {
        // Stays 1 if fn throws, so an exception counts as a failure. The child then leaves through
        // _exit and never runs on into the parent's test code.
        int nStatus = 1;
        try {
            nStatus = fn();
        } catch (...) {
        }
        ::_exit(nStatus);
    }
    return pid;
}

// Blocks until the child ends and reaps it. A child ended by a signal gives 128 plus the signal's
// number, so SIGKILL (9) gives 137; a failed wait gives -1.
int ExitStatus(pid_t pid)
{
    int nStatus = 0;
    if (::waitpid(pid, &nStatus, 0) != pid)
        return -1;
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
}

} // namespace

TEST_F(RaceFileProcessesTest, SaveHeldAtItsRenameHoldsOffTheOtherUntilItEnds)
{
    WriteFile("race.ini", "+Andromeda\r\nKrell\r\n\r\n");
    // Both lists load the same content before either saves, so neither knows of the other's race.
    // Only a merge in the second save can bring Zorg and Skarn together.
    CGameList first, second;
    first.Load("race.ini");
    second.Load("race.ini");
    first.AddRace("Andromeda", "Zorg");
    second.AddRace("Andromeda", "Skarn");
    // Stopped as Ctrl-Z or a slow disk would stop it: between its backup and its rename.
    pid_t held = Child([&] {
        FxSetFileFaultHook([](FX_FILE_STEP n) {
            static bool s_bHeld;
            // Only the first rename step stops the process; any later one passes, so a single
            // SIGCONT is enough to let the save finish.
            if (n == FX_FILE_RENAME && !s_bHeld) {
                s_bHeld = true;
                ::raise(SIGSTOP);
            }
            return 0;
        });
        return first.Save("race.ini") ? 0 : 1;
    });
    int nStatus;
    // WUNTRACED makes waitpid return for a stopped child too. Without it this call would block for
    // good, as the child cannot end before the SIGCONT below.
    ASSERT_EQ(::waitpid(held, &nStatus, WUNTRACED), held);
    ASSERT_TRUE(WIFSTOPPED(nStatus));
    pid_t other = Child([&] { return second.Save("race.ini") ? 0 : 1; });
    ::usleep(300000);
    // With WNOHANG a result of 0 means the child is still running after the 300 ms; its pid would
    // mean that its save went through while the first was held.
    EXPECT_EQ(::waitpid(other, &nStatus, WNOHANG), 0) << "the other save did not wait";
    ::kill(held, SIGCONT);
    EXPECT_EQ(ExitStatus(held), 0);
    EXPECT_EQ(ExitStatus(other), 0);
    EXPECT_EQ(ReadFile("race.ini"), "+Andromeda\r\nKrell\r\nSkarn\r\nZorg\r\n\r\n");
    // The backup shows the order: it has Zorg but not Skarn, so the held save finished first and
    // the other one replaced its result.
    EXPECT_EQ(ReadFile("race.ini.bak"), "+Andromeda\r\nKrell\r\nZorg\r\n\r\n");
    EXPECT_EQ(TemporaryFiles(m_folder.Path()), std::vector<std::string>{});
}

// Each round forks a save that dies at step s_nKillAt, one step later than in the round before.
// The loop ends when a save has fewer steps than that and so completes with status 0.
TEST_F(RaceFileProcessesTest, KillAtEveryStepLeavesTheOldFileOrTheNewWithItsBackup)
{
    // Three different contents, so that a look at race.ini and its backup tells how far the killed
    // save came.
    const std::string strOlder = "+Older\r\nR\r\n\r\n", strOld = "+Andromeda\r\nKrell\r\n\r\n";
    const std::string strNew = "+Andromeda\r\nKrell\r\nZorg\r\n\r\n";
    // Static because the hook is a lambda without captures and can reach no ordinary local.
    static int s_nStep, s_nKillAt;
    int nSteps = 0;
    for (s_nKillAt = 1;; ++s_nKillAt) {
        WriteFile("race.ini", strOld);
        WriteFile("race.ini.bak", strOlder);
        CGameList games;
        games.Load("race.ini");
        games.AddRace("Andromeda", "Zorg");
        // Another program's save since the load: this one merges, and reads the file again.
        WriteFile("race.ini", strOld);
        pid_t pid = Child([&] {
            s_nStep = 0;
            // With s_nKillAt at 3, steps 1 and 2 return 0 and go ahead, and the third ends the
            // process with status 9. No destructor or clean-up runs, as with a real kill. The
            // comma and 0 only give both branches the type int.
            FxSetFileFaultHook([](FX_FILE_STEP) { return ++s_nStep == s_nKillAt ? (::_exit(9), 0) : 0; });
            return games.Save("race.ini") ? 0 : 1;
        });
        int nStatus = ExitStatus(pid);
        std::string strFile = ReadFile("race.ini");
        // Never a part of the new content: the file is either untouched or complete.
        ASSERT_TRUE(strFile == strOld || strFile == strNew) << "killed at step " << s_nKillAt;
        // The content a save replaced is on disk.
        std::string strBackup = ReadFile("race.ini.bak");
        // Once the new content is in place, the backup must already hold what it replaced. Before
        // that, the backup may be the older one or the fresh one.
        if (strFile == strNew)
            EXPECT_EQ(strBackup, strOld) << "killed at step " << s_nKillAt;
        else
            EXPECT_TRUE(strBackup == strOld || strBackup == strOlder) << "killed at step " << s_nKillAt;
        // A later save removes what the killed one left.
        CGameList later;
        // The hook was set only in the child, so this save in the parent runs all its steps.
        later.AddRace("G", "R");
        ASSERT_TRUE(later.Save("race.ini"));
        EXPECT_EQ(TemporaryFiles(m_folder.Path()), std::vector<std::string>{}) << "killed at step " << s_nKillAt;
        if (nStatus == 0) {
            EXPECT_EQ(strFile, strNew);
            break;
        }
        ASSERT_EQ(nStatus, 9);
        // Ends as the number of the last step at which a save was killed, which is how many steps
        // a whole save reports.
        nSteps = s_nKillAt;
    }
    // The lock, the identity, the open, the attributes, the writes, the link, the renames, the sync.
    EXPECT_GT(nSteps, 8);
}

TEST_F(RaceFileProcessesTest, LiveSaveInAnotherPidNamespaceIsLeftAlone)
{
    // The saver writes to ready once it is in the middle of its save, then blocks on go until the
    // parent lets it continue.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    static int s_fdReady, s_fdGo;
    s_fdReady = ready[1];
    s_fdGo = go[0];
    pid_t sandbox = Child([&] {
        // unshare leaves the caller in its old namespace and puts only children forked afterwards
        // in the new one, hence the second Child. Status 77 tells the parent that the system
        // refused, and the test is skipped.
        if (::unshare(CLONE_NEWPID) != 0)
            return 77;
        // The first child in the new namespace: its process id there is 1.
        pid_t saver = Child([&] {
            CGameList games;
            games.AddRace("Sandboxed", "R");
            FxSetFileFaultHook([](FX_FILE_STEP n) {
                static bool s_bWaited;
                char ch = 'r';
                // Waits at the first write only; later writes pass without touching the pipes.
                if (n == FX_FILE_WRITE && !s_bWaited) {
                    s_bWaited = true;
                    if (::write(s_fdReady, &ch, 1) != 1 || ::read(s_fdGo, &ch, 1) != 1)
                        ::_exit(3);
                }
                return 0;
            });
            return games.Save("race.ini") ? 0 : 1;
        });
        return ExitStatus(saver);
    });
    char ch;
    ::close(ready[1]);
    // The parent has closed its own write end, so if the children end without writing, this read
    // returns 0 instead of blocking, and their status tells why.
    if (::read(ready[0], &ch, 1) != 1) {
        int nStatus = ExitStatus(sandbox);
        if (nStatus == 77)
            GTEST_SKIP() << "no new PID namespace may be made here";
        FAIL() << "the sandboxed save ended with " << nStatus;
    }
    // A save that cannot have the lock of the saves runs its clean-up beside the live one.
    FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_LOCK ? 1 : 0; });
    CGameList games;
    games.AddRace("Here", "R");
    EXPECT_TRUE(games.Save("race.ini"));
    FxSetFileFaultHook(nullptr);
    // The one file left belongs to the sandboxed save, which is still waiting at its write step.
    EXPECT_EQ(TemporaryFiles(m_folder.Path()).size(), 1u);
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    EXPECT_EQ(ExitStatus(sandbox), 0);
    // The sandboxed save ends last, and its content was settled before the save without the lock,
    // so Here is not in the file. The minus marks a game that is not enabled.
    EXPECT_EQ(ReadFile("race.ini"), "-Sandboxed\r\nR\r\n\r\n");
    for (int fd : {ready[0], go[0], go[1]})
        ::close(fd);
}

// Four processes in random sessions on one file, each adding and removing races of its own in
// shared games and switching a flag of its own: the file ends with each one's last session.
TEST_F(RaceFileProcessesTest, ConcurrentSessionsEndWithEveryonesOwnChanges)
{
    const int PROCESSES = 4;
    const auto seconds = std::chrono::milliseconds(1500);
    const char* SHARED[] = {"Andromeda", "Veil", "Rim"};
    std::vector<pid_t> children;
    for (int p = 0; p < PROCESSES; ++p) {
        children.push_back(Child([&, p] {
            // A fixed seed for each process makes its random choices repeatable, though not how
            // the processes interleave.
            std::mt19937 random(static_cast<unsigned>(20261215 + p));
            std::string strOwnGame = "Own " + std::to_string(p);
            std::string strExpected, strReports;
            auto until = std::chrono::steady_clock::now() + seconds;
            int nSessions = 0;
            // At least three sessions run even where a slow machine uses up the time in the first.
            while (std::chrono::steady_clock::now() < until || nSessions < 3) {
                CGameList games;
                games.Load("race.ini");
                games.AddRace(strOwnGame.c_str(), "Self");
                for (int n = 0; n < 4; ++n) {
                    const char* pszGame = SHARED[random() % 3];
                    // The prefix keeps the processes apart: process 2 touches only P2-0 to P2-4,
                    // so no other process can rightly change what it expects to find.
                    std::string strRace = "P" + std::to_string(p) + "-" + std::to_string(random() % 5);
                    if (random() % 2)
                        games.AddRace(pszGame, strRace.c_str());
                    else
                        games.RemoveRace(pszGame, strRace.c_str());
                }
                games.SetEnabled(strOwnGame.c_str(), static_cast<int>(random() % 2));
                if (!games.Save("race.ini"))
                    return 1;
                ++nSessions;
                // Anything a save had to say is kept, for a failure to show.
                CStringArray reports;
                FxTakeSaveReports("race.ini", reports);
                for (int i = 0; i < reports.GetSize(); ++i)
                    strReports += "process " + std::to_string(p) + ", session " + std::to_string(nSessions) + ": " +
                                  reports[i].Str() + "\n";
                // What this process owns, as its last session left it.
                strExpected = (games.IsEnabled(strOwnGame.c_str()) ? "+" : "-") + strOwnGame;
                for (const char* pszGame : SHARED) {
                    CSortedStringArray* pRaces = games.FindRaces(pszGame);
                    for (int i = 0; pRaces && i < pRaces->GetSize(); ++i) {
                        // rfind from position 0 tests whether the race starts with this process's
                        // prefix.
                        if (pRaces->GetAt(i).Str().rfind("P" + std::to_string(p) + "-", 0) == 0)
                            strExpected += std::string(" ") + pszGame + ":" + pRaces->GetAt(i).Str();
                    }
                }
            }
            // The child's memory is lost when it ends, so the parent gets the expectation through
            // a file.
            WriteFile("expected-" + std::to_string(p), strExpected);
            WriteFile("reports-" + std::to_string(p), strReports);
            return 0;
        }));
    }
    for (pid_t pid : children)
        ASSERT_EQ(ExitStatus(pid), 0);
    CGameList result;
    ASSERT_TRUE(result.Load("race.ini"));
    for (int p = 0; p < PROCESSES; ++p) {
        std::string strOwnGame = "Own " + std::to_string(p);
        std::string strHas = (result.IsEnabled(strOwnGame.c_str()) ? "+" : "-") + strOwnGame;
        for (const char* pszGame : SHARED) {
            for (int r = 0; r < 5; ++r) {
                // Built in the same order as the expectation, by shared game and then by rising
                // number, so the two strings can be compared whole.
                std::string strRace = "P" + std::to_string(p) + "-" + std::to_string(r);
                if (result.HasRace(pszGame, strRace.c_str()))
                    strHas += std::string(" ") + pszGame + ":" + strRace;
            }
        }
        EXPECT_EQ(strHas, ReadFile("expected-" + std::to_string(p))) << "process " << p;
    }
    if (HasFailure()) {
        for (int p = 0; p < PROCESSES; ++p)
            std::cout << ReadFile("reports-" + std::to_string(p));
        for (const auto& entry : std::filesystem::directory_iterator("."))
            std::cout << entry.path().filename().string() << " ";
        std::cout << "\n";
    }
    EXPECT_EQ(TemporaryFiles(m_folder.Path()), std::vector<std::string>{});
}
// A lock that another process holds and never lets go, or that cannot be had at all, delays a save
// a bounded time and is said; the save goes on, with the other side's changes taken in.
TEST_F(RaceFileProcessesTest, LockNeverHangsOrStopsASave)
{
    const std::string strTheirs = "+Andromeda\r\nKrell\r\nVorn\r\n\r\n";
    struct Case
    {
        const char* pszName;
        std::function<pid_t()> hold;  // the holder's pid, 0 for none
        bool bCancel;
        const char* pszSaid;
    };
    // Starts a process that locks the file and then sleeps until it is killed. The byte through
    // the pipe arrives only after flock, so the lock is already taken when the pid is returned.
    auto holder = [] {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        pid_t pid = Child([&] {
            int fd = ::open("race.ini.lock", O_RDONLY | O_CREAT, 0644);
            ::flock(fd, LOCK_EX);
            char ch = 0;
            EXPECT_EQ(::write(fds[1], &ch, 1), 1);
            ::pause();
            return 0;
        });
        char ch;
        EXPECT_EQ(::read(fds[0], &ch, 1), 1);
        ::close(fds[0]);
        ::close(fds[1]);
        return pid;
    };
    const Case cases[] = {
        {"held past the bound", holder, false, "was not released within 1 s"},
        {"held, the wait ended by a signal", holder, true, "was ended by a signal"},
        {"a folder at the lock's name", [] { ::mkdir("race.ini.lock", 0755); return pid_t(0); }, false,
         "is not a plain file"},
        {"a link at the lock's name", [] { EXPECT_EQ(::symlink("elsewhere", "race.ini.lock"), 0); return pid_t(0); },
         false, "cannot be opened"},
    };
    // The bound is in milliseconds and matches the "1 s" expected in the first case's report. The
    // former value is put back at the end.
    unsigned nWas = FxSetLockWait(1000);
    for (const Case& c : cases) {
        ::rmdir("race.ini.lock");
        std::remove("race.ini.lock");
        CGameList games;
        WriteFile("race.ini", "+Andromeda\r\nKrell\r\n\r\n");
        games.Load("race.ini");
        games.AddRace("Andromeda", "Zorg");
        // Written after the load, so the save must merge: Vorn comes from here and Zorg from the
        // list.
        WriteFile("race.ini", strTheirs);
        pid_t pid = c.hold();
        // A lock of another file, taken after theirs by another process: not the one named.
        int fdAside = ::open("aside.lock", O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        // Held by this test process, so a report that picked the wrong lock would name a pid other
        // than the holder's.
        EXPECT_EQ(::flock(fdAside, LOCK_EX), 0);
        static bool s_bCancel;
        s_bCancel = c.bCancel;
        FxSetWaitCancelHook([] { return s_bCancel ? 1 : 0; });
        auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(games.Save("race.ini")) << c.pszName;
        auto waited = std::chrono::steady_clock::now() - start;
        FxSetWaitCancelHook(nullptr);
        ::close(fdAside);
        std::remove("aside.lock");
        // The cases without a holder give 0, and kill with pid 0 would signal the test's whole
        // process group.
        if (pid) {
            ::kill(pid, SIGKILL);
            ExitStatus(pid);
        }
        // A cancelled wait must end before the 1 s bound, which shows that the hook cut it short.
        // The other cases get 3 s, the bound plus room for the save itself.
        EXPECT_LT(waited, std::chrono::seconds(c.bCancel ? 1 : 3)) << c.pszName;
        EXPECT_EQ(ReadFile("race.ini"), "+Andromeda\r\nKrell\r\nVorn\r\nZorg\r\n\r\n") << c.pszName;
        CStringArray reports;
        FxTakeSaveReports("race.ini", reports);
        ASSERT_EQ(reports.GetSize(), 1) << c.pszName << ": " << (reports.GetSize() ? reports[0].Str() : "");
        EXPECT_NE(reports[0].Str().find(c.pszSaid), std::string::npos) << c.pszName << ": " << reports[0].Str();
        if (pid) {
            EXPECT_NE(reports[0].Str().find("held by process " + std::to_string(pid)), std::string::npos)
                << reports[0].Str();
        }
        EXPECT_EQ(TemporaryFiles(m_folder.Path()), std::vector<std::string>{}) << c.pszName;
    }
    FxSetLockWait(nWas);
}
#endif
