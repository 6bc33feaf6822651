#include "TextLayout.h"

#include "Terminal.h"

#include <sstream>

namespace {

size_t Columns(const std::string& str)
{
    size_t n = 0;
    for (char ch : str)
        n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

} // namespace

size_t TextWidth()
{
    size_t nColumns = TerminalColumns();
    return nColumns >= 40 ? nColumns - 2 : 78;
}

std::string Wrapped(const std::string& strText, size_t nIndent, size_t nWidth)
{
    std::istringstream words(strText);
    std::string strOut, strLine, strWord;
    while (words >> strWord) {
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
