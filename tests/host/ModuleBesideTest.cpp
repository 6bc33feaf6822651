// A plug-in in a folder of its own, with the DLLs it brings beside it: the host loads them from
// there, not only from its own folder or the system's.
#include "CodePage.h"
#include "HostModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(HostModuleTest, APluginsOwnDllsAreFoundBesideIt)
{
    std::string strError;
    std::string strPath = Utf8Path(std::filesystem::absolute(PathFromUtf8(SIGHTLINES_BESIDE_MODULE)));
    void* hModule = OpenModule(strPath, strError);
    ASSERT_NE(hModule, nullptr) << strPath << ": " << strError;
    auto pfnCall = reinterpret_cast<int (*)()>(FindExport(hModule, "SightlinesBesideCall"));
    ASSERT_NE(pfnCall, nullptr);
    EXPECT_EQ(pfnCall(), 42);
    CloseModule(hModule);
}
