#include "LineReader.h"

#include "CodePage.h"
#include "CommandLine.h"
#include "NameMatch.h"
#include "Signals.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <editline/readline.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int HISTORY_LINES = 1000;

CLineReader::Completer g_completer;

// Compared as a player means it: without regard to case, in the host's code page where it can.
std::string Folded(const std::string& strUtf8)
{
    try {
        return FoldCase(ToCp1251(strUtf8));
    } catch (const std::exception&) {
        return strUtf8;
    }
}

char* Copy(const std::string& str)
{
    char* psz = static_cast<char*>(std::malloc(str.size() + 1));
    if (psz)
        std::memcpy(psz, str.c_str(), str.size() + 1);
    return psz;
}

// The line editor asks for the words that complete the one from nStart to the cursor.
char** Complete(const char*, int nStart, int)
{
    rl_attempted_completion_over = 1;
    if (!g_completer)
        return nullptr;
    std::string strLine(rl_line_buffer, static_cast<size_t>(rl_point));
    SPartialLine partial = SplitPartialLine(strLine);
    std::vector<std::string> candidates;
    try {
        candidates = g_completer(partial.words);
    } catch (const std::exception&) {
        return nullptr;
    }
    // The editor replaces from its own word start, which may lie inside a quoted name.
    size_t nTyped = static_cast<size_t>(nStart) > partial.nCurrentStart ? nStart - partial.nCurrentStart : 0;
    std::string strPrefix = Folded(partial.strCurrent);
    std::vector<std::string> matches;
    for (const std::string& strCandidate : candidates) {
        if (Folded(strCandidate).compare(0, strPrefix.size(), strPrefix) != 0)
            continue;
        std::string strQuoted = QuoteWord(strCandidate);
        if (strQuoted.size() >= nTyped)
            matches.push_back(strQuoted.substr(nTyped));
    }
    if (matches.empty())
        return nullptr;
    // First the text common to every match, which the editor puts in; then the matches.
    std::string strCommon = matches[0];
    for (const std::string& strMatch : matches) {
        size_t n = 0;
        while (n < strCommon.size() && n < strMatch.size() && strCommon[n] == strMatch[n])
            ++n;
        strCommon.resize(n);
    }
    char** ppMatches = static_cast<char**>(std::calloc(matches.size() + 2, sizeof(char*)));
    if (!ppMatches)
        return nullptr;
    ppMatches[0] = Copy(matches.size() == 1 ? matches[0] : strCommon);
    for (size_t i = 0; matches.size() > 1 && i < matches.size(); ++i)
        ppMatches[i + 1] = Copy(matches[i]);
    return ppMatches;
}

} // namespace

std::string HistoryFile()
{
    const char* pszState = std::getenv("XDG_STATE_HOME");
    if (pszState && pszState[0] == '/')
        return std::string(pszState) + "/sightlines-host/history";
    const char* pszHome = std::getenv("HOME");
    if (!pszHome || pszHome[0] != '/')
        return std::string();
    return std::string(pszHome) + "/.local/state/sightlines-host/history";
}

CLineReader::CLineReader(std::istream& in, bool bStandardInput)
    : m_in(in), m_bStandardInput(bStandardInput),
      m_bInteractive(bStandardInput && ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))
{
    int fdEmpty = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (m_bInteractive && fdEmpty >= 0)
        EndInputOnSignal(fdEmpty);
    else if (fdEmpty >= 0)
        ::close(fdEmpty);
    if (!m_bInteractive)
        return;
    // Names are single words to the editor only where blanks part them.
    rl_basic_word_break_characters = " \t";
    rl_completer_quote_characters = "";
    rl_attempted_completion_function = Complete;
    stifle_history(HISTORY_LINES);
    m_strHistoryFile = HistoryFile();
    if (!m_strHistoryFile.empty())
        ::read_history(m_strHistoryFile.c_str());
}

CLineReader::~CLineReader()
{
    g_completer = nullptr;
    if (m_strHistoryFile.empty())
        return;
    // What was typed is nobody else's to read.
    mode_t nOld = ::umask(077);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(m_strHistoryFile).parent_path(), error);
    ::write_history(m_strHistoryFile.c_str());
    ::umask(nOld);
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
        if (m_in.bad() || (m_bStandardInput && std::ferror(stdin)))
            m_strError = std::strerror(errno ? errno : EIO);
        return false;
    }
    if (m_bFirstLine && strLine.compare(0, 3, "\xEF\xBB\xBF") == 0)
        strLine.erase(0, 3);
    m_bFirstLine = false;
    return true;
}

void CLineReader::SetCompleter(Completer completer)
{
    g_completer = std::move(completer);
}

bool CLineReader::ReadLine(std::string& strLine)
{
    if (!m_bInteractive)
        return ReadPlainLine(strLine);
    char* pszLine = ::readline("sightlines> ");
    if (!pszLine)
        return false;
    strLine = pszLine;
    if (!strLine.empty())
        ::add_history(pszLine);
    std::free(pszLine);
    return true;
}
