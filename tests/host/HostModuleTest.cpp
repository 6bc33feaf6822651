// A plug-in that needs a function its libraries do not have (one built for another framework) is
// refused as it loads, with the function named, never left to fail at its first call mid-session.
#include "HostModule.h"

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
