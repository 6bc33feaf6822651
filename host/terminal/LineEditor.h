// The terminal's own line editing, for a person typing commands: on POSIX systems libedit, with
// completion and a history kept between sessions; on Windows the console's editing and history.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CLineEditor
{
public:
    // The words that may come next, given the words before them.
    typedef std::function<std::vector<std::string>(const std::vector<std::string>& words)> Completer;

    // Whether Tab completes commands and names.
    static const bool s_bCompletes;

    // Reads the history of earlier sessions.
    CLineEditor();
    CLineEditor(const CLineEditor&) = delete;
    CLineEditor& operator=(const CLineEditor&) = delete;
    // Keeps this session's lines for the next one.
    ~CLineEditor();

    // A line in UTF-8; FALSE at the end of the input, or when a signal ended the read.
    bool ReadLine(const char* pszPrompt, std::string& strLine);
    void SetCompleter(Completer completer);

private:
    std::string m_strHistoryFile;
    // Lines this session added to the history.
    int m_nAdded = 0;
};

