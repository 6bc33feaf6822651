// Output to a Windows console as the console takes text whatever its code page: UTF-16 through
// WriteConsoleW. The host's text is UTF-8; a character split between two writes is held until whole.
#pragma once

#include <streambuf>
#include <string>

class CConsoleStreamBuf : public std::streambuf
{
public:
    explicit CConsoleStreamBuf(void* hConsole) : m_hConsole(hConsole) {}
    ~CConsoleStreamBuf() override { sync(); }

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* p, std::streamsize n) override;
    int sync() override;

private:
    void* m_hConsole;
    std::string m_strPending;
};

// Writes UTF-8 text to the console; FALSE when it could not.
bool WriteConsoleUtf8(void* hConsole, const std::string& strText);
