// Game files and scripts as the host reads them: a read that fails part-way is an error, never a
// shorter file; a stop asked for ends a load.
#include "GameData.h"
#include "InputFile.h"
#include "TempFolder.h"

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

// Ctrl-C while the game files are read ends the load, however small the files: a stop asked for
// during the last one is not left to the session that would follow.
TEST(InputFileTest, AStopAskedForWhileTheGameFilesAreReadEndsTheLoad)
{
    CTempFolder folder;
    std::string strFile = folder.Path() + "/small.json";
    WriteFile(strFile, R"({"games": [{"name": "G", "races": [{"name": "R"}],
                           "turns": [{"number": 1, "planets": [], "races": []}]}]})");
    EXPECT_EQ(LoadGameFiles({strFile}, [] { return false; }).games.size(), 1u);
    EXPECT_THROW(LoadGameFiles({strFile}, [] { return true; }), CLoadStopped);
}
