// Errors the framework raises. Thrown by value; memory exhaustion arrives as std::bad_alloc.
#pragma once

#include <stdexcept>

class CException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A file operation failed: opening, or reading or writing after the file was opened, or a rename.
class CFileException : public CException
{
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        accessDenied,
        invalidFile,
    };

    CFileException() : CException("no error") {}
    CFileException(const char* pszWhat, int nOsError, int nCause = genericException)
        : CException(pszWhat), m_cause(nCause), m_lOsError(nOsError)
    {
    }

    // The cause the C library's error number stands for.
    static int OsErrorToCause(int nErrno);

    int m_cause = none;
    int m_lOsError = 0;
};
