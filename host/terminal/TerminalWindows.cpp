#include "Terminal.h"

#include "ConsoleOutput.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <iostream>

namespace {

HANDLE StandardHandle(int fd)
{
    return ::GetStdHandle(fd == 0 ? STD_INPUT_HANDLE : fd == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

} // namespace

bool IsTerminal(int fd)
{
    // A console answers for its mode; the NUL device, which the C library takes for a terminal, does not.
    DWORD nMode = 0;
    return ::GetConsoleMode(StandardHandle(fd), &nMode) != 0;
}

size_t TerminalColumns()
{
    CONSOLE_SCREEN_BUFFER_INFO info = {};
    if (!::GetConsoleScreenBufferInfo(StandardHandle(1), &info))
        return 0;
    return static_cast<size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

bool TerminalHungUp()
{
    // A console that closes ends the process through its close event.
    return false;
}

int WriteError()
{
    // The C library takes a reader that went away for an invalid argument.
    switch (::GetLastError()) {
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED:
        return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return errno;
    }
}

int ReadError()
{
    // A folder given as input reads as an invalid function of a disk file.
    if (::GetLastError() == ERROR_INVALID_FUNCTION && ::GetFileType(StandardHandle(0)) == FILE_TYPE_DISK)
        return EISDIR;
    return errno;
}

void WriteTerminal(int fd, const std::string& strText)
{
    if (IsTerminal(fd)) {
        WriteConsoleUtf8(StandardHandle(fd), strText);
        return;
    }
    FILE* pStream = fd == 1 ? stdout : stderr;
    std::fwrite(strText.data(), 1, strText.size(), pStream);
    std::fflush(pStream);
}

CTerminalSetup::CTerminalSetup()
{
    // Text as the host writes it everywhere, UTF-8 with LF line ends, for the tools that read it.
    ::_setmode(1, _O_BINARY);
    ::_setmode(2, _O_BINARY);
    // Input that is not a console is read as bytes: the host knows every line end, and a Ctrl-Z
    // byte in a script is not the end of it.
    if (!IsTerminal(0))
        ::_setmode(0, _O_BINARY);
    std::ostream* streams[2] = {&std::cout, &std::cerr};
    for (int fd = 1; fd <= 2; ++fd) {
        DWORD nMode = 0;
        if (!::GetConsoleMode(StandardHandle(fd), &nMode))
            continue;
        // The progress line rewrites itself with the terminal's escape sequences.
        m_nOutputModes[fd - 1] = nMode;
        ::SetConsoleMode(StandardHandle(fd), nMode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
        // The C library writes UTF-8 to a console byte by byte, as characters of its code page,
        // whatever code page the console is set to.
        streams[fd - 1]->flush();
        m_pConsoleBufs[fd - 1] = std::make_unique<CConsoleStreamBuf>(StandardHandle(fd));
        m_pOldBufs[fd - 1] = streams[fd - 1]->rdbuf(m_pConsoleBufs[fd - 1].get());
    }
}

CTerminalSetup::~CTerminalSetup()
{
    std::ostream* streams[2] = {&std::cout, &std::cerr};
    for (int fd = 1; fd <= 2; ++fd) {
        if (!m_pOldBufs[fd - 1])
            continue;
        streams[fd - 1]->flush();
        streams[fd - 1]->rdbuf(m_pOldBufs[fd - 1]);
        ::SetConsoleMode(StandardHandle(fd), m_nOutputModes[fd - 1]);
    }
    std::fflush(stdout);
    std::fflush(stderr);
}
