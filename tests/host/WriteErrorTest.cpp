// Output that could not be written, by what the system said: a reader that went away is no error
// to tell (a pager quit early), a full disk is. Wine says only some of the ways Windows does.
#include "Terminal.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cerrno>
#include <utility>

TEST(WriteErrorTest, AReaderGoneIsTakenAsABrokenPipe)
{
    const std::pair<DWORD, int> cases[] = {
        {ERROR_NO_DATA, EPIPE},
        {ERROR_BROKEN_PIPE, EPIPE},
        {ERROR_PIPE_NOT_CONNECTED, EPIPE},
        {ERROR_DISK_FULL, ENOSPC},
        {ERROR_HANDLE_DISK_FULL, ENOSPC},
    };
    for (const auto& [nError, nErrno] : cases) {
        errno = EINVAL;
        ::SetLastError(nError);
        EXPECT_EQ(WriteError(), nErrno) << nError;
    }
    // Anything else, as the C library said it.
    errno = EIO;
    ::SetLastError(ERROR_GEN_FAILURE);
    EXPECT_EQ(WriteError(), EIO);
}
