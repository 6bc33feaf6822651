// One host per home: a second is refused with the first's process named; a lock that cannot be made
// is named; a link planted at the lock's name is never written through.
#include "HomeLock.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

std::string ThisProcess()
{
#ifdef _WIN32
    return std::to_string(::GetCurrentProcessId());
#else
    return std::to_string(::getpid());
#endif
}

} // namespace

TEST(HomeLockTest, ASecondHostIsToldWhichProcessHoldsTheHome)
{
    CTempFolder folder;
    {
        CHomeLock lock(folder.Path());
        EXPECT_EQ(lock.Warning(), "");
        try {
            CHomeLock second(folder.Path());
            ADD_FAILURE() << "a second host on a home in use";
        } catch (const CHomeLockError& error) {
            EXPECT_EQ(std::string(error.what()), "another sightlines-host (process " + ThisProcess() +
                                                     ") is using the home " + folder.Path() +
                                                     "; quit it first, or give another --home");
        }
    }
    // A lock file another program rewrote or emptied still keeps the home; the refusal names the
    // process without the line's end and blanks, or no process.
    for (const char* pszWritten : {"4242 \r\n", ""}) {
        CHomeLock lock(folder.Path());
        WriteFile(folder.Path() + "/.sightlines-host.lock", pszWritten);
        try {
            CHomeLock second(folder.Path());
            ADD_FAILURE() << "a second host on a home in use";
        } catch (const CHomeLockError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("another sightlines-host") +
                                                     (*pszWritten ? " (process 4242)" : "") + " is using the home " +
                                                     folder.Path() + "; quit it first, or give another --home");
        }
    }
    // Gone with its host, and the process id with it.
    { CHomeLock again(folder.Path()); }
    EXPECT_EQ(ReadFile(folder.Path() + "/.sightlines-host.lock"), "");
}

// A lock that cannot be made (its name taken by a folder) names its file, as the player may remove it.
TEST(HomeLockTest, ALockThatCannotBeMadeNamesItsFile)
{
    CTempFolder folder;
    std::filesystem::create_directory(".sightlines-host.lock");
#ifdef _WIN32
    const std::string strLock = folder.Path() + "\\.sightlines-host.lock";
#else
    const std::string strLock = folder.Path() + "/.sightlines-host.lock";
#endif
    try {
        CHomeLock lock(folder.Path());
        ADD_FAILURE() << "a home locked by a folder";
    } catch (const CHomeLockError& error) {
        EXPECT_EQ(std::string(error.what()).rfind(strLock + ": cannot lock the home: ", 0), 0u) << error.what();
    }
}

#ifndef _WIN32
TEST(HomeLockTest, ALinkAtTheLocksNameIsNotFollowed)
{
    CTempFolder folder;
    WriteFile("notes.txt", "kept\n");
    std::filesystem::create_symlink(folder.Path() + "/notes.txt", ".sightlines-host.lock");
    EXPECT_THROW(CHomeLock lock(folder.Path()), CHomeLockError);
    EXPECT_EQ(ReadFile("notes.txt"), "kept\n");
}
#endif
