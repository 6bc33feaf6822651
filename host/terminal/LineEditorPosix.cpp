#include "LineEditor.h"

#include "CodePage.h"
#include "CommandLine.h"
#include "EscapingOutput.h"
#include "NameMatch.h"
#include "Terminal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <editline/readline.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const int HISTORY_LINES = 1000;
// How long another session's hold on the history is waited for, and how often it is tried, in ms.
const int HISTORY_WAIT = 2000;
const int HISTORY_WAIT_STEP = 50;

CLineEditor::Completer g_completer;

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

// Takes the lock of the history file, for a while at most: a session that holds it longer is stuck,
// and this one still has to end. Where the file system gives no locks, the file goes unlocked.
bool LockHistory(int fd)
{
    for (int nWaited = 0;; nWaited += HISTORY_WAIT_STEP) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return true;
        if (nWaited >= HISTORY_WAIT) {
            errno = EWOULDBLOCK;
            return false;
        }
        ::usleep(HISTORY_WAIT_STEP * 1000);
    }
}

// Adds the newest nNew lines of the editor's history to the file, as the editor writes them, and
// keeps the file to its last HISTORY_LINES lines. What was typed is nobody else's to read.
bool AppendHistory(const std::string& strFile, int nNew)
{
    namespace fs = std::filesystem;
    std::error_code error;
    mode_t nOldMask = ::umask(077);
    fs::create_directories(fs::path(strFile).parent_path(), error);
    // The editor's own encoding of the lines, from a file of its own.
    std::string strOwn = strFile + "." + std::to_string(::getpid());
    bool bWritten = ::write_history(strOwn.c_str()) == 0;
    ::umask(nOldMask);
    std::vector<std::string> lines;
    std::ifstream own(strOwn);
    for (std::string strLine; std::getline(own, strLine);)
        lines.push_back(strLine);
    ::unlink(strOwn.c_str());
    if (!bWritten || lines.empty() || static_cast<int>(lines.size()) - 1 < nNew)
        return false;
    const std::string strHeader = lines[0];
    int fd = ::open(strFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    bool bSaved = false;
    if (LockHistory(fd)) {
        std::string strText;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            strText.append(buffer, static_cast<size_t>(n));
        std::vector<std::string> kept;
        std::istringstream text(strText);
        for (std::string strLine; std::getline(text, strLine);)
            if (strLine != strHeader)
                kept.push_back(strLine);
        kept.insert(kept.end(), lines.end() - nNew, lines.end());
        if (kept.size() > static_cast<size_t>(HISTORY_LINES))
            kept.erase(kept.begin(), kept.end() - HISTORY_LINES);
        std::string strNew = strHeader + "\n";
        for (const std::string& strLine : kept)
            strNew += strLine + "\n";
        bSaved = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, strNew.data(), strNew.size(), 0) == static_cast<ssize_t>(strNew.size());
    }
    int nErrno = errno;
    ::close(fd);
    errno = nErrno;
    return bSaved;
}

// The line editor counts the cursor and its word start in characters; its buffer holds bytes.
size_t ByteOffset(const char* pszLine, int nChars)
{
    std::mbstate_t state = {};
    size_t nBytes = 0, nLength = std::strlen(pszLine);
    for (int i = 0; i < nChars && nBytes < nLength; ++i) {
        size_t n = std::mbrlen(pszLine + nBytes, nLength - nBytes, &state);
        nBytes += n == 0 || n > nLength - nBytes ? 1 : n;
    }
    return nBytes;
}

// Columns a text takes on the terminal.
size_t DisplayWidth(const std::string& str)
{
    std::wstring wide(str.size() + 1, L'\0');
    size_t n = std::mbstowcs(&wide[0], str.c_str(), wide.size());
    if (n == static_cast<size_t>(-1))
        return str.size();
    int nWidth = ::wcswidth(wide.c_str(), n);
    return nWidth < 0 ? n : static_cast<size_t>(nWidth);
}

// The candidates as they read, in columns by their width on the terminal, under the line being typed.
// Names from a file reach the terminal here without the output's filter: escaped all the same.
void ShowCandidates(const std::vector<std::string>& candidates)
{
    std::vector<std::string> names;
    for (const std::string& strCandidate : candidates)
        names.push_back(EscapeControls(strCandidate));
    size_t nWidest = 0;
    for (const std::string& strName : names)
        nWidest = std::max(nWidest, DisplayWidth(strName));
    int nRows = 0, nColumns = 0;
    ::rl_get_screen_size(&nRows, &nColumns);
    size_t nPerLine = std::max<size_t>(1, (nColumns > 0 ? static_cast<size_t>(nColumns) : 80) / (nWidest + 2));
    std::string strList = "\n";
    for (size_t i = 0; i < names.size(); ++i) {
        bool bLast = (i + 1) % nPerLine == 0 || i + 1 == names.size();
        strList += names[i] + (bLast ? "\n" : std::string(nWidest + 2 - DisplayWidth(names[i]), ' '));
    }
    std::fputs(strList.c_str(), rl_outstream);
    std::fflush(rl_outstream);
    // The prompt and the line typed so far, again, under the list.
    ::rl_on_new_line();
    ::rl_forced_update_display();
}

// The line editor asks for the words that complete the one from its word start to the cursor.
char** Complete(const char*, int nStartChars, int)
{
    rl_attempted_completion_over = 1;
    rl_completion_append_character = ' ';
    if (!g_completer)
        return nullptr;
    size_t nPoint = ByteOffset(rl_line_buffer, rl_point);
    size_t nStart = std::min(ByteOffset(rl_line_buffer, nStartChars), nPoint);
    std::string strLine(rl_line_buffer, nPoint);
    SPartialLine partial = SplitPartialLine(strLine);
    std::vector<std::string> candidates;
    try {
        candidates = g_completer(partial.words);
    } catch (const std::exception&) {
        return nullptr;
    }
    // The editor replaces from its own word start, which may lie inside a quoted name.
    size_t nTyped = nStart > partial.nCurrentStart ? nStart - partial.nCurrentStart : 0;
    std::string strPrefix = Folded(partial.strCurrent);
    std::vector<std::string> matches, names;
    for (const std::string& strCandidate : candidates) {
        if (Folded(strCandidate).compare(0, strPrefix.size(), strPrefix) != 0)
            continue;
        std::string strQuoted = QuoteWord(strCandidate);
        if (strQuoted.size() >= nTyped) {
            matches.push_back(strQuoted.substr(nTyped));
            names.push_back(strCandidate);
        }
    }
    if (matches.empty())
        return nullptr;
    std::string strMatch = matches[0];
    if (matches.size() > 1) {
        // The text common to every match goes in, nothing after it; never less than was typed.
        for (const std::string& strOther : matches) {
            size_t n = 0;
            while (n < strMatch.size() && n < strOther.size() && strMatch[n] == strOther[n])
                ++n;
            strMatch.resize(n);
        }
        std::string strHere = strLine.substr(nStart);
        if (strMatch.size() <= strHere.size()) {
            strMatch = strHere;
            ShowCandidates(names);
        }
        rl_completion_append_character = '\0';
    }
    // One match, as the editor reads one: the text to put in, then no match list (it looks two
    // entries past the first).
    char** ppMatches = static_cast<char**>(std::calloc(3, sizeof(char*)));
    if (ppMatches)
        ppMatches[0] = Copy(strMatch);
    return ppMatches;
}

// Where the history of typed commands is kept: under XDG_STATE_HOME when that is an absolute path,
// else under ~/.local/state; empty when there is no home.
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

} // namespace

const bool CLineEditor::s_bCompletes = true;

CLineEditor::CLineEditor()
{
    // Names are single words to the editor only where blanks part them.
    rl_basic_word_break_characters = " \t";
    rl_completer_quote_characters = "";
    rl_attempted_completion_function = Complete;
    rl_outstream = EditingOutput() == 2 ? stderr : stdout;
    stifle_history(HISTORY_LINES);
    m_strHistoryFile = HistoryFile();
    if (!m_strHistoryFile.empty())
        ::read_history(m_strHistoryFile.c_str());
}

CLineEditor::~CLineEditor()
{
    g_completer = nullptr;
    if (m_strHistoryFile.empty())
        return;
    // Only this session's lines are added, under a lock: another session's, saved meanwhile, stay.
    // Once the history is full, each line added pushes out the oldest: its length says nothing.
    int nNew = std::min(m_nAdded, history_length);
    if (nNew > 0 && !AppendHistory(m_strHistoryFile, nNew))
        std::fprintf(stderr, "sightlines-host: the history was not saved: %s: %s\n", m_strHistoryFile.c_str(),
                     errno == EWOULDBLOCK ? "another session held it for 2 s" : std::strerror(errno ? errno : EIO));
}

void CLineEditor::SetCompleter(Completer completer)
{
    g_completer = std::move(completer);
}

bool CLineEditor::ReadLine(const char* pszPrompt, std::string& strLine)
{
    char* pszLine = ::readline(pszPrompt);
    if (!pszLine)
        return false;
    strLine = pszLine;
    if (!strLine.empty() && ::add_history(pszLine) == 0)
        ++m_nAdded;
    std::free(pszLine);
    return true;
}
