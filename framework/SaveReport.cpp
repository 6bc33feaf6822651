#include "SaveReport.h"

#include "FileSystem.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace {

std::mutex g_reportsLock;

// Per file, the sentences waiting to be told.
std::map<CString, std::vector<CString>>& Reports()
{
    static std::map<CString, std::vector<CString>> s_reports;
    return s_reports;
}

} // namespace

void FxReportSave(const char* pszPath, const char* pszText)
{
    try {
        CString strPath = FxResolveLinks(pszPath);
        std::lock_guard<std::mutex> guard(g_reportsLock);
        std::vector<CString>& waiting = Reports()[strPath];
        if (std::find(waiting.begin(), waiting.end(), CString(pszText)) == waiting.end())
            waiting.emplace_back(pszText);
    } catch (...) {
        // A sentence that cannot be kept is not worth a failed save.
    }
}

void FxTakeSaveReports(const char* pszPath, CStringArray& reports)
{
    CString strPath = FxResolveLinks(pszPath);
    std::lock_guard<std::mutex> guard(g_reportsLock);
    auto it = Reports().find(strPath);
    if (it == Reports().end())
        return;
    for (const CString& strText : it->second)
        reports.Add(strText);
    it->second.clear();
}
