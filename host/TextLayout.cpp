#include "TextLayout.h"

#include <sstream>
#include <sys/ioctl.h>
#include <unistd.h>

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
    winsize size = {};
    if (::isatty(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col >= 40)
        return size.ws_col - 2u;
    return 78;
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
