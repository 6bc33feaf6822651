// A plug-in that needs a function its libraries do not have (one built for another framework), or
// whose two names of an entry point lead to two functions, is refused as it loads, with the
// function named, never left to fail at its first call mid-session.
#include "HostModule.h"
#include "HostPlugin.h"

#include <gtest/gtest.h>

#include <string>

TEST(HostModuleTest, AModuleNeedingAMissingFunctionIsRefusedAtLoad)
{
    std::string strError;
    void* hModule = OpenModule(SIGHTLINES_UNRESOLVED_MODULE, strError);
    EXPECT_EQ(hModule, nullptr);
    if (hModule)
        CloseModule(hModule);
    EXPECT_NE(strError.find("MissingFromTheFramework"), std::string::npos) << strError;
}

TEST(HostModuleTest, AModuleWhoseTwoNamesOfAnEntryDifferIsRefused)
{
    try {
        CHostPlugin plugin(SIGHTLINES_SPLIT_MODULE);
        FAIL() << "loaded";
    } catch (const CPluginLoadError& error) {
        EXPECT_NE(std::string(error.what()).find(": OnLoad and _Z6OnLoadv are not one entry"), std::string::npos)
            << error.what();
    }
}
