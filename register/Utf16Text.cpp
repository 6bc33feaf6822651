/*
 * Turns text stored as UTF-16 bytes into UTF-8. The two-byte mark at the front settles the byte
 * order; the bytes after it are read as 16-bit units, surrogate pairs are joined, and the
 * characters are encoded one by one into a string that replaces the target when all are done.
 */
#include "Utf16Text.h"

#include <cstdint>
#include <string>

namespace {

void AppendUtf8(std::string& str, uint32_t ch)
{
    if (ch < 0x80) {
        str += static_cast<char>(ch);
    } else if (ch < 0x800) {
        str += static_cast<char>(0xC0 | ch >> 6);
        str += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        str += static_cast<char>(0xE0 | ch >> 12);
        str += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        str += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        str += static_cast<char>(0xF0 | ch >> 18);
        str += static_cast<char>(0x80 | (ch >> 12 & 0x3F));
        str += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        str += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

} // namespace

BOOL HasUtf16Mark(const CString& strText)
{
    const std::string& str = strText.Str();
    // On text shorter than two bytes compare looks at what there is, so an empty or one-byte text
    // is unequal to both marks.
    return str.compare(0, 2, "\xFF\xFE") == 0 || str.compare(0, 2, "\xFE\xFF") == 0;
}

BOOL Utf8FromUtf16Text(const CString& strText, CString& strUtf8)
{
    if (!HasUtf16Mark(strText))
        return FALSE;
    const std::string& str = strText.Str();
    bool bLittle = str[0] == '\xFF';
    auto unit = [&](size_t n) {
        unsigned lo = static_cast<unsigned char>(str[n + (bLittle ? 0 : 1)]);
        unsigned hi = static_cast<unsigned char>(str[n + (bLittle ? 1 : 0)]);
        return static_cast<uint32_t>(hi << 8 | lo);
    };
    const uint32_t REPLACEMENT = 0xFFFD;
    std::string strOut;
    strOut.reserve(str.size());
    // A byte alone at the end is what is left of a character cut short.
    for (size_t n = 2; n + 1 < str.size(); n += 2) {
        uint32_t ch = unit(n);
        if (ch >= 0xD800 && ch <= 0xDBFF && n + 3 < str.size()) {
            uint32_t chLow = unit(n + 2);
            if (chLow >= 0xDC00 && chLow <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                // The extra step of n passes over the second half.
                ch = 0x10000 + ((ch - 0xD800) << 10) + (chLow - 0xDC00);
                n += 2;
            }
        }
        AppendUtf8(strOut, ch >= 0xD800 && ch <= 0xDFFF ? REPLACEMENT : ch);
    }
    strUtf8 = CString(std::move(strOut));
    return TRUE;
}
