#include "TextLayout.h"

#include "Terminal.h"

#include <algorithm>

size_t TextWidth()
{
    // A terminal's own width however narrow, all but a margin; 78 where the text goes elsewhere.
    size_t nColumns = TerminalColumns();
    return nColumns > 0 ? std::max<size_t>(nColumns, 22) - 2 : 78;
}

std::string Wrapped(const std::string& strText, size_t nIndent, size_t nWidth)
{
    std::string strOut;
    const std::string strIndent(nIndent, ' ');
    size_t nStart = 0;
    while (nStart < strText.size()) {
        // The longest run of whole words from nStart that fits, at least one word; counted as it
        // goes, since a list of names may run to many thousands.
        size_t nBreak = std::string::npos, nColumns = nIndent, n = nStart;
        for (; n < strText.size() && strText[n] != '\n'; ++n) {
            if (strText[n] == ' ' && n > nStart) {
                if (nBreak != std::string::npos && nColumns > nWidth)
                    break;
                nBreak = n;
            }
            nColumns += (static_cast<unsigned char>(strText[n]) & 0xC0) != 0x80;
        }
        if (n == strText.size() || strText[n] == '\n')
            nBreak = nColumns > nWidth && nBreak != std::string::npos ? nBreak : n;
        strOut += strIndent + strText.substr(nStart, nBreak - nStart) + "\n";
        nStart = nBreak + 1;
    }
    return strOut;
}

std::string Fitted(const std::string& strText, size_t nIndent)
{
    if (TerminalColumns() == 0)
        return std::string(nIndent, ' ') + strText + "\n";
    return Wrapped(strText, nIndent);
}
