// Game files and scripts as the host reads them: a read that fails part-way is an error, never a
// shorter file.
#include "InputFile.h"

#include <gtest/gtest.h>

#include <string>

TEST(InputFileTest, AReadThatFailsIsAnError)
{
#ifdef _WIN32
    GTEST_SKIP() << "no file whose read fails";
#else
    // A regular file to the system, whose first read fails: EIO at address 0.
    try {
        ReadInputFile("/proc/self/mem");
        ADD_FAILURE() << "a failed read taken as an empty file";
    } catch (const CInputFileError& error) {
        EXPECT_STREQ(error.what(), "/proc/self/mem: cannot be read: Input/output error");
    }
#endif
}
