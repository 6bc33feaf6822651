// What the host needs to know of the terminal (a console on Windows) it runs at.
#pragma once

#include <cstddef>
#include <memory>
#include <streambuf>
#include <string>

// Whether the descriptor (0, 1 or 2) is a terminal a person reads or types at.
bool IsTerminal(int fd);
// The columns of the terminal standard output goes to; 0 when it goes elsewhere.
size_t TerminalColumns();

// Whether the terminal standard input read from has hung up: its window closed, its connection
// gone. A read there ends as at the end of the input, and the hang-up signal may come later or not
// at all (when it is ignored).
bool TerminalHungUp();

// Why the last write to standard output or error failed, as the C library's error number.
int WriteError();
// Why the last read of standard input failed, as the C library's error number.
int ReadError();

// Where the prompt and the line being typed are shown (1 or 2): standard output at a terminal; else
// standard error at one, so that output sent to a file or a pipe holds no prompts.
inline int EditingOutput()
{
    return !IsTerminal(1) && IsTerminal(2) ? 2 : 1;
}

// Writes to standard output or error (1 or 2) past the streams and their filter: the prompt and
// the progress line, which rewrite the terminal's line with its escape sequences.
void WriteTerminal(int fd, const std::string& strText);

// Sets the terminal up for the host's UTF-8 text while it runs, and puts it back as it was.
class CTerminalSetup
{
public:
    CTerminalSetup();
    CTerminalSetup(const CTerminalSetup&) = delete;
    CTerminalSetup& operator=(const CTerminalSetup&) = delete;
    ~CTerminalSetup();

private:
#ifdef _WIN32
    // Where standard output and error are consoles: their modes, and the buffers that write to
    // them in the console's own terms in place of the streams' own.
    unsigned long m_nOutputModes[2] = {};
    std::unique_ptr<std::streambuf> m_pConsoleBufs[2];
    std::streambuf* m_pOldBufs[2] = {};
#endif
};
