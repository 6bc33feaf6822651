/*
 * Fits text to the terminal by breaking it between words, measuring in characters rather than
 * bytes so that Cyrillic lines are not cut short.
 */
#include "TextLayout.h"

#include "Terminal.h"

#include <algorithm>
#include <sstream>

namespace {

size_t Columns(const std::string& str)
{
    // Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte Cyrillic letter counts once.
    size_t n = 0;
    for (char ch : str)
        n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

} // namespace

size_t TextWidth()
{
    // A terminal's own width however narrow, all but a margin; 78 where the text goes elsewhere.
    size_t nColumns = TerminalColumns();
    return nColumns > 0 ? std::max<size_t>(nColumns, 22) - 2 : 78;
}

std::string Wrapped(const std::string& strText, size_t nIndent, size_t nWidth)
{
    std::istringstream words(strText);
    std::string strOut, strLine, strWord;
    while (words >> strWord) {
        // The 1 is the joining space. A word wider than the line is not split but stands on a line
        // of its own.
        if (!strLine.empty() && nIndent + Columns(strLine) + 1 + Columns(strWord) > nWidth) {
            strOut += std::string(nIndent, ' ') + strLine + "\n";
            strLine.clear();
        }
        strLine += (strLine.empty() ? "" : " ") + strWord;
    }
    if (!strLine.empty())
        strOut += std::string(nIndent, ' ') + strLine + "\n";
    return strOut;
}
