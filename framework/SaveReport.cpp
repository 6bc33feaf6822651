#include "SaveReport.h"

#include "FileSystem.h"

#include <map>
#include <mutex>
#include <vector>

namespace {

struct SReports
{
    std::vector<CString> waiting;
};

std::mutex g_reportsLock;

std::map<CString, SReports>& Reports()
{
    static std::map<CString, SReports> s_reports;
    return s_reports;
}

} // namespace

void FxReportSave(const char* pszPath, const char* pszText)
{
    try {
        CString strPath = FxResolveLinks(pszPath);
        std::lock_guard<std::mutex> guard(g_reportsLock);
        SReports& reports = Reports()[strPath];
        for (const CString& strWaiting : reports.waiting) {
            if (strWaiting == pszText)
                return;
        }
        reports.waiting.emplace_back(pszText);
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
    for (const CString& strText : it->second.waiting)
        reports.Add(strText);
    it->second.waiting.clear();
}
