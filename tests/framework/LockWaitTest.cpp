#include "framework/FileLock.h"
#include "framework/LockWait.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace {

int Cancelled()
{
    return 1;
}

} // namespace

// What a save is told of a lock it did not get: the system's reason, who held it and for how long,
// or the signal that ended the wait.
TEST(LockWaitTest, SaysWhyTheLockWasNotHad)
{
    unsigned nOldWait = FxSetLockWait(200);
    auto heldBy = [] { return CString(", held by process 7,"); };
    CString strWhy;

    EXPECT_FALSE(FxWaitForLock(
        "race.ini.lock",
        [] {
            errno = ENOLCK;
            return FX_LOCK_FAILED;
        },
        heldBy, strWhy));
    EXPECT_EQ(std::string(strWhy.GetString()), std::string("race.ini.lock: ") + std::strerror(ENOLCK));

    // A part of a second is told as a whole one, not as none.
    EXPECT_FALSE(FxWaitForLock("race.ini.lock", [] { return FX_LOCK_BUSY; }, heldBy, strWhy));
    EXPECT_EQ(std::string(strWhy.GetString()), "race.ini.lock, held by process 7, was not released within 1 s");

    FX_WAIT_CANCEL_HOOK pfnOld = FxSetWaitCancelHook(Cancelled);
    EXPECT_FALSE(FxWaitForLock("race.ini.lock", [] { return FX_LOCK_BUSY; }, heldBy, strWhy));
    FxSetWaitCancelHook(pfnOld);
    EXPECT_EQ(std::string(strWhy.GetString()), "the wait for race.ini.lock, held by process 7, was ended by a signal");

    int nTries = 0;
    EXPECT_TRUE(FxWaitForLock(
        "race.ini.lock", [&] { return ++nTries < 3 ? FX_LOCK_BUSY : FX_LOCK_TAKEN; }, heldBy, strWhy));
    EXPECT_EQ(nTries, 3);
    FxSetLockWait(nOldWait);
}

// A lock let go while a save waits is taken soon after, however long the wait has been: the pauses
// between tries stop growing at a tenth of a second.
TEST(LockWaitTest, ALockLetGoIsTakenSoonAfter)
{
    unsigned nOldWait = FxSetLockWait(10000);
    auto start = std::chrono::steady_clock::now();
    auto since = [&] { return std::chrono::steady_clock::now() - start; };
    CString strWhy;
    EXPECT_TRUE(FxWaitForLock(
        "race.ini.lock", [&] { return since() < std::chrono::milliseconds(1300) ? FX_LOCK_BUSY : FX_LOCK_TAKEN; },
        [] { return CString(); }, strWhy));
    // Taken within 100 ms of the release; the bound leaves room for a loaded machine.
    EXPECT_LT(since(), std::chrono::milliseconds(2000));
    FxSetLockWait(nOldWait);
}
