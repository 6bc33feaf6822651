#include "LineReader.h"

#include "Signals.h"

#include <cstdio>
#include <cstdlib>
#include <editline/readline.h>
#include <fcntl.h>
#include <unistd.h>

CLineReader::CLineReader(std::istream& in, bool bStandardInput)
    : m_in(in), m_bInteractive(bStandardInput && ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))
{
    int fdEmpty = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (m_bInteractive && fdEmpty >= 0)
        EndInputOnSignal(fdEmpty);
    else if (fdEmpty >= 0)
        ::close(fdEmpty);
}

bool CLineReader::ReadLine(std::string& strLine)
{
    if (!m_bInteractive)
        return static_cast<bool>(std::getline(m_in, strLine));
    char* pszLine = ::readline("sightlines> ");
    if (!pszLine)
        return false;
    strLine = pszLine;
    if (!strLine.empty())
        ::add_history(pszLine);
    std::free(pszLine);
    return true;
}
