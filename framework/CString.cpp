/*
 * Cuts, searches and formats the string, with positions and counts brought into range instead of
 * being refused.
 */
#include "CString.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Keeps substr from throwing: on "abcd", Mid(2, 9) has its count cut to 2 and gives "cd", and
// Mid(7) starts at 4 and gives an empty string.
size_t Clamp(int n, size_t nMax)
{
    if (n < 0)
        return 0;
    return static_cast<size_t>(n) < nMax ? static_cast<size_t>(n) : nMax;
}

} // namespace

CString CString::Mid(int nFirst) const
{
    return CString(m_str.substr(Clamp(nFirst, m_str.size())));
}

CString CString::Mid(int nFirst, int nCount) const
{
    size_t first = Clamp(nFirst, m_str.size());
    return CString(m_str.substr(first, Clamp(nCount, m_str.size() - first)));
}

CString CString::Left(int nCount) const
{
    return CString(m_str.substr(0, Clamp(nCount, m_str.size())));
}

CString& CString::TrimRight()
{
    size_t n = m_str.size();
    while (n > 0) {
        char ch = m_str[n - 1];
        if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n' && ch != '\v' && ch != '\f')
            break;
        --n;
    }
    m_str.resize(n);
    return *this;
}

int CString::Find(char ch) const
{
    size_t pos = m_str.find(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

void CString::Format(const char* pszFormat, ...)
{
    char buffer[64];
    va_list args;
    va_start(args, pszFormat);
    // The first vsnprintf uses up args, so a second pass over the same arguments needs its own
    // copy.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(buffer, sizeof buffer, pszFormat, args);
    va_end(args);
    if (n < 0) {
        va_end(copy);
        m_str.clear();
        return;
    }
    // n leaves out the closing NUL: 63 characters fit the buffer, 64 take the second pass.
    if (static_cast<size_t>(n) < sizeof buffer) {
        m_str.assign(buffer, static_cast<size_t>(n));
    } else {
        // Formatted into a separate string, so an argument may point into this very string.
        std::string str(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(&str[0], str.size(), pszFormat, copy);
        str.resize(static_cast<size_t>(n));
        m_str.swap(str);
    }
    va_end(copy);
}
