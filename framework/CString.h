// Byte string in the host's code page; compared byte for byte as unsigned bytes.
#pragma once

#include "AfxTypes.h"

#include <cstring>
#include <functional>
#include <string>

#ifdef _WIN32
// On Windows the plain printf check can follow the Microsoft runtime's rules for formats, so the
// GNU ones are asked for by name.
#define FX_PRINTF_FORMAT(f, a) __attribute__((format(gnu_printf, f, a)))
#else
#define FX_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#endif

class CString
{
public:
    CString() = default;
    // A null pointer gives an empty string, as it does in the appending and comparing operators
    // below.
    CString(const char* psz) : m_str(psz ? psz : "") {}
    // Takes bytes by count, so NULs inside are kept. nLength must not be negative: the cast would
    // turn it into a huge size.
    CString(const char* pch, int nLength) : m_str(pch, pch ? static_cast<size_t>(nLength) : 0) {}
    CString(std::string str) : m_str(std::move(str)) {}

    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    // Throws std::out_of_range outside the string; a negative index becomes a huge one and is
    // caught by the same check.
    char GetAt(int nIndex) const { return m_str.at(static_cast<size_t>(nIndex)); }

    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString& TrimRight();
    int Find(char ch) const;

    // printf style; "%lu" takes an unsigned long.
    void Format(const char* pszFormat, ...) FX_PRINTF_FORMAT(2, 3);

    CString& operator+=(const CString& str) { m_str += str.m_str; return *this; }
    CString& operator+=(const char* psz) { m_str += psz ? psz : ""; return *this; }
    CString& operator+=(char ch) { m_str += ch; return *this; }

    // The pointer belongs to the string and holds only until the string is changed or destroyed; a
    // reader of C text stops at the first NUL inside.
    operator const char*() const { return m_str.c_str(); }
    const char* GetString() const { return m_str.c_str(); }
    const std::string& Str() const { return m_str; }

    // <0, 0, >0 in unsigned byte order, as _mbscmp in a single-byte code page.
    int Compare(const CString& str) const noexcept { return CompareBytes(m_str, str.m_str); }

    // Compares whole lengths, NULs included: the three bytes a, NUL, b differ from "a" here, yet
    // equal it in the comparison with C text.
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    // Against C text, as the platform's C-string comparison: both end at their first NUL.
    friend bool operator==(const CString& a, const char* b) { return std::strcmp(a.m_str.c_str(), b ? b : "") == 0; }
    friend bool operator==(const char* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
    friend bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
    friend bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
    friend bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_str + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_str); }

private:
    // Names are short: a loop over their bytes beats a call to memcmp.
    static int CompareBytes(const std::string& a, const std::string& b) noexcept
    {
        size_t n = a.size() < b.size() ? a.size() : b.size();
        const unsigned char* p = reinterpret_cast<const unsigned char*>(a.data());
        const unsigned char* q = reinterpret_cast<const unsigned char*>(b.data());
        if (n > 32) {
            int c = std::memcmp(p, q, n);
            if (c != 0)
                return c;
        } else {
            // Unsigned bytes put 0xE9 (233) after 'z' (122); as signed char it would be negative
            // and sort before every ASCII letter.
            for (size_t i = 0; i < n; ++i)
                if (p[i] != q[i])
                    return p[i] < q[i] ? -1 : 1;
        }
        // With the common part equal, the shorter string comes first: "ab" before "abc".
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    }

    std::string m_str;
};

namespace std {
template <>
struct hash<CString>
{
    // Hashes all the bytes that == between two CStrings compares, so equal keys have equal hashes,
    // as unordered containers require.
    size_t operator()(const CString& str) const noexcept { return hash<string>()(str.Str()); }
};
} // namespace std
