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

// The file a path leads to, named from the root: the same file named from two folders is one.
CString Key(const char* pszPath)
{
    CString strPath = FxResolveLinks(pszPath);
    bool bAbsolute = strPath.GetLength() > 0 && (strPath.GetAt(0) == '/' || strPath.GetAt(0) == '\\' ||
                                                 (strPath.GetLength() > 1 && strPath.GetAt(1) == ':'));
    if (bAbsolute)
        return strPath;
    std::vector<char> folder(FxGetCurrentDirectory(0, nullptr) + 1);
    DWORD nLength = FxGetCurrentDirectory(static_cast<DWORD>(folder.size()), folder.data());
    if (nLength == 0 || nLength >= folder.size())
        return strPath;
    return CString(folder.data()) + FX_PATH_SEPARATOR + strPath;
}

} // namespace

void FxReportSave(const char* pszPath, const char* pszText)
{
    try {
        CString strPath = Key(pszPath);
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
    CString strPath = Key(pszPath);
    std::lock_guard<std::mutex> guard(g_reportsLock);
    auto it = Reports().find(strPath);
    if (it == Reports().end())
        return;
    for (const CString& strText : it->second)
        reports.Add(strText);
    it->second.clear();
}
