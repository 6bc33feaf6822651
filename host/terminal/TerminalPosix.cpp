#include "Terminal.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <cstdio>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

bool IsTerminal(int fd)
{
    return ::isatty(fd) != 0;
}

size_t TerminalColumns()
{
    winsize size = {};
    if (::isatty(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0)
        return size.ws_col;
    return 0;
}

bool TerminalHungUp()
{
    // A terminal that hung up answers no question about itself any more.
    int nErrno = errno;
    termios settings;
    bool bHungUp = ::tcgetattr(STDIN_FILENO, &settings) != 0 && (errno == ENOTTY || errno == EIO);
    errno = nErrno;
    return bHungUp;
}

int WriteError()
{
    return errno;
}

int ReadError()
{
    return errno;
}

void WriteTerminal(int fd, const std::string& strText)
{
    FILE* pStream = fd == 1 ? stdout : stderr;
    std::fputs(strText.c_str(), pStream);
    std::fflush(pStream);
}

CTerminalSetup::CTerminalSetup()
{
    // The terminal's own encoding for typed text: the line editor reads any language in it. The
    // host writes UTF-8 whatever the locale says; where the locale names no encoding able to carry
    // the names of any language (LANG=C, POSIX), typed text is read as UTF-8 too, not dropped.
    std::setlocale(LC_CTYPE, "");
    const char* pszCodeset = ::nl_langinfo(CODESET);
    if (!pszCodeset || std::strcmp(pszCodeset, "ANSI_X3.4-1968") == 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

CTerminalSetup::~CTerminalSetup() = default;
