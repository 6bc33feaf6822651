// Errors the framework raises. Thrown by value; memory exhaustion arrives as std::bad_alloc.
#pragma once

#include <stdexcept>

class CException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A file operation failed after the file was opened, or a rename or removal failed.
class CFileException : public CException
{
public:
    CFileException(const char* pszWhat, int nOsError) : CException(pszWhat), m_lOsError(nOsError) {}
    int m_lOsError;
};
