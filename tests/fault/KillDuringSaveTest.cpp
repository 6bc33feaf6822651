/*
 * Kills a child process at growing delays while it saves a large register over a small one, and
 * checks that the file is wholly the old or wholly the new one. A last save that no kill
 * interrupts must then succeed and clear away what the killed ones left.
 */
#include "TempFolder.h"
#include "register/GameList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void Fill(CGameList& games, int nGames)
{
    CString strGame, strRace;
    for (int g = 0; g < nGames; ++g) {
        strGame.Format("Game %d", g);
        for (int r = 0; r < 30; ++r) {
            strRace.Format("A race of game %d, number %d", g, r);
            games.AddRace(strGame, strRace);
        }
    }
}

} // namespace

TEST(KillDuringSaveTest, RaceFileIsTheOldOneOrTheNewOne)
{
    CTempFolder folder;
    CGameList oldGames, newGames;
    Fill(oldGames, 10);
    // 90,000 races against 300 in the old register, so that a save takes long enough to be hit
    // midway.
    Fill(newGames, 3000);
    ASSERT_TRUE(newGames.Save("new.ini"));
    const std::string strNew = ReadFile("new.ini");
    ASSERT_TRUE(oldGames.Save("old.ini"));
    const std::string strOld = ReadFile("old.ini");

    // One undisturbed save sets the scale: the delays run from 0 to 3.9 times its duration in
    // steps of a tenth.
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(newGames.Save("timing.ini"));
    auto nSaveMicros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();

    int nOld = 0, nNew = 0;
    for (int i = 0; i <= 40; ++i) {
        ASSERT_TRUE(oldGames.Save("race.ini"));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // The byte tells the parent that the child is about to save, so the delay does not
            // include the time fork takes.
            char ch = 'r';
            if (::write(fds[1], &ch, 1) != 1)
                ::_exit(2);
            newGames.Save("race.ini");
            ::_exit(0);
        }
        ::close(fds[1]);
        char ch;
        ASSERT_EQ(::read(fds[0], &ch, 1), 1);
        ::close(fds[0]);
        // The last save runs to its end, however slow the machine is today.
        if (i < 40) {
            ::usleep(static_cast<useconds_t>(nSaveMicros * i / 10));
            ::kill(pid, SIGKILL);
        }
        // The file is read only once the child has ended and can no longer write.
        int nStatus = 0;
        ::waitpid(pid, &nStatus, 0);
        std::string strFile = ReadFile("race.ini");
        ASSERT_TRUE(strFile == strOld || strFile == strNew) << "killed after " << nSaveMicros * i / 10 << " us";
        (strFile == strOld ? nOld : nNew)++;
    }
    // Both outcomes were seen: the kills landed before and after saves ended, and in between.
    EXPECT_GT(nOld, 0);
    // Round 40 is not killed, so at least one new file is certain.
    EXPECT_GT(nNew, 0);
    CGameList later;
    later.AddRace("G", "R");
    EXPECT_TRUE(later.Save("race.ini")) << "a temporary file left by a kill stops no save";
    // ... and the files the killed saves left are gone.
    EXPECT_EQ(TemporaryFiles(folder.Path()), std::vector<std::string>{});
}
