/*
 * Turns UTF-8 bytes written to a stream into UTF-16 for the console. The buffer sets no put area,
 * so single characters arrive through overflow, which hands them to xsputn; that collects
 * everything in m_strPending and calls sync once enough is there. sync sends only whole characters
 * and leaves the rest for the next write.
 */
#include "ConsoleOutput.h"

#include "CodePage.h"

#include <windows.h>

#include <algorithm>

namespace {

// The length of the text up to its last whole UTF-8 character.
size_t WholeCharacters(const std::string& str)
{
    // A cut character lacks at least one of at most four bytes, so its lead byte lies within the
    // last three. For "ab" and a lone D0, the lead announces 2 bytes but 1 is there, so 2 is
    // returned and D0 waits.
    size_t n = str.size();
    for (size_t nBack = 1; nBack <= 3 && nBack <= n; ++nBack) {
        unsigned char ch = static_cast<unsigned char>(str[n - nBack]);
        if ((ch & 0xC0) == 0x80)
            continue;
        size_t nLength = ch >= 0xF0 ? 4 : ch >= 0xE0 ? 3 : ch >= 0xC0 ? 2 : 1;
        return nLength > nBack ? n - nBack : n;
    }
    return n;
}

} // namespace

bool WriteConsoleUtf8(void* hConsole, const std::string& strText)
{
    std::wstring wide;
    if (!WideFromUtf8(strText, wide, false))
        return false;
    // The console may take less than it is offered, so the loop moves on by what was written. Zero
    // units written counts as failure, or the loop would never end.
    for (size_t nDone = 0; nDone < wide.size();) {
        DWORD nWritten = 0;
        DWORD nChunk = static_cast<DWORD>(std::min<size_t>(wide.size() - nDone, 8192));
        if (!::WriteConsoleW(static_cast<HANDLE>(hConsole), wide.data() + nDone, nChunk, &nWritten, nullptr) ||
            nWritten == 0)
            return false;
        nDone += nWritten;
    }
    return true;
}

CConsoleStreamBuf::int_type CConsoleStreamBuf::overflow(int_type ch)
{
    // End-of-file here means a flush without a character; not_eof gives a result that cannot be
    // mistaken for failure.
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return sync() == 0 ? traits_type::not_eof(ch) : traits_type::eof();
    char by = traits_type::to_char_type(ch);
    return xsputn(&by, 1) == 1 ? ch : traits_type::eof();
}

std::streamsize CConsoleStreamBuf::xsputn(const char* p, std::streamsize n)
{
    m_strPending.append(p, static_cast<size_t>(n));
    // Whole lines go out at once; a long line without an end goes out in pieces.
    if (m_strPending.find('\n') != std::string::npos || m_strPending.size() >= 4096)
        if (sync() != 0)
            return 0;
    return n;
}

int CConsoleStreamBuf::sync()
{
    size_t nWhole = WholeCharacters(m_strPending);
    bool bWritten = WriteConsoleUtf8(m_hConsole, m_strPending.substr(0, nWhole));
    m_strPending.erase(0, nWhole);
    return bWritten ? 0 : -1;
}
