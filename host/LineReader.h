// Command lines from a person at a terminal (with line editing and history), a script or a pipe.
#pragma once

#include <istream>
#include <memory>
#include <string>

class CLineReader
{
public:
    // Reads from in; with line editing when in is standard input on a terminal.
    explicit CLineReader(std::istream& in, bool bStandardInput);

    bool Interactive() const { return m_bInteractive; }
    bool ReadLine(std::string& strLine);

private:
    std::istream& m_in;
    bool m_bInteractive;
};
