/*
 * Converts text between Windows-1251 and UTF-16, each way in two system calls: one measures the
 * result, the next fills a string of that size.
 */
#include "WindowText.h"

#include <cstring>
#include <windows.h>

namespace {

const UINT CP_FRAMEWORK = 1251;

} // namespace

std::wstring WideFromWindowText(const char* pszText)
{
    if (!pszText || !*pszText)
        return std::wstring();
    int nLength = static_cast<int>(std::strlen(pszText));
    // The length leaves out the terminator, so n does too; a failed call gives 0 and an empty
    // result.
    int n = ::MultiByteToWideChar(CP_FRAMEWORK, 0, pszText, nLength, nullptr, 0);
    std::wstring strWide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_FRAMEWORK, 0, pszText, nLength, &strWide[0], n);
    return strWide;
}

CString WindowTextFromWide(const std::wstring& strWide)
{
    if (strWide.empty())
        return CString();
    int nLength = static_cast<int>(strWide.size());
    // Characters that Windows-1251 lacks are replaced without notice, so a round trip can lose
    // text.
    int n = ::WideCharToMultiByte(CP_FRAMEWORK, 0, strWide.data(), nLength, nullptr, 0, nullptr, nullptr);
    std::string str(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_FRAMEWORK, 0, strWide.data(), nLength, &str[0], n, nullptr, nullptr);
    return CString(str);
}
