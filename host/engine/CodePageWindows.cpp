/*
 * Converts text between UTF-8, Windows-1251 and the system's ANSI code page, with UTF-16 as the
 * step between. Conversions of unknown length call Windows twice, once to learn the size and once
 * to fill the buffer. Text that cannot be written is refused rather than altered: ToCp1251 throws,
 * and AnsiFromUtf8 returns false and can name the character. Reading Windows-1251 goes through a
 * table built once, where a byte without a character becomes U+FFFD.
 */
#include "CodePage.h"

#include <windows.h>

#include <array>

namespace {

const UINT CP_CYRILLIC = 1251;

// A character in the C1 controls stands for a byte Windows-1251 leaves undefined.
bool Undefined(wchar_t ch)
{
    return ch >= 0x80 && ch <= 0x9F;
}

// Each of the 256 bytes in UTF-8.
const std::array<std::string, 256>& Cp1251Table()
{
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> bytes;
        for (int i = 0; i < 256; ++i) {
            char ch = static_cast<char>(i);
            wchar_t wide = 0;
            // Byte 0x98 has no character in Windows-1251. Whether the call fails on it or passes
            // it through as U+0098, the table gets U+FFFD.
            if (::MultiByteToWideChar(CP_CYRILLIC, MB_ERR_INVALID_CHARS, &ch, 1, &wide, 1) != 1 || Undefined(wide))
                wide = 0xFFFD;
            bytes[static_cast<size_t>(i)] = Utf8FromWide(std::wstring(1, wide));
        }
        return bytes;
    }();
    return table;
}

} // namespace

// Strict makes ill-formed UTF-8 return false; otherwise Windows puts U+FFFD in its place. Empty
// input is answered first, because the Windows call treats a length of zero as an error.
bool WideFromUtf8(const std::string& strUtf8, std::wstring& wide, bool bStrict)
{
    wide.clear();
    if (strUtf8.empty())
        return true;
    DWORD nFlags = bStrict ? MB_ERR_INVALID_CHARS : 0;
    int nSize = static_cast<int>(strUtf8.size());
    int n = ::MultiByteToWideChar(CP_UTF8, nFlags, strUtf8.data(), nSize, nullptr, 0);
    if (n <= 0)
        return false;
    wide.resize(static_cast<size_t>(n));
    return ::MultiByteToWideChar(CP_UTF8, nFlags, strUtf8.data(), nSize, &wide[0], n) == n;
}

std::string Utf8FromWide(const std::wstring& wide)
{
    if (wide.empty())
        return std::string();
    int nSize = static_cast<int>(wide.size());
    // For CP_UTF8 the last two arguments must be null, or the call fails.
    int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), nSize, nullptr, 0, nullptr, nullptr);
    std::string str(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), nSize, &str[0], n, nullptr, nullptr);
    return str;
}

std::string ToCp1251(const std::string& strUtf8)
{
    CheckUtf8(strUtf8);
    std::wstring wide;
    if (!WideFromUtf8(strUtf8, wide, true))
        throw CCodePageError("\"" + strUtf8 + "\" has a character that Windows-1251 cannot write");
    if (wide.empty())
        return std::string();
    // Windows-1251 takes one byte per character, so the UTF-16 length is also the output length.
    std::string strOut(wide.size(), '\0');
    BOOL bDefaulted = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a missing character could turn into a look-alike without
    // setting bDefaulted.
    int n = ::WideCharToMultiByte(CP_CYRILLIC, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                  &strOut[0], static_cast<int>(strOut.size()), nullptr, &bDefaulted);
    bool bUndefined = false;
    for (wchar_t ch : wide)
        bUndefined = bUndefined || Undefined(ch);
    if (n != static_cast<int>(wide.size()) || bDefaulted || bUndefined)
        throw CCodePageError("\"" + strUtf8 + "\" has a character that Windows-1251 cannot write");
    return strOut;
}

std::string ToUtf8(const std::string& strCp1251)
{
    const std::array<std::string, 256>& table = Cp1251Table();
    std::string strOut;
    strOut.reserve(strCp1251.size() * 2);
    // The cast keeps the index in 0 to 255: where char is signed, byte 0xC0 would otherwise be
    // -64.
    for (char ch : strCp1251)
        strOut += table[static_cast<unsigned char>(ch)];
    return strOut;
}

// On false, strAnsi may hold the characters converted before the failure. strMissing is set only
// when a character fails, so a caller should clear it beforehand.
bool AnsiFromUtf8(const std::string& strUtf8, std::string& strAnsi, std::string& strMissing)
{
    strAnsi.clear();
    std::wstring wide;
    if (!WideFromUtf8(strUtf8, wide, false))
        return false;
    // Each character on its own: one that the code page lacks is named, never written as "?".
    for (wchar_t ch : wide) {
        char bytes[8];
        BOOL bDefault = FALSE;
        int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &ch, 1, bytes, sizeof bytes, nullptr, &bDefault);
        if (n <= 0 || bDefault) {
            strMissing = Utf8FromWide(std::wstring(1, ch));
            return false;
        }
        strAnsi.append(bytes, static_cast<size_t>(n));
    }
    return true;
}

std::string Utf8FromAnsi(const std::string& strAnsi)
{
    if (strAnsi.empty())
        return std::string();
    int nSize = static_cast<int>(strAnsi.size());
    int n = ::MultiByteToWideChar(CP_ACP, 0, strAnsi.data(), nSize, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, strAnsi.data(), nSize, &wide[0], n);
    return Utf8FromWide(wide);
}

std::string SystemMessage(unsigned long nError)
{
    wchar_t* pszText = nullptr;
    // Windows allocates the buffer and stores its address in pszText, hence the cast and the
    // LocalFree. Inserts such as %1 stay as they are, since no arguments are passed for them.
    DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                   FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, nError, 0, reinterpret_cast<wchar_t*>(&pszText), 0, nullptr);
    std::wstring text = n && pszText ? std::wstring(pszText, n) : std::wstring();
    if (pszText)
        ::LocalFree(pszText);
    // "Access is denied.\r\n" becomes "Access is denied", ready to stand inside a longer sentence.
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(nError) : Utf8FromWide(text);
}
