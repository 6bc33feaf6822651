// Command lines from a person at a terminal (with line editing, completion and a history kept
// between sessions), a script or a pipe.
#pragma once

#include "LineEditor.h"

#include <istream>
#include <memory>
#include <string>

class CLineReader
{
public:
    typedef CLineEditor::Completer Completer;

    // Reads from in; with line editing when in is standard input on a terminal.
    CLineReader(std::istream& in, bool bStandardInput);
    CLineReader(const CLineReader&) = delete;
    CLineReader& operator=(const CLineReader&) = delete;

    bool Interactive() const { return m_pEditor != nullptr; }
    // FALSE at the end of the input, and when it cannot be read: Error then says why.
    bool ReadLine(std::string& strLine);
    const std::string& Error() const { return m_strError; }
    void SetCompleter(Completer completer);

private:
    bool ReadPlainLine(std::string& strLine);

    std::istream& m_in;
    bool m_bStandardInput;
    std::unique_ptr<CLineEditor> m_pEditor;
    std::string m_strError;
    bool m_bFirstLine = true;
};
