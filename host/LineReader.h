// Command lines from a person at a terminal (with line editing, completion and a history kept
// between sessions), a script or a pipe.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <vector>

class CLineReader
{
public:
    // The words that may come next, given the words before them.
    typedef std::function<std::vector<std::string>(const std::vector<std::string>& words)> Completer;

    // Reads from in; with line editing when in is standard input on a terminal.
    CLineReader(std::istream& in, bool bStandardInput);
    CLineReader(const CLineReader&) = delete;
    CLineReader& operator=(const CLineReader&) = delete;
    // Keeps the history for the next session.
    ~CLineReader();

    bool Interactive() const { return m_bInteractive; }
    // FALSE at the end of the input, and when it cannot be read: Error then says why.
    bool ReadLine(std::string& strLine);
    const std::string& Error() const { return m_strError; }
    void SetCompleter(Completer completer);

private:
    bool ReadPlainLine(std::string& strLine);

    std::istream& m_in;
    bool m_bStandardInput;
    bool m_bInteractive;
    std::string m_strError;
    bool m_bFirstLine = true;
    std::string m_strHistoryFile;
    // Lines of history read at the start: those after them are this session's.
    int m_nHistoryRead = 0;
};

// Where the history of typed commands is kept: under XDG_STATE_HOME when that is an absolute path,
// else under ~/.local/state; empty when there is no home.
std::string HistoryFile();
