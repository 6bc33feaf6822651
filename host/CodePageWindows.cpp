/*
 * Converts between UTF-8 and Windows-1251 through UTF-16, with the Windows API. Towards
 * Windows-1251 it is strict: malformed UTF-8 or a character without a byte of its own throws. The
 * way back has no such failure, as each byte is looked up in a table built on first use.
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

std::wstring Wide(const std::string& strUtf8)
{
    // The API treats a length of 0 as an error, so empty text has to return before the call.
    if (strUtf8.empty())
        return std::wstring();
    // The first call only measures; the second fills a buffer of that size. Malformed UTF-8 makes
    // the measuring call return 0.
    int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, strUtf8.data(), static_cast<int>(strUtf8.size()),
                                  nullptr, 0);
    if (n <= 0)
        throw CCodePageError("\"" + strUtf8 + "\" has a character that Windows-1251 cannot write");
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, strUtf8.data(), static_cast<int>(strUtf8.size()), &wide[0], n);
    return wide;
}

// Each of the 256 bytes in UTF-8.
const std::array<std::string, 256>& Cp1251Table()
{
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> bytes;
        for (int i = 0; i < 256; ++i) {
            char ch = static_cast<char>(i);
            wchar_t wide = 0;
            if (::MultiByteToWideChar(CP_CYRILLIC, MB_ERR_INVALID_CHARS, &ch, 1, &wide, 1) != 1 || Undefined(wide))
                wide = 0xFFFD;
            // Four bytes are enough: a single UTF-16 unit takes at most three in UTF-8, as U+FFFD
            // does.
            char utf8[4];
            int n = ::WideCharToMultiByte(CP_UTF8, 0, &wide, 1, utf8, sizeof utf8, nullptr, nullptr);
            bytes[static_cast<size_t>(i)].assign(utf8, static_cast<size_t>(n > 0 ? n : 0));
        }
        return bytes;
    }();
    return table;
}

} // namespace

std::string ToCp1251(const std::string& strUtf8)
{
    std::wstring wide = Wide(strUtf8);
    if (wide.empty())
        return std::string();
    std::string strOut(wide.size(), '\0');
    BOOL bDefaulted = FALSE;
    // Without WC_NO_BEST_FIT_CHARS the API could put a similar-looking character in place of a
    // missing one and not report it through bDefaulted.
    int n = ::WideCharToMultiByte(CP_CYRILLIC, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                  &strOut[0], static_cast<int>(strOut.size()), nullptr, &bDefaulted);
    bool bUndefined = false;
    // Checked separately, because a C1 character may convert to the byte of the same number
    // without setting bDefaulted.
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
    for (char ch : strCp1251)
        strOut += table[static_cast<unsigned char>(ch)];
    return strOut;
}
