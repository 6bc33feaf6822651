#include "Utf8Line.h"

#include <cstdint>
#include <string>

namespace {

// The characters of Windows-1251's bytes 0x80 to 0xBF; 0 for 0x98, which has none. From 0xC0 on
// the bytes are the 64 letters from U+0410.
const uint16_t CP1251_SYMBOLS[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// The byte of a character beyond ASCII; 0 when the code page lacks it.
unsigned char Cp1251Byte(uint32_t ch)
{
    if (ch >= 0x0410 && ch <= 0x044F)
        return static_cast<unsigned char>(0xC0 + (ch - 0x0410));
    for (unsigned i = 0; i < 64; ++i) {
        if (CP1251_SYMBOLS[i] == ch)
            return static_cast<unsigned char>(0x80 + i);
    }
    return 0;
}

// The character of UTF-8 that begins at nPos, moving nPos past it; FALSE for bytes that are no
// character: a stray or missing continuation, a long form of a shorter one, a surrogate, past U+10FFFF.
bool NextChar(const std::string& str, size_t& nPos, uint32_t& ch)
{
    auto byte = [&](size_t n) { return static_cast<unsigned char>(str[n]); };
    unsigned char chLead = byte(nPos);
    size_t nMore;
    if (chLead < 0x80)
        nMore = 0;
    else if (chLead >= 0xC2 && chLead <= 0xDF)
        nMore = 1;
    else if (chLead >= 0xE0 && chLead <= 0xEF)
        nMore = 2;
    else if (chLead >= 0xF0 && chLead <= 0xF4)
        nMore = 3;
    else
        return false;
    if (str.size() - nPos <= nMore)
        return false;
    ch = nMore == 0 ? chLead : chLead & (0x3F >> nMore);
    for (size_t i = 1; i <= nMore; ++i) {
        if ((byte(nPos + i) & 0xC0) != 0x80)
            return false;
        ch = ch << 6 | (byte(nPos + i) & 0x3F);
    }
    nPos += nMore + 1;
    const uint32_t LEAST[] = {0, 0x80, 0x800, 0x10000};
    return ch >= LEAST[nMore] && ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF);
}

bool IsUtf8(const std::string& str)
{
    uint32_t ch;
    for (size_t nPos = 0; nPos < str.size();) {
        if (!NextChar(str, nPos, ch))
            return false;
    }
    return true;
}

} // namespace

BOOL Cp1251FromUtf8Line(CString& strLine)
{
    const std::string& str = strLine.Str();
    size_t nPos = 0;
    while (nPos < str.size() && static_cast<unsigned char>(str[nPos]) < 0x80)
        ++nPos;
    if (nPos == str.size())
        return FALSE;
    std::string strOut;
    uint32_t ch;
    for (size_t nAt = nPos; nAt < str.size();) {
        if (!NextChar(str, nAt, ch))
            return FALSE;
        unsigned char chOut = ch < 0x80 ? static_cast<unsigned char>(ch) : Cp1251Byte(ch);
        if (chOut == 0)
            return FALSE;
        // A line in Windows-1251 already stops at its first letter beyond ASCII: nothing is made for it.
        if (strOut.empty())
            strOut.assign(str, 0, nPos);
        strOut += static_cast<char>(chOut);
    }
    if (IsUtf8(strOut))
        return FALSE;
    strLine = CString(std::move(strOut));
    return TRUE;
}
