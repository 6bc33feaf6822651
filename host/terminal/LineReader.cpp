#include "LineReader.h"

#include "Signals.h"
#include "Terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

CLineReader::CLineReader(std::istream& in, bool bStandardInput) : m_in(in), m_bStandardInput(bStandardInput)
{
    // A person types at the terminal standard input reads, wherever the output goes.
    if (!bStandardInput || !IsTerminal(0))
        return;
    EndInputOnSignal();
    m_pEditor = std::make_unique<CLineEditor>();
}

// Lines as an editor on any system saves them: ended by LF, CR LF or a lone CR, and a byte-order
// mark before the first.
bool CLineReader::ReadPlainLine(std::string& strLine)
{
    strLine.clear();
    errno = 0;
    bool bAny = false;
    for (int ch; (ch = m_in.get()) != std::char_traits<char>::eof();) {
        bAny = true;
        if (ch == '\n')
            break;
        if (ch == '\r') {
            if (m_in.peek() == '\n')
                m_in.get();
            break;
        }
        strLine += static_cast<char>(ch);
    }
    if (!bAny) {
        // The end of a file, or a read that failed: only the second is an error.
        if (m_in.bad() || (m_bStandardInput && std::ferror(stdin))) {
            int nError = m_bStandardInput ? ReadError() : errno;
            m_strError = std::strerror(nError ? nError : EIO);
        }
        return false;
    }
    if (m_bFirstLine && strLine.compare(0, 3, "\xEF\xBB\xBF") == 0)
        strLine.erase(0, 3);
    m_bFirstLine = false;
    return true;
}

void CLineReader::SetCompleter(Completer completer)
{
    if (m_pEditor)
        m_pEditor->SetCompleter(std::move(completer));
}

bool CLineReader::ReadLine(std::string& strLine)
{
    if (!m_pEditor)
        return ReadPlainLine(strLine);
    return m_pEditor->ReadLine("sightlines> ", strLine);
}
