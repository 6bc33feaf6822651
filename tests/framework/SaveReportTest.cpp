#include "TempFolder.h"
#include "framework/Framework.h"
#include "framework/SaveReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Take(const std::string& strPath)
{
    CStringArray reports;
    FxTakeSaveReports(strPath.c_str(), reports);
    std::vector<std::string> taken;
    for (int i = 0; i < reports.GetSize(); ++i)
        taken.push_back(reports[i].GetString());
    return taken;
}

} // namespace

// The plug-in reports under the path it saved to, the host takes them under its own: one file named
// from its folder or from the root is one.
TEST(SaveReportTest, AFileIsOneWhetherNamedFromItsFolderOrFromTheRoot)
{
    CTempFolder folder;
    char szFolder[4096];
    DWORD nLength = FxGetCurrentDirectory(sizeof szFolder, szFolder);
    ASSERT_TRUE(nLength > 0 && nLength < sizeof szFolder);
    const std::string strAbsolute = std::string(szFolder) + FX_PATH_SEPARATOR + "race.ini";

    FxReportSave("race.ini", "found cut");
    FxReportSave("other.ini", "of another file");
    FxReportSave(strAbsolute.c_str(), "found cut");
    FxReportSave(strAbsolute.c_str(), "kept as race.ini.loaded");
    EXPECT_EQ(Take(strAbsolute), (std::vector<std::string>{"found cut", "kept as race.ini.loaded"}));
    EXPECT_EQ(Take("race.ini"), std::vector<std::string>{});
    EXPECT_EQ(Take("other.ini"), std::vector<std::string>{"of another file"});
}
